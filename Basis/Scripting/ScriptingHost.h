#pragma once

#include <functional>

#include "Basis/Scripting/Private/JsEventTarget.h"
#include "Basis/System/Delegate.h"

#include <QHash>
#include <QMap>
#include <QScopedPointer>
#include <QScriptEngine>
#include <QUrl>
#include <QVariant>

class QNetworkAccessManager;
class QScriptContext;

namespace Zorv {
namespace Scripting {

namespace Private {
class JsConsole;
class JsEvent;
class JsStorage;
} // namespace Private

// A browser-like script environment: the engine's global object is this host's
// own script object, the page's window, with document, storages, console,
// timers, message posting and XMLHttpRequest around it. Everything belongs to
// the creating thread; timers and replies need its event loop.
class ScriptingHost : public Private::JsEventTarget
{
    Q_OBJECT

public:
    using CommonMessageHandler = System::Delegate<void(QString const&)>;
    using SpecificMessageHandler = System::Delegate<void(QString const&, QVariant const&)>;

    // The network access manager is not owned; without one, the registry's
    // "QNetworkAccessManager" is looked up at each need.
    explicit ScriptingHost(QObject* parent = nullptr, QNetworkAccessManager* networkAccessManager = nullptr);
    ~ScriptingHost() override;

    QScriptEngine* getEngine() const { return engine_; }
    QNetworkAccessManager* getNetworkAccessManager() const;
    // Makes the network access at the first need when neither the constructor
    // nor the registry gave one: Qt starts threads of its own with every manager.
    void setNetworkAccessFactory(std::function<QNetworkAccessManager*()> const& factory);

    bool execute(QString const& script);
    bool execute(QString const& script, QString const& fileName, int lineNumber);
    // Runs a local script file that the security configuration trusts.
    Q_INVOKABLE bool load(QString const& scriptUrl);
    void setLocation(QUrl const& url);
    void registerObject(QString const& name, QObject* object);

    void registerCommonMessageEventHandler(CommonMessageHandler const& handler);
    void unregisterCommonMessageEventHandler(CommonMessageHandler const& handler);
    void registerSpecificMessageEventHandler(QString const& type, SpecificMessageHandler const& handler);
    void unregisterSpecificMessageEventHandler(QString const& type, SpecificMessageHandler const& handler);

    Q_INVOKABLE void postMessage(QString const& str, QString const& targetOrigin = QString());

    QVariant parseJson(QString const& json, bool* ok);
    QString stringifyJson(QVariant const& value, bool* ok);

    Private::JsStorage* getSessionStorage() const { return sessionStorage_.data(); }

    template <typename T>
    void registerEnum()
    {
        qScriptRegisterMetaType<T>(
            engine_, [](QScriptEngine*, T const& value) { return QScriptValue(static_cast<int>(value)); },
            [](QScriptValue const& script, T& value) { value = static_cast<T>(script.toInt32()); });
    }

public slots:
    int setInterval(QScriptValue const& expression, int delay);
    void clearInterval(int timerId);
    int setTimeout(QScriptValue const& expression, int delay);
    void clearTimeout(int timerId);

protected:
    void timerEvent(QTimerEvent* event) override;

private slots:
    void storage_itemAdded(QString const& key, QString const& newValue);
    void storage_itemUpdated(QString const& key, QString const& oldValue, QString const& newValue);
    void storage_itemRemoved(QString const& key, QString const& oldValue);

private:
    bool tryProcessException(bool clear);
    bool tryReadLocalFile(QUrl const& url, QString* content);
    QUrl ResolveScriptUrl(QUrl const& url) const;
    int StartTimer(QScriptValue const& expression, int delay, QHash<int, QScriptValue>& table);
    void StopTimer(int timerId);
    void BuildWindow();
    void DispatchStorageEvent(QString const& key, QScriptValue const& oldValue, QScriptValue const& newValue);
    void DispatchOnWindow(QScriptValue const& event);
    static QScriptValue createXMLHttpRequest(QScriptContext* context, QScriptEngine* engine);

    QScriptEngine* engine_;
    QNetworkAccessManager* networkAccessManager_;
    std::function<QNetworkAccessManager*()> networkAccessFactory_;
    QUrl location_;
    QHash<int, QScriptValue> intervals_;
    QHash<int, QScriptValue> timeouts_;
    CommonMessageHandler commonMessageEventHandlers_;
    QMap<QString, SpecificMessageHandler> specificMessageEventHandlers_;
    QScopedPointer<Private::JsStorage> sessionStorage_;
    QScopedPointer<Private::JsConsole> console_;
    QScriptValue dispatchEventFunction_;
    QScriptValue jsonStringifyFunction_;
    QScriptValue jsonParseFunction_;
    QScriptValue storageEvent_;
    QScriptValue messageEvent_;
};

} // namespace Scripting
} // namespace Zorv

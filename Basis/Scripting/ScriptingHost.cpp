/*
 * Runs JavaScript in an engine whose global object is the host itself, fitted out as a browser
 * window with a document, storage, timers and XMLHttpRequest. A script given to load is resolved
 * against the current location, read from disk and passed to execute, which logs an uncaught
 * exception to the script console and returns false. Messages and session storage changes reach
 * script listeners through two reused event objects, and messages then go on to the native
 * handlers. BuildWindow must run first, because execute, setLocation and the JSON helpers all use
 * what it creates.
 */
#include "Basis/Scripting/ScriptingHost.h"

#include "Basis/Plugin/InterfaceProvider.h"
#include "Basis/Scripting/Private/JsConsole.h"
#include "Basis/Scripting/Private/JsDOMException.h"
#include "Basis/Scripting/Private/JsDocument.h"
#include "Basis/Scripting/Private/JsEvent.h"
#include "Basis/Scripting/Private/JsStorage.h"
#include "Basis/Scripting/Private/JsXMLHttpRequest.h"
#include "Basis/Scripting/ScriptEngineSetUp.h"
#include "Basis/Security/SecureFile.h"
#include "Basis/System/Assert.h"
#include "Basis/System/Logger.h"

#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QScriptContext>
#include <QScriptValueIterator>
#include <QTimerEvent>

namespace Zorv {
namespace Scripting {

using Private::JsConsole;
using Private::JsDocument;
using Private::JsDOMException;
using Private::JsEvent;
using Private::JsNode;
using Private::JsStorage;
using Private::JsXMLHttpRequest;

namespace {

char const* const StartupScript =
    "\t\twindow.location.toString = function() { return window.location.href; };"
    "\t\twindow.document.addEventListener = function(type, listener, useCapture) { "
    "window.addEventListener(type, listener, useCapture); };"
    "\t\twindow.document.removeEventListener = function(type, listener, useCapture) { "
    "window.removeEventListener(type, listener, useCapture); };"
    "\t\twindow.document.dispatchEvent = function(event) { window.dispatchEvent(event); };\t\t";

char const* const MessageOrigin = "file://localhost";

// Objects that the host owns and keeps pointers to: a script must not be able
// to delete them under the host.
QScriptValue WrapHostObject(QScriptEngine* engine, QObject* object)
{
    return engine->newQObject(object, QScriptEngine::QtOwnership, QScriptEngine::ExcludeDeleteLater);
}

// The event is a child of the given parent, which deletes it; the script wrapper never does, so it
// can be dropped at any time.
QScriptValue NewEvent(QObject* parent, QScriptEngine* engine, QString const& type)
{
    auto* event = new JsEvent();
    event->setParent(parent);
    event->initEvent(type, false, false);
    return WrapHostObject(engine, event);
}

} // namespace

// The engine gets no parent here, so the destructor deletes it itself and controls when that
// happens.
ScriptingHost::ScriptingHost(QObject* parent, QNetworkAccessManager* networkAccessManager)
    : JsEventTarget(parent),
      engine_(NewScriptEngine()),
      networkAccessManager_(networkAccessManager)
{
    BuildWindow();
    execute(QString::fromLatin1(StartupScript));
    // Only session storage is connected: changes to the localStorage object raise no storage event
    // through this host.
    ALARM_IF_UNEQUAL(static_cast<bool>(connect(sessionStorage_.data(), &JsStorage::itemAdded, this,
                                               &ScriptingHost::storage_itemAdded)),
                     true);
    ALARM_IF_UNEQUAL(static_cast<bool>(connect(sessionStorage_.data(), &JsStorage::itemUpdated, this,
                                               &ScriptingHost::storage_itemUpdated)),
                     true);
    ALARM_IF_UNEQUAL(static_cast<bool>(connect(sessionStorage_.data(), &JsStorage::itemRemoved, this,
                                               &ScriptingHost::storage_itemRemoved)),
                     true);
    // Until a script is loaded, relative script URLs start from the working directory: with
    // /opt/app, load("a.js") reads /opt/app/a.js.
    setLocation(QUrl::fromLocalFile(QDir::currentPath()));
}

void ScriptingHost::BuildWindow()
{
    // One location object is shared by window and document, so setLocation updates what both show.
    // It leaves hash and search alone, which is why they get their empty strings here.
    QScriptValue location = engine_->newObject();
    location.setProperty(QStringLiteral("hash"), QString());
    location.setProperty(QStringLiteral("search"), QString());

    QScriptValue window = WrapHostObject(engine_, this);
    window.setProperty(QStringLiteral("location"), location);

    QScriptValue document = JsDocument::load(engine_, "<html><head/><body/></html>");
    document.setProperty(QStringLiteral("readyState"), QStringLiteral("complete"));
    document.setProperty(QStringLiteral("location"), location);

    QScriptValue navigator = engine_->newObject();
    for (char const* language : {"browserLanguage", "systemLanguage", "userLanguage"})
        navigator.setProperty(QLatin1String(language), QStringLiteral("en_US"));
    navigator.setProperty(QStringLiteral("userAgent"), QStringLiteral("QJZ"));

    sessionStorage_.reset(new JsStorage());
    console_.reset(new JsConsole());

    // The replacement global object starts without the language's built-ins, so Object, JSON, Math
    // and the rest are copied over with their flags. This must happen before setGlobalObject,
    // after which globalObject() returns the window itself.
    for (QScriptValueIterator standard(engine_->globalObject()); standard.hasNext();)
    {
        standard.next();
        window.setProperty(standard.name(), standard.value(), standard.flags());
    }

    window.setProperty(QStringLiteral("self"), window);
    window.setProperty(QStringLiteral("window"), window);
    window.setProperty(QStringLiteral("top"), window);
    window.setProperty(QStringLiteral("parent"), engine_->nullValue());
    window.setProperty(QStringLiteral("frames"), engine_->newArray());
    window.setProperty(QStringLiteral("document"), document);
    window.setProperty(QStringLiteral("navigator"), navigator);
    window.setProperty(QStringLiteral("sessionStorage"),
                       WrapHostObject(engine_, sessionStorage_.data()));
    // The host keeps no pointer to this storage, so the engine owns it and may collect it, unlike
    // sessionStorage_, which the host holds and deletes.
    window.setProperty(QStringLiteral("localStorage"),
                       engine_->newQObject(new JsStorage(), QScriptEngine::ScriptOwnership));
    window.setProperty(QStringLiteral("console"), WrapHostObject(engine_, console_.data()));
    window.setProperty(QStringLiteral("Node"), engine_->newQMetaObject(&JsNode::staticMetaObject));
    window.setProperty(QStringLiteral("Event"), engine_->newQMetaObject(&JsEvent::staticMetaObject));
    window.setProperty(QStringLiteral("DOMException"), engine_->newQMetaObject(&JsDOMException::staticMetaObject));
    // The function is the constructor behind "new XMLHttpRequest()"; the meta object adds the enum
    // values, such as XMLHttpRequest.DONE.
    window.setProperty(QStringLiteral("XMLHttpRequest"),
                       engine_->newQMetaObject(&JsXMLHttpRequest::staticMetaObject,
                                               engine_->newFunction(&ScriptingHost::createXMLHttpRequest)));

    // From here on, globalObject() is the window. setLocation, registerObject, DispatchOnWindow
    // and createXMLHttpRequest all rely on that.
    engine_->setGlobalObject(window);
    // These functions are fetched once, before any script has run, so a script that later assigns
    // its own dispatchEvent or JSON.parse does not change what the host calls.
    dispatchEventFunction_ = window.property(QStringLiteral("dispatchEvent"));
    QScriptValue const json = window.property(QStringLiteral("JSON"));
    jsonStringifyFunction_ = json.property(QStringLiteral("stringify"));
    jsonParseFunction_ = json.property(QStringLiteral("parse"));

    // Each event object serves every later dispatch of its type. A listener that keeps the event
    // will see its properties change with the next one.
    storageEvent_ = NewEvent(this, engine_, QStringLiteral("storage"));
    messageEvent_ = NewEvent(this, engine_, QStringLiteral("message"));
}

// The order matters: script values are released while their engine still exists, and the engine
// goes before the console and the session storage, which its window still refers to.
ScriptingHost::~ScriptingHost()
{
    commonMessageEventHandlers_ = CommonMessageHandler();
    specificMessageEventHandlers_.clear();
    for (int timerId : intervals_.keys())
        killTimer(timerId);
    for (int timerId : timeouts_.keys())
        killTimer(timerId);
    intervals_.clear();
    timeouts_.clear();
    dispatchEventFunction_ = QScriptValue();
    jsonStringifyFunction_ = QScriptValue();
    jsonParseFunction_ = QScriptValue();
    storageEvent_ = QScriptValue();
    messageEvent_ = QScriptValue();
    delete engine_;
    console_.reset();
    sessionStorage_.reset();
}

bool ScriptingHost::execute(QString const& script)
{
    return execute(script, QString(), -1);
}

bool ScriptingHost::execute(QString const& script, QString const& fileName, int lineNumber)
{
    // When a script calls into the host and that call ends up here, the current context belongs to
    // the native call. Borrowing the caller's activation object puts variables declared by the new
    // script into the caller's scope instead of losing them on return. At top level there is no
    // parent context and the code runs globally.
    QScriptContext* const current = engine_->currentContext();
    if (current->parentContext() != nullptr)
        current->setActivationObject(current->parentContext()->activationObject());
    // The added text closes an unfinished last statement and makes the evaluation end in null.
    // Being at the end, it shifts no line numbers; success is judged by the exception state alone.
    engine_->evaluate(script + QStringLiteral(";null;"), fileName, lineNumber);
    return !tryProcessException(true);
}

// Returns true if an exception was pending, after writing it and its backtrace to the console.
// With clear set to false, the exception stays pending in the engine.
bool ScriptingHost::tryProcessException(bool clear)
{
    if (!engine_->hasUncaughtException())
        return false;
    console_->error(engine_->uncaughtException().toString());
    for (QString const& line : engine_->uncaughtExceptionBacktrace())
        console_->error(QStringLiteral("        ") + line);
    if (clear)
        engine_->clearExceptions();
    return true;
}

// A location that names an existing file counts as its directory: from /opt/ui/main.js, "lib/a.js"
// becomes /opt/ui/lib/a.js. A location that is not a local file gives an empty base, which QDir
// takes as the working directory.
QUrl ScriptingHost::ResolveScriptUrl(QUrl const& url) const
{
    QString base = location_.toLocalFile();
    QFileInfo const baseInfo(base);
    if (!base.isEmpty() && baseInfo.isFile())
        base = baseInfo.path();
    // Without the final slash, resolved() would replace the last directory: "a.js" against /opt/ui
    // would give /opt/a.js.
    base = QDir(base).absolutePath() + QLatin1Char('/');
    return QUrl::fromLocalFile(base).resolved(url);
}

bool ScriptingHost::load(QString const& scriptUrl)
{
    QUrl url(scriptUrl, QUrl::TolerantMode);
    if (url.isRelative())
        url = ResolveScriptUrl(url);
    QString content;
    if (!tryReadLocalFile(url, &content))
        return false;
    // While the script runs, the location is its own URL, so a nested load resolves against that
    // script's directory. The old location comes back whether or not the script failed.
    QUrl const saved = location_;
    setLocation(url);
    bool const succeeded = execute(content, QFileInfo(url.toLocalFile()).fileName(), 1);
    setLocation(saved);
    return succeeded;
}

// The manager given to the constructor comes first, then the registered one, then the factory's.
// The result is null if none of them supplies one.
QNetworkAccessManager* ScriptingHost::getNetworkAccessManager() const
{
    if (networkAccessManager_ != nullptr)
        return networkAccessManager_;
    QNetworkAccessManager* const registered = Plugin::InterfaceProvider::GetInterface<QNetworkAccessManager>();
    return registered != nullptr || !networkAccessFactory_ ? registered : networkAccessFactory_();
}

void ScriptingHost::setNetworkAccessFactory(std::function<QNetworkAccessManager*()> const& factory)
{
    networkAccessFactory_ = factory;
}

// Script code runs only from local files that the security configuration
// trusts, and exactly as checked: never from whatever else a URL can name.
bool ScriptingHost::tryReadLocalFile(QUrl const& url, QString* content)
{
    if (!url.isLocalFile())
    {
        LOG_ERROR("ScriptingHost: Refused to run a script that is not a local file: " << url.toString());
        return false;
    }
    Security::SecureFile file(url.toLocalFile());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Bytes that are not valid UTF-8 become replacement characters rather than an error. The
    // content is written only on success, and an empty file counts as success.
    QByteArray const bytes = file.readAll();
    if (content != nullptr)
        *content = QString::fromUtf8(bytes);
    return true;
}

void ScriptingHost::setLocation(QUrl const& url)
{
    location_ = url;
    QScriptValue location = engine_->globalObject().property(QStringLiteral("location"));
    location.setProperty(QStringLiteral("host"), url.authority());
    location.setProperty(QStringLiteral("href"), url.toString());
    location.setProperty(QStringLiteral("hostname"), url.host());
    location.setProperty(QStringLiteral("path"), url.path());
    // QUrl reports a missing port as -1, which scripts see as an empty string.
    location.setProperty(QStringLiteral("port"), url.port() < 0 ? QString() : QString::number(url.port()));
    location.setProperty(QStringLiteral("protocol"), url.scheme());
}

void ScriptingHost::registerObject(QString const& name, QObject* object)
{
    // Ownership stays with the caller: the engine does not delete the object when its wrapper is
    // collected. An object registered under a name already in use replaces the earlier property.
    engine_->globalObject().setProperty(name, engine_->newQObject(object, QScriptEngine::QtOwnership));
}

void ScriptingHost::registerCommonMessageEventHandler(CommonMessageHandler const& handler)
{
    commonMessageEventHandlers_.Add(handler);
}

void ScriptingHost::unregisterCommonMessageEventHandler(CommonMessageHandler const& handler)
{
    commonMessageEventHandlers_.Remove(handler);
}

void ScriptingHost::registerSpecificMessageEventHandler(QString const& type, SpecificMessageHandler const& handler)
{
    specificMessageEventHandlers_[type].Add(handler);
}

void ScriptingHost::unregisterSpecificMessageEventHandler(QString const& type, SpecificMessageHandler const& handler)
{
    // The entry for the type remains after its last handler has gone, so postMessage also checks
    // for an empty one.
    specificMessageEventHandlers_[type].Remove(handler);
}

// The window is passed as the this object, which the native dispatchEvent needs to find its
// target. An exception left by the call is logged and cleared here, so it is not taken for a
// failure of the next call.
void ScriptingHost::DispatchOnWindow(QScriptValue const& event)
{
    dispatchEventFunction_.call(engine_->globalObject(), QScriptValueList{event});
    tryProcessException(true);
}

// Script listeners get the message first, then the common handlers get the raw text, and last come
// the handlers for its type. {"id":"close","data":5} calls those registered for "close" with 5;
// plain text such as "hello" stops after the common handlers. The second argument is ignored.
void ScriptingHost::postMessage(QString const& str, QString const&)
{
    messageEvent_.setProperty(QStringLiteral("data"), str);
    messageEvent_.setProperty(QStringLiteral("origin"), QString::fromLatin1(MessageOrigin));
    messageEvent_.setProperty(QStringLiteral("source"), engine_->globalObject());
    DispatchOnWindow(messageEvent_);

    commonMessageEventHandlers_(str);

    bool parsed = false;
    QVariantMap const message = parseJson(str, &parsed).toMap();
    // JSON that is not an object, such as 5, gives an empty map and stops here. Only the presence
    // of "data" counts, so a null value still goes through.
    if (!parsed || !message.contains(QStringLiteral("id")) || !message.contains(QStringLiteral("data")))
        return;
    QString const type = message.value(QStringLiteral("id")).toString();
    auto const handlers = specificMessageEventHandlers_.constFind(type);
    if (handlers != specificMessageEventHandlers_.constEnd() && !handlers.value().IsEmpty())
        handlers.value()(type, message.value(QStringLiteral("data")));
}

// JSON.parse reports bad input by throwing, which is turned into ok = false and then cleared. The
// returned value means nothing in that case, so callers have to look at ok first.
QVariant ScriptingHost::parseJson(QString const& json, bool* ok)
{
    QVariant const result = jsonParseFunction_.call(QScriptValue(), QScriptValueList{QScriptValue(json)}).toVariant();
    if (ok != nullptr)
        *ok = !engine_->hasUncaughtException();
    engine_->clearExceptions();
    return result;
}

QString ScriptingHost::stringifyJson(QVariant const& value, bool* ok)
{
    // A null variant is passed as an explicit script null, so the result is the text "null".
    QScriptValue const argument = value.isNull() ? engine_->nullValue() : engine_->toScriptValue(value);
    QString const result = jsonStringifyFunction_.call(QScriptValue(), QScriptValueList{argument}).toString();
    if (ok != nullptr)
        *ok = !engine_->hasUncaughtException();
    engine_->clearExceptions();
    return result;
}

// Returns -1 for an expression that is neither a string nor a function, and 0 if Qt could start no
// timer. Neither is stored in a table, so clearing such an id does nothing.
int ScriptingHost::StartTimer(QScriptValue const& expression, int delay, QHash<int, QScriptValue>& table)
{
    if (!expression.isString() && !expression.isFunction())
        return -1;
    int const timerId = startTimer(delay);
    if (timerId != 0)
        table.insert(timerId, expression);
    return timerId;
}

// Qt gives both kinds of timer ids from the same range, so clearInterval and clearTimeout each
// stop either kind.
void ScriptingHost::StopTimer(int timerId)
{
    // Whichever table holds the timer loses it: Qt reuses stopped ids, and a stale
    // entry would hand a later timer another handler. Only this host's timers
    // are stopped.
    if (intervals_.remove(timerId) + timeouts_.remove(timerId) > 0)
        killTimer(timerId);
}

int ScriptingHost::setInterval(QScriptValue const& expression, int delay)
{
    return StartTimer(expression, delay, intervals_);
}

void ScriptingHost::clearInterval(int timerId)
{
    StopTimer(timerId);
}

int ScriptingHost::setTimeout(QScriptValue const& expression, int delay)
{
    return StartTimer(expression, delay, timeouts_);
}

void ScriptingHost::clearTimeout(int timerId)
{
    StopTimer(timerId);
}

void ScriptingHost::timerEvent(QTimerEvent* event)
{
    int const timerId = event->timerId();
    // This is a copy, so a handler that clears its own interval can remove the table entry without
    // losing the function while it runs.
    QScriptValue expression = intervals_.value(timerId);
    if (!expression.isValid())
    {
        // Qt timers repeat, so a timeout is taken from its table and killed before its code runs.
        // It fires once, and a handler that starts a new timer cannot have that one stopped by
        // this cleanup.
        expression = timeouts_.take(timerId);
        if (!expression.isValid())
            return;
        killTimer(timerId);
    }
    // A string is evaluated as code, while a function is called without arguments.
    if (expression.isString())
        engine_->evaluate(expression.toString(), QString(), 1);
    else
        expression.call();
    tryProcessException(false);
}

void ScriptingHost::DispatchStorageEvent(QString const& key, QScriptValue const& oldValue, QScriptValue const& newValue)
{
    storageEvent_.setProperty(QStringLiteral("key"), key);
    storageEvent_.setProperty(QStringLiteral("oldValue"), oldValue);
    storageEvent_.setProperty(QStringLiteral("newValue"), newValue);
    DispatchOnWindow(storageEvent_);
}

void ScriptingHost::storage_itemAdded(QString const& key, QString const& newValue)
{
    // The null old value lets a listener tell a new key from one whose earlier value was an empty
    // string; removal marks the new value in the same way.
    DispatchStorageEvent(key, engine_->nullValue(), QScriptValue(newValue));
}

void ScriptingHost::storage_itemUpdated(QString const& key, QString const& oldValue, QString const& newValue)
{
    DispatchStorageEvent(key, QScriptValue(oldValue), QScriptValue(newValue));
}

void ScriptingHost::storage_itemRemoved(QString const& key, QString const& oldValue)
{
    DispatchStorageEvent(key, QScriptValue(oldValue), engine_->nullValue());
}

// The engine calls this as a plain function, so the host is recovered from the global object that
// wraps it. The network manager is looked up for each request, so a factory set after the window
// was built still takes effect. The script engine owns the new request.
QScriptValue ScriptingHost::createXMLHttpRequest(QScriptContext*, QScriptEngine* engine)
{
    auto* host = qobject_cast<ScriptingHost*>(engine->globalObject().toQObject());
    if (host == nullptr)
        return QScriptValue();
    return engine->newQObject(new JsXMLHttpRequest(host->getNetworkAccessManager()), QScriptEngine::ScriptOwnership);
}

} // namespace Scripting
} // namespace Zorv

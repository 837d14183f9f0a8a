#pragma once

#include "AgentSkin/GuiUnits/GuiScriptableUnitWebViews.h"
#include "Basis/Plugin/InterfaceContainer.h"
#include "Basis/Scripting/ScriptingHost.h"
#include "Basis/System/SynchronizeInvoke.h"
#include "Widgetry/GuiUnits/GuiPropertiesUnit.h"
#include "tests/Widgetry/GuiUnits/GuiUnitsTreeFixture.h"
#include "tests/support/TestFiles.h"

#include <QNetworkAccessManager>
#include <QScriptEngine>
#include <QSignalSpy>
#include <QTest>

namespace Zorv {
namespace Testing {

// Scriptable units with real web views in a fresh tree, with a registered GUI
// invoker, network access manager and script host, and "App.Properties".
class ScriptableWebViewFixture : public GuiUnitsTreeFixture
{
protected:
    using Adapter = GuiUnits::Private::GuiScriptableUnitWidgetableData::WebViewAdapter;

    ScriptableWebViewFixture() : registry_(new Plugin::InterfaceContainer), host_(nullptr, &network_)
    {
        Plugin::InterfaceProvider::SetInstance(registry_);
        registry_->AddInterface(&invoker_);
        registry_->AddInterface(&network_);
        registry_->AddInterface(&host_);
        Node("App").AddChildUnit(new GuiUnits::GuiPropertiesUnit("Properties"));
    }

    ~ScriptableWebViewFixture() override { Plugin::InterfaceProvider::SetInstance(nullptr); }

    // A unit at path whose script object is the expression's value.
    GuiUnits::GuiScriptableUnit* AddUnit(QString const& path, QString const& objectExpression)
    {
        QScriptValue const object = engine_.evaluate("(" + objectExpression + ")");
        int const dot = path.lastIndexOf('.');
        auto* unit = new GuiUnits::GuiScriptableUnit(path.mid(dot + 1), object);
        Node(path.left(dot)).AddChildUnit(unit);
        return unit;
    }

    static Adapter* AdapterOf(GuiUnits::GuiScriptableUnit* unit) { return unit->GetWidgetData()->GetAdapter(); }

    static QString Evaluate(Adapter* adapter, QString const& script)
    {
        return adapter->evaluateJavaScript(script).toString();
    }

    // Waits for the main frame's next finished load.
    static bool WaitForLoad(Adapter* adapter)
    {
        QSignalSpy spy(adapter->getMainFrame(), &QWebFrame::loadFinished);
        return spy.wait(20000);
    }

    // Starts a load and waits until it finished, also when it finished at once.
    template <typename F>
    static bool Loaded(Adapter* adapter, F const& start)
    {
        QSignalSpy spy(adapter->getMainFrame(), &QWebFrame::loadFinished);
        start();
        return !spy.isEmpty() || spy.wait(20000);
    }

    // Runs events until the script gives the expected text.
    static bool WaitForValue(Adapter* adapter, QString const& script, QString const& expected)
    {
        for (int round = 0; round < 2000 && Evaluate(adapter, script) != expected; ++round)
            QTest::qWait(10);
        return Evaluate(adapter, script) == expected;
    }

    static QString PageFile(QString const& relativePath, QByteArray const& html)
    {
        QString const path = qEnvironmentVariable("VELANTA_ROOT") + "/" + relativePath;
        EXPECT_TRUE(WriteTestFile(path, html));
        return QUrl::fromLocalFile(path).toString();
    }

    Plugin::InterfaceContainer* registry_;
    System::SynchronizeInvoke invoker_;
    QNetworkAccessManager network_;
    Scripting::ScriptingHost host_;
    QScriptEngine engine_;
};

} // namespace Testing
} // namespace Zorv

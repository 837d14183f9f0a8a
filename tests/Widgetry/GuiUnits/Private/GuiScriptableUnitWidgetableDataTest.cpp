#include "Widgetry/GuiUnits/Private/GuiScriptableUnitWidgetableData.h"

#include "Basis/Plugin/InterfaceContainer.h"
#include "Basis/Scripting/ScriptingHost.h"
#include "Widgetry/GuiUnits/GuiScriptableUnit.h"
#include "tests/Widgetry/GuiUnits/GuiUnitsTreeFixture.h"
#include "tests/Widgetry/GuiUnits/Private/TestWebViewAdapter.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/RecordingProgram.h"
#include "tests/support/ScriptedHttpServer.h"
#include "tests/support/TestFiles.h"

#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTcpServer>
#include <QWebPage>
#include <memory>

using Zorv::GuiUnits::GuiScriptableUnit;
using Zorv::GuiUnits::Private::GuiScriptableUnitWidgetableData;
using Zorv::Testing::ScriptedHttpServer;
using Zorv::Testing::TestWebViewAdapter;

namespace {

// Receives the addresses that would go to the user's browser.
class GuiScriptableUnitWidgetableDataTest : public Zorv::Testing::GuiUnitsTreeFixture
{
protected:
    GuiScriptableUnitWidgetableDataTest()
    {
        registry_ = new Zorv::Plugin::InterfaceContainer;
        Zorv::Plugin::InterfaceProvider::SetInstance(registry_);
        GuiScriptableUnitWidgetableData::SetIntervals(0, 10000);
    }

    void AddHost()
    {
        host_.reset(new Zorv::Scripting::ScriptingHost(nullptr, &network_));
        registry_->AddInterface(host_.data());
    }

    // A widget data over a real view of url, held by a scriptable unit at "App.Web".
    GuiScriptableUnitWidgetableData* MakeData(QString const& url)
    {
        auto* unit = new GuiScriptableUnit("Web", QScriptValue());
        Node("App").AddChildUnit(unit);
        auto* data = new GuiScriptableUnitWidgetableData;
        adapter_ = new TestWebViewAdapter(url);
        data->SetAdapter(adapter_);
        unit->SetWidgetData(data);
        return data;
    }

    static QString PageFile(QString const& name, QByteArray const& html)
    {
        QString const path = qEnvironmentVariable("VELANTA_ROOT") + "/pages/" + name;
        EXPECT_TRUE(Zorv::Testing::WriteTestFile(path, html));
        return QUrl::fromLocalFile(path).toString();
    }

    QString Evaluate(QString const& script) { return adapter_->evaluateJavaScript(script).toString(); }

    bool WaitForLoad(int loads = 1)
    {
        QSignalSpy spy(adapter_->getMainFrame(), &QWebFrame::loadFinished);
        while (spy.size() < loads)
            if (!spy.wait(10000))
                return false;
        return true;
    }

    Zorv::Plugin::InterfaceContainer* registry_;
    QNetworkAccessManager network_;
    QScopedPointer<Zorv::Scripting::ScriptingHost> host_;
    TestWebViewAdapter* adapter_ = nullptr;
};

TEST_F(GuiScriptableUnitWidgetableDataTest, PlayerAddressesAreKnownByTheirMakersDomainAndTheWordFlash)
{
    struct
    {
        char const* url;
        bool isFlash;
    } const cases[] = {
        {"http://get.adobe.com/flashplayer/", true},
        {"HTTP://GET.ADOBE.COM/FLASHPLAYER/", true},
        {"http://www.macromedia.com/go/getflashplayer", true},
        {"https://download.Macromedia.com/pub/Flash/install.exe", true},
        {"http://get.adobe.com/reader/", false},
        {"http://adobe.com/flashplayer/", false},
        {"http://example.com/flash/", false},
        {"", false},
    };
    for (auto const& c : cases)
        EXPECT_EQ(GuiScriptableUnitWidgetableData::IsFlashUrl(QUrl(c.url)), c.isFlash) << c.url;
}

TEST_F(GuiScriptableUnitWidgetableDataTest, AMissingPlayerShowsTheRequiredPageInsteadOfLoading)
{
    AddHost();
    GuiScriptableUnitWidgetableData* data = MakeData(PageFile("plain.html", "<p>page</p>"));
    data->SetFlashRequired(true);
    data->SetMinFlashVersion("10.1");
    data->InitAdapter(true);
    data->SetFlashHtmlPages("<p id='p'>required</p>", "<p id='p'>progress</p>", "<p id='p'>complete</p>",
                            "<p id='p'>error</p>");

    EXPECT_FALSE(data->isFlashPlayerValid(Zorv::System::Version()));
    EXPECT_EQ(data->GetFlashInstallationPhase(), GuiScriptableUnitWidgetableData::FlashRequired);
    EXPECT_EQ(adapter_->reloads_, 0);
    EXPECT_EQ(Evaluate("document.getElementById('p').textContent"), "required");

    // The class-wide pages reach every widget data in the tree.
    GuiScriptableUnit::SetFlashHtmlPages("<p id='p'>required again</p>", "", "", "<p id='p'>failed</p>");
    EXPECT_EQ(Evaluate("document.getElementById('p').textContent"), "required again");

    // Hiding the error page goes back to the required page.
    data->setFlashPlayerInstallationPhase(GuiScriptableUnitWidgetableData::FlashDownloadError);
    EXPECT_EQ(Evaluate("document.getElementById('p').textContent"), "failed");
    adapter_->VisibilityChanged(true);
    adapter_->VisibilityChanged(false);
    EXPECT_EQ(data->GetFlashInstallationPhase(), GuiScriptableUnitWidgetableData::FlashRequired);
    EXPECT_EQ(Evaluate("document.getElementById('p').textContent"), "required again");
}

TEST_F(GuiScriptableUnitWidgetableDataTest, OnlyRealVisibilityChangesReachThePage)
{
    AddHost();
    GuiScriptableUnitWidgetableData* data = MakeData(PageFile(
        "visible.html", "<script>var changes = [];"
                        "document.addEventListener('visibilitychange', function() {"
                        " changes.push(document.visibilityState); });</script>"));
    data->InitAdapter(true);
    adapter_->visibilityStates_.clear();

    for (bool visible : {false, true, true, false, false, true})
        adapter_->VisibilityChanged(visible);
    EXPECT_EQ(adapter_->visibilityStates_, QList<bool>({true, false, true}));
    EXPECT_EQ(Evaluate("changes.join(',')"), "visible,hidden,visible");

    // The real view's hiding and showing arrive through the widget's events.
    adapter_->view()->show();
    adapter_->view()->hide();
    EXPECT_FALSE(data->IsVisible());
    EXPECT_EQ(Evaluate("document.visibilityState"), "hidden");
    adapter_->view()->show();
    EXPECT_EQ(Evaluate("document.visibilityState + '/' + changes.length"), "visible/5");
}

TEST_F(GuiScriptableUnitWidgetableDataTest, FailedLoadsAreRetriedAfterTheDelayExceptForThePlayersAddress)
{
    AddHost();
    int refusedPort = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        refusedPort = probe.serverPort();
    }
    ScriptedHttpServer missing([](ScriptedHttpServer::Request const&) {
        return ScriptedHttpServer::Reply::Make(404, "");
    });
    QString const refused = QString("http://127.0.0.1:%1/").arg(refusedPort);
    struct
    {
        QString url;
        bool retried;
    } const cases[] = {
        {refused + "index.html", true},
        {missing.Url("/index.html"), true},
        {refused + "www.adobe.com/flashplayer/", false},
        {PageFile("good.html", "<p>good</p>"), false},
        {PageFile("framed.html", "<iframe src='absent.html'></iframe>"), true},
    };
    for (auto const& c : cases)
    {
        GuiScriptableUnitWidgetableData data;
        adapter_ = new TestWebViewAdapter(c.url);
        data.SetAdapter(adapter_);
        data.InitAdapter(false);
        ASSERT_TRUE(WaitForLoad()) << c.url.toStdString();
        // The retry timer has no delay here: one turn of the loop runs it.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        EXPECT_EQ(adapter_->reloads_, c.retried ? 2 : 1) << c.url.toStdString();
    }
    QString const log = log_.ReadAll();
    EXPECT_TRUE(log.contains("WebKit (index.html): Started loading...")) << log.toStdString();
    EXPECT_TRUE(log.contains("WARN  WebKit (index.html): Failed to load " + missing.Url("/index.html")))
        << log.toStdString();
    EXPECT_TRUE(log.contains("WebKit (framed.html): Failed to load file://")) << log.toStdString();
}

TEST_F(GuiScriptableUnitWidgetableDataTest, AFailedLoadWithoutAddressIsNotRetried)
{
    AddHost();
    GuiScriptableUnitWidgetableData* data = MakeData("");
    data->InitAdapter(false);
    int const reloads = adapter_->reloads_;
    emit adapter_->getMainFrame()->loadFinished(false);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(adapter_->reloads_, reloads);
}

TEST_F(GuiScriptableUnitWidgetableDataTest, APendingRetryDiesWithTheWidgetData)
{
    AddHost();
    GuiScriptableUnitWidgetableData::SetIntervals(60000, 10000);
    QPointer<GuiScriptableUnitWidgetableData> data = MakeData("http://127.0.0.1:1/index.html");
    data->InitAdapter(true);
    GuiScriptableUnitWidgetableData::SetIntervals(0, 10000);
    Zorv::GuiUnits::GuiUnitsTree::DeleteInstance();
    EXPECT_TRUE(data.isNull());
    QCoreApplication::processEvents();
    Zorv::GuiUnits::GuiUnitsTree::CreateInstance();
}

TEST_F(GuiScriptableUnitWidgetableDataTest, TheWaitForAFirstLoadEndsAtItsLimit)
{
    AddHost();
    ScriptedHttpServer silent([](ScriptedHttpServer::Request const&) {
        ScriptedHttpServer::Reply reply = ScriptedHttpServer::Reply::Make(200, "<p>late</p>");
        reply.ending = ScriptedHttpServer::Reply::StallBeforeAnswer;
        return reply;
    });
    GuiScriptableUnitWidgetableData::SetIntervals(0, 50);
    GuiScriptableUnitWidgetableData* data = MakeData(silent.Url("/slow.html"));
    QSignalSpy finished(adapter_->getMainFrame(), &QWebFrame::loadFinished);
    data->InitAdapter(true);
    EXPECT_EQ(adapter_->reloads_, 1);
    EXPECT_EQ(finished.size(), 0);
}

TEST_F(GuiScriptableUnitWidgetableDataTest, LinksRestartTheAgentOrGoToTheBrowser)
{
    AddHost();
    Zorv::Testing::RecordingProgram browser("xdg-open");
    QList<int> restartArguments;
    Node("App.Events.RestartAgentRequired")
        .AddChildUnit(new Zorv::GuiUnits::GuiActionUnit(
            "Restart", Zorv::System::Delegate<QVariant(QVariant const&)>([&](QVariant const& first) {
                restartArguments << (first.isValid() ? 1 : 0);
                return QVariant();
            })));
    GuiScriptableUnitWidgetableData* data = MakeData(PageFile(
        "links.html", "<a id='restart' href='restartApplicationCmd'>r</a><a id='web' href='http://example.com/x'>w</a>"));
    data->InitAdapter(true);

    // Each opening waited for: the browser starts detached.
    Evaluate("document.getElementById('restart').click()");
    Evaluate("document.getElementById('web').click()");
    ASSERT_TRUE(browser.WaitForCalls(1));
    emit adapter_->view()->linkClicked(QUrl("https://get.adobe.com/flashplayer/"));
    ASSERT_TRUE(browser.WaitForCalls(2));
    emit adapter_->view()->linkClicked(QUrl("restartApplicationCmd"));
    emit adapter_->view()->linkClicked(QUrl("http://example.com/restartApplicationCmd"));
    ASSERT_TRUE(browser.WaitForCalls(3));

    EXPECT_EQ(restartArguments, QList<int>({0, 0}));
    EXPECT_EQ(browser.GetCalls(), QStringList({"http://example.com/x", "https://get.adobe.com/flashplayer/",
                                               "http://example.com/restartApplicationCmd"}));
}

TEST_F(GuiScriptableUnitWidgetableDataTest, PagesTalkToTheScriptHostThroughHostOnceAfterEveryReload)
{
    AddHost();
    host_->execute("sessionStorage.setItem('user', 'anna');");
    QStringList hostMessages;
    host_->registerCommonMessageEventHandler(
        Zorv::System::Delegate<void(QString const&)>([&](QString const& m) { hostMessages << m; }));
    GuiScriptableUnitWidgetableData* data = MakeData(PageFile(
        "host.html", "<script>var received = [];"
                     "window.addEventListener('message', function(e) { received.push(e.data); });</script>"));
    data->InitAdapter(true);
    adapter_->ReloadRequested();
    ASSERT_TRUE(WaitForLoad());

    EXPECT_EQ(Evaluate("Host.getSessionStorageData().user"), "anna");
    Evaluate("Host.processMessageEvent(\"it's\")");
    EXPECT_EQ(hostMessages, QStringList({"it's"}));
    QString received;
    for (int i = 0; i < 1000 && received.isEmpty(); ++i)
    {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        received = Evaluate("received.join('|')");
    }
    EXPECT_EQ(received, "it's");
    EXPECT_EQ(adapter_->reloads_, 2);
    EXPECT_TRUE(log_.ReadAll().contains("WebKit (host.html): Cleared \"window\" object for JavaScript"));
}

TEST_F(GuiScriptableUnitWidgetableDataTest, HostWithoutAScriptHostPostsNothingAndReadsAnEmptyStorage)
{
    Zorv::GuiUnits::Private::GuiScriptableUnitHostProxy proxy;
    proxy.processMessageEvent("lost");
    EXPECT_TRUE(proxy.getSessionStorageData().isEmpty());
    EXPECT_FALSE(asserts_.GetReports().isEmpty());
}

} // namespace


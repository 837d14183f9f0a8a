// A web tab of the detailed window: its page in the content area and its reload.
#include "Widgetry/GuiUnits/GuiScriptableUnit.h"
#include "tests/AgentSkin/GuiUnits/DetailedMainWindow/DetailedWindowFixture.h"
#include "tests/support/ScriptedHttpServer.h"

#include <QScriptEngine>
#include <QWebFrame>
#include <QWebView>

using Zorv::GuiUnits::Executable;
using Zorv::Testing::ScriptedHttpServer;

namespace {

// A local server stands behind the tab's page, so a reload can be proved by counting requests
// instead of by looking at the view.
class DetailedWebTabTest : public Zorv::Testing::DetailedWindowFixture
{
protected:
    DetailedWebTabTest()
        : server_([](ScriptedHttpServer::Request const&) {
              // Any target gets this same page. Its text, "tab", is what the test later waits for
              // to know that the load has finished.
              return ScriptedHttpServer::Reply::Make(200, "<html><body>tab</body></html>", {"Content-Type: text/html"});
          })
    {
    }

    // Requests for the page itself; the view also asks for an icon.
    int PageRequests() const
    {
        int count = 0;
        for (ScriptedHttpServer::Request const& request : server_.GetRequests())
            count += request.target == "/tab.html" ? 1 : 0;
        return count;
    }

    // The wait keeps the event loop running, without which the page would not load. It asks for at
    // least the given count and gives false after 30000 ms.
    bool WaitForPageRequests(int count)
    {
        return QTest::qWaitFor([&] { return PageRequests() >= count; }, 30000);
    }

    ScriptedHttpServer server_;
    QScriptEngine engine_;
};

TEST_F(DetailedWebTabTest, AWebTabShowsItsPageInTheContentAreaAndReloadsIt)
{
    AddStandardTabs();
    auto* web = new Zorv::GuiUnits::GuiScriptableUnit(
        "WebTab", engine_.evaluate("({url: '" + server_.Url("/tab.html") + "'})"));
    // The tab and its name join the tree before ShowWindow(), as the header's buttons are made
    // from what is there at that time.
    Node("App.DetailedForm.Tabs").AddChildUnit(web);
    Node("App.DetailedForm.Tabs.WebTab")
        .AddChildUnit(new Zorv::GuiUnits::GuiScriptableUnit("TabName", engine_.evaluate("({text: 'Web'})")));
    ShowWindow();
    EXPECT_EQ(TabButton("WebTab")->text(), "Web");
    // The header needs just the caption; the web view is not created until the tab is first
    // opened.
    EXPECT_EQ(web->GetWidget(), nullptr);
    QTest::mouseClick(TabButton("WebTab"), Qt::LeftButton);
    auto* view = qobject_cast<QWebView*>(web->GetWidget());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->parentWidget(), Window()->ui.TabsPlaceholder);
    EXPECT_EQ(view->geometry(), QRect(0, 0, 1000, 481));
    EXPECT_TRUE(view->isVisible());
    ASSERT_TRUE(WaitForPageRequests(1));
    // A reload while the first load runs would only restart it.
    ASSERT_TRUE(QTest::qWaitFor([view] { return view->page()->mainFrame()->toPlainText() == "tab"; }, 30000));
    Executable::Execute("App.DetailedForm.Actions.ReloadTab", QStringLiteral("WebTab"));
    // The first load accounts for one request, so a second one shows that the reload went back to
    // the server.
    ASSERT_TRUE(WaitForPageRequests(2));
    QTest::mouseClick(TabButton("AboutTab"), Qt::LeftButton);
    // The pointer is still the same view: leaving the tab hides it and does not destroy it.
    EXPECT_FALSE(view->isVisible());
    // The harness has no script host for the page; the window itself reports nothing.
    QString const reports = asserts_.GetReports().join("\n");
    EXPECT_FALSE(reports.contains("VltDetailedMainForm")) << reports.toStdString();
}

TEST_F(DetailedWebTabTest, ReloadingATabWithoutAWebViewIsReported)
{
    AddStandardTabs();
    ShowWindow();
    Executable::Execute("App.DetailedForm.Actions.ReloadTab", QStringLiteral("AboutTab"));
    ASSERT_EQ(asserts_.GetReports().size(), 1);
    EXPECT_TRUE(asserts_.GetReports()[0].contains("scriptableUnit == NULL")) << asserts_.GetReports()[0].toStdString();
    // No web tab was added in this test, so the server must not have been asked for the page.
    EXPECT_EQ(PageRequests(), 0);
}

} // namespace

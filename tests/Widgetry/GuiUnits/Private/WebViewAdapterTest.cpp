#include "Widgetry/GuiUnits/Private/WebViewAdapter.h"
#include "tests/support/QtPrinters.h"

#include <QCoreApplication>
#include <QWebFrame>
#include <QWebPage>
#include <gtest/gtest.h>

using WebViewAdapter = Zorv::GuiUnits::Private::GuiScriptableUnitWidgetableData::WebViewAdapter;

namespace {

struct WebViewAdapterStatementCase
{
    char const* message;
    char const* encoded;
};

TEST(WebViewAdapterTest, StatementsEscapeBackslashesAndApostrophes)
{
    WebViewAdapterStatementCase const cases[] = {
        {"", ""},
        {"plain", "plain"},
        {"it's", "it\\'s"},
        {"a\\b", "a\\\\b"},
        {"\\'", "\\\\\\'"},
        {"{\"id\":\"x\"}", "{\"id\":\"x\"}"},
    };
    for (auto const& c : cases)
    {
        EXPECT_EQ(WebViewAdapter::EncodeJsString(QString::fromUtf8(c.message)), QString::fromUtf8(c.encoded))
            << c.message;
        EXPECT_EQ(WebViewAdapter::GetPostMessageStmt(QString::fromUtf8(c.message)),
                  "window.postMessage('" + QString::fromUtf8(c.encoded) + "', '*');null;")
            << c.message;
    }
}

TEST(WebViewAdapterTest, PostedMessagesReachThePageUnchanged)
{
    QWebPage page;
    page.mainFrame()->setHtml("<html><body><script>var received = [];"
                              "window.addEventListener('message', function(e) { received.push(e.data); });"
                              "</script></body></html>");
    QStringList const messages = {"it's", "a\\b'c", "{\"id\":\"x\",\"data\":1}"};
    for (QString const& message : messages)
        page.mainFrame()->evaluateJavaScript(WebViewAdapter::GetPostMessageStmt(message));
    // Messages are delivered as tasks of the page.
    QString received;
    for (int i = 0; i < 1000 && received.count('\n') < messages.size(); ++i)
    {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        received = page.mainFrame()->evaluateJavaScript("received.join('\\n') + (received.length ? '\\n' : '')").toString();
    }
    EXPECT_EQ(received, messages.join('\n') + '\n');
}

TEST(WebViewAdapterTest, VisibilityStatementDispatchesOnlyOnAChange)
{
    QWebPage page;
    page.mainFrame()->setHtml("<html><body><script>var changes = [];"
                              "document.addEventListener('visibilitychange', function(e) {"
                              " changes.push(document.visibilityState + '/' + document.hidden + '/' + e.bubbles + '/' "
                              "+ e.cancelable); });</script></body></html>");
    struct
    {
        bool visible;
        char const* changes;
    } const steps[] = {
        {false, "hidden/true/true/true"},
        {false, "hidden/true/true/true"},
        {true, "hidden/true/true/true,visible/false/true/true"},
        {true, "hidden/true/true/true,visible/false/true/true"},
        {false, "hidden/true/true/true,visible/false/true/true,hidden/true/true/true"},
    };
    for (auto const& step : steps)
    {
        page.mainFrame()->evaluateJavaScript(WebViewAdapter::GetSetVisibilityStateStmt(step.visible));
        EXPECT_EQ(page.mainFrame()->evaluateJavaScript("changes.join(',')").toString(), step.changes) << step.visible;
    }
}

} // namespace

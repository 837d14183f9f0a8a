// The skin's web views: page ids, style, console, navigation, "Host", messages and keys.
#include "tests/AgentSkin/GuiUnits/ScriptableWebViewFixture.h"
#include "Basis/Scripting/Private/JsStorage.h"
#include "tests/support/ScriptedHttpServer.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>

using Zorv::GuiUnits::Private::WebViewAdapterImpl;
using Zorv::GuiUnits::Private::WebPageSupport::PageId;
using Zorv::GuiUnits::Private::WebPageSupport::UserStyleSheetUrl;
using Zorv::Testing::ScriptedHttpServer;

namespace {

// The page's protected hooks, reached as the engine reaches them.
struct ExposedWebPage : WebViewAdapterImpl<QWebView>::CustomWebPage
{
    // There is no view behind the page, and the id passed here is the one that turns up in log
    // lines as "WebKit (index.html)".
    ExposedWebPage() : CustomWebPage(nullptr, "index.html") {}
    using CustomWebPage::acceptNavigationRequest;
    using CustomWebPage::javaScriptConsoleMessage;
};

// Takes the style sheet back out of its data address by cutting the prefix and decoding the rest
// from base64 to UTF-8. EXPECT is used because a gtest ASSERT cannot return from a function that
// gives back a value; with a wrong prefix the test fails but decoding goes on.
QString DecodedStyle(QUrl const& url)
{
    QString const prefix = "data:text/css;charset=utf-8;base64,";
    QString const text = url.toString();
    EXPECT_TRUE(text.startsWith(prefix)) << text.toStdString();
    return QString::fromUtf8(QByteArray::fromBase64(text.mid(prefix.size()).toLatin1()));
}

class WebViewAdapterImplTest : public Zorv::Testing::ScriptableWebViewFixture
{
protected:
    // Builds the unit's script object as text, so extra must start with its own comma: ",
    // backgroundColor: 'red'" gives {url: '...', backgroundColor: 'red'}. The address goes between
    // single quotes as it is and must not contain one.
    Adapter* MakeView(QString const& url, QString const& extra = QString())
    {
        auto* unit = AddUnit("App.Web", "{url: '" + url + "'" + extra + "}");
        // The widget is made here, before the adapter is asked for, with QWebView as the plain
        // kind of view.
        unit->CreateWidget<QWebView, QGraphicsWebView>();
        return AdapterOf(unit);
    }
};

TEST_F(WebViewAdapterImplTest, PageIdIsTheFileNameOfThePath)
{
    EXPECT_EQ(PageId("qrc:/news/index.html"), "index.html");
    // The query is not part of the path and drops out; a path ending in a slash has no file name,
    // so the id is empty.
    EXPECT_EQ(PageId("qrc:/news/index.html?lang=en"), "index.html");
    EXPECT_EQ(PageId("http://127.0.0.1/news/"), "");
}

TEST_F(WebViewAdapterImplTest, BackgroundColourGoesIntoTheBodyRuleElseThePageIsTransparent)
{
    struct
    {
        char const* text;
        bool valid;
        // Colours come out as lower-case hex whichever way they are written, so "red" ends in
        // #ff0000. A text that is no colour adds no rule, which leaves only the blank before the
        // brace.
        char const* bodyEnd;
    } const cases[] = {
        {"#ABCDEF", true, "overflow: hidden; background-color: #abcdef;}"},
        {"red", true, "overflow: hidden; background-color: #ff0000;}"},
        {"nothing-like-a-colour", false, "overflow: hidden; }"},
        {"", false, "overflow: hidden; }"},
    };
    for (auto const& c : cases)
    {
        // Starts as the opposite of the expected value, so a function that never writes its result
        // is caught.
        bool valid = !c.valid;
        QString const style = DecodedStyle(UserStyleSheetUrl(c.text, &valid));
        EXPECT_EQ(valid, c.valid) << c.text;
        EXPECT_TRUE(style.startsWith("img, a {-webkit-user-drag: none;}\n*:focus {outline: none;}\n"
                                     "body {-webkit-user-select: none; cursor: default;"))
            << style.toStdString();
        EXPECT_TRUE(style.endsWith(c.bodyEnd)) << c.text << ": " << style.toStdString();
    }

    // An unusable colour has to do more than leave out the rule: the page's base must be
    // transparent and the widget must not claim to paint opaquely, or what lies behind it would
    // not show through.
    Adapter* const clear = MakeView("qrc:/none.html", ", backgroundColor: 'no colour'");
    auto* view = static_cast<QWebView*>(clear->getWidget());
    EXPECT_EQ(clear->getPage()->palette().color(QPalette::Base), QColor(Qt::transparent));
    EXPECT_FALSE(view->testAttribute(Qt::WA_OpaquePaintEvent));
    EXPECT_TRUE(DecodedStyle(view->settings()->userStyleSheetUrl()).endsWith("hidden; }"));
    EXPECT_FALSE(view->settings()->testAttribute(QWebSettings::PluginsEnabled));
    EXPECT_TRUE(view->settings()->testAttribute(QWebSettings::LocalContentCanAccessRemoteUrls));
    // The page must use the fixture's network manager and not one that QWebPage makes for itself.
    EXPECT_EQ(clear->getPage()->networkAccessManager(), &network_);
}

TEST_F(WebViewAdapterImplTest, ConsoleErrorsBecomeErrorLinesAndNoticesOthersInformation)
{
    // An error must begin exactly with "Error: " or a name such as "TypeError: ". A word in front
    // of it, a lower-case first letter or a missing blank after the colon turns the message into
    // plain information.
    struct
    {
        char const* message;
        bool isError;
    } const cases[] = {
        {"TypeError: x is undefined", true},
        {"Error: plain", true},
        {"Uncaught TypeError: late", false},
        {"typeerror: lower", false},
        {"TypeError:nospace", false},
    };
    ExposedWebPage page;
    for (auto const& c : cases)
        page.javaScriptConsoleMessage(c.message, 12, "qrc:/web/js/main.js");
    QString const log = log_.ReadAll();
    QStringList notices;
    for (auto const& c : cases)
    {
        QString const text = QString("WebKit (index.html): main.js(12): ") + c.message;
        // An information line has six blanks where an error line has "ERROR" and one blank, so the
        // text begins in the same column in both.
        EXPECT_TRUE(log.contains(QString(c.isError ? "ERROR " : "      ") + text) ||
                    log.contains(QString(c.isError ? "ERROR" : "     ") + " " + text))
            << c.message << "\n"
            << log.toStdString();
        if (c.isError)
            notices << text;
    }
    // Only the two errors may raise a report, and in the order of the messages, which is what the
    // comparison by index relies on.
    ASSERT_EQ(asserts_.GetReports().size(), 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(asserts_.GetReports()[i].contains(notices[i])) << asserts_.GetReports()[i].toStdString();
    EXPECT_EQ(log.count("ASSERT: "), 2);
}

TEST_F(WebViewAdapterImplTest, ExternalLinksAndPlayerAddressesGoToTheFramework)
{
    // Which rule applies depends on the type as well as the address: the same http page is refused
    // as a clicked link but allowed as NavigationTypeOther. The player addresses are refused for a
    // form, a reload and any other navigation alike, while file and qrc links stay in the view.
    struct
    {
        QWebPage::NavigationType type;
        char const* url;
        bool allowed;
    } const cases[] = {
        {QWebPage::NavigationTypeLinkClicked, "http://127.0.0.1:9/page.html", false},
        {QWebPage::NavigationTypeLinkClicked, "file:///tmp/page.html", true},
        {QWebPage::NavigationTypeLinkClicked, "qrc:/page.html", true},
        {QWebPage::NavigationTypeOther, "http://127.0.0.1:9/page.html", true},
        {QWebPage::NavigationTypeFormSubmitted, "http://get.adobe.com/flashplayer/", false},
        {QWebPage::NavigationTypeReload, "http://www.macromedia.com/go/getflashplayer", false},
        {QWebPage::NavigationTypeOther, "http://www.macromedia.com/go/getflashplayer", false},
    };
    ExposedWebPage page;
    // QWebPage delegates no links by default, so without this policy the first row would not be
    // refused as an external link.
    page.setLinkDelegationPolicy(QWebPage::DelegateExternalLinks);
    for (auto const& c : cases)
    {
        // A new spy for each row, so that the count starts at zero.
        QSignalSpy clicked(&page, &QWebPage::linkClicked);
        EXPECT_EQ(page.acceptNavigationRequest(page.mainFrame(), QNetworkRequest(QUrl(c.url)), c.type), c.allowed)
            << c.url;
        // A refused address must be announced exactly once and an allowed one not at all. The
        // ASSERT also keeps the index below in range.
        ASSERT_EQ(clicked.size(), c.allowed ? 0 : 1) << c.url;
        if (!c.allowed)
        {
            EXPECT_EQ(clicked[0][0].toUrl(), QUrl(c.url));
        }
    }
}

TEST_F(WebViewAdapterImplTest, HostOnlyForResourcesContentFilesAndTheUnitsOwnOrigin)
{
    QString const contentFolder = qEnvironmentVariable("VELANTA_ROOT") + "/content";
    // Set before any page is loaded, because it decides which files count as content.
    Node("App.Properties").GetUnit<Zorv::GuiUnits::GuiPropertiesUnit>()->SetProperty("ContentDirectory", contentFolder);
    QByteArray const html = "<html><body>page</body></html>";
    // Both servers send the same page, so a difference in the result can come only from the
    // origin.
    ScriptedHttpServer other([&](ScriptedHttpServer::Request const&) {
        return ScriptedHttpServer::Reply::Make(200, html, {"Content-Type: text/html"});
    });
    ScriptedHttpServer own([&](ScriptedHttpServer::Request const&) {
        return ScriptedHttpServer::Reply::Make(200, html, {"Content-Type: text/html"});
    });

    // The address given to the unit makes this server the unit's own origin.
    Adapter* const web = MakeView(own.Url("/index.html"));
    ASSERT_TRUE(WaitForLoad(web));
    EXPECT_EQ(Evaluate(web, "typeof Host"), "object");
    // Stored on the C++ side and read by the page, which shows that "Host" is connected to the
    // same storage and is not just an object of that name.
    host_.getSessionStorage()->setItem("plan", QScriptValue("monthly"));
    EXPECT_EQ(Evaluate(web, "Host.getSessionStorageData().plan"), "monthly");

    // The same view is used for all the loads, so "Host" has to be decided anew for each page: it
    // must come back for allowed pages and vanish for the others.
    ASSERT_TRUE(Loaded(web, [&] { web->load(QUrl(PageFile("content/pages/page.html", html))); }));
    EXPECT_EQ(Evaluate(web, "typeof Host"), "object");

    // The base address counts here, although the text itself does not come from a resource.
    ASSERT_TRUE(Loaded(web, [&] { web->setHtml(html, QUrl("qrc:/web/index.html")); }));
    EXPECT_EQ(Evaluate(web, "typeof Host"), "object");

    ASSERT_TRUE(Loaded(web, [&] { web->load(QUrl(PageFile("elsewhere/page.html", html))); }));
    EXPECT_EQ(Evaluate(web, "typeof Host"), "undefined");

    ASSERT_TRUE(Loaded(web, [&] { web->load(QUrl(other.Url("/away.html"))); }));
    EXPECT_EQ(Evaluate(web, "typeof Host"), "undefined");
    // Without its path the address keeps scheme, host and port, which is all that the warning has
    // to name.
    QString const origin = QUrl(other.Url("/")).adjusted(QUrl::RemovePath).toString();
    EXPECT_TRUE(log_.ReadAll().contains("WARN  WebKit (index.html): No \"Host\" for the page at " + origin))
        << log_.ReadAll().toStdString();
}

TEST_F(WebViewAdapterImplTest, MessagesReachThePageUnchanged)
{
    // The listener is registered while the page loads, so the message may be sent only after that;
    // got starts as an empty text to tell "nothing yet" from the message.
    Adapter* const web = MakeView(PageFile("pages/messages.html",
                                           "<html><body><script>window.got = '';"
                                           "window.addEventListener('message', function(e) { window.got = e.data; });"
                                           "</script></body></html>"));
    ASSERT_TRUE(WaitForLoad(web));
    // Quotes and a backslash would end or change a script literal if the message were pasted into
    // one without escaping.
    QString const message = "it's a \\ back'slash";
    web->scriptingHost_messageEvent(message);
    // Polled, because the page may handle the message some time after it was sent.
    EXPECT_TRUE(WaitForValue(web, "window.got", message)) << Evaluate(web, "window.got").toStdString();
}

TEST_F(WebViewAdapterImplTest, ReloadCopyAndSelectAllKeys)
{
    // The inline style is needed because the skin's own style sheet turns off selection in the
    // body, which would leave nothing to select or copy.
    Adapter* const web = MakeView(PageFile("pages/keys.html", "<html><body style='-webkit-user-select: text'><p>Some words</p></body></html>"));
    ASSERT_TRUE(WaitForLoad(web));
    int reloads = 0;
    Zorv::System::Delegate<void()> const count([&reloads] { ++reloads; });
    web->ReloadRequested.Add(count);
    auto send = [&](int key, Qt::KeyboardModifiers modifiers) {
        QKeyEvent event(QEvent::ShortcutOverride, key, modifiers);
        QApplication::sendEvent(web->getWidget(), &event);
    };
    send(Qt::Key_R, Qt::ControlModifier);
    // The modifiers must match exactly: Ctrl alone is too few and an added keypad flag is one too
    // many.
    send(Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier | Qt::KeypadModifier);
    EXPECT_EQ(reloads, 0);
    send(Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(reloads, 1);
    // The delegate refers to a local counter, so it is removed before that counter goes out of
    // scope.
    web->ReloadRequested.Remove(count);

    // The copy below takes the current selection, so selecting has to come first.
    send(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(web->getPage()->selectedText().trimmed(), "Some words");
    // Emptied so that text left from earlier cannot pass for the copied words.
    QApplication::clipboard()->clear();
    send(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text().trimmed(), "Some words");
}

} // namespace

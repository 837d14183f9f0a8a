// The Tellivox, news and feedback windows as the skin's assembly adds them.
#include "AgentSkin/GuiUnits/VltNewsFormUnit.h"
#include "AgentSkin/GuiUnits/VltTellivoxFormUnit.h"
#include "AgentSkin/Support/GuiUnits/VltFeedbackFormUnit.h"
#include "Widgetry/GUI/Button.h"
#include "Widgetry/GUI/Label.h"
#include "Widgetry/GUI/SmartButton.h"
#include "Widgetry/GuiUnits/GuiScriptableUnit.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/SkinHarness.h"

#include <QApplication>
#include <QScreen>
#include <QScriptEngine>
#include <QTest>
#include <QWebView>

using Zorv::Forms::WebContentForm;
using Zorv::GuiUnits::GuiFormUnit;

namespace {

// The skin is set up from the data folder below VELANTA_ROOT before each test, and the forms are
// then reached by their node paths under "App". A form makes its window on the first Show, so
// tests set sizes, content and recorders on the nodes first and look at the window afterwards.
// Button events end up in calls_, and failed internal checks are collected in asserts_.
class WebContentFormUnitTest : public Zorv::Testing::SkinHarness
{
protected:
    WebContentFormUnitTest() { InitializeSkin(qEnvironmentVariable("VELANTA_ROOT") + "/user/data"); }

    static GuiFormUnit* Form(QString const& id) { return Node("App." + id).GetUnit<GuiFormUnit>(); }
    // Gives null when the widget is not a WebContentForm. The tests call it only once the form has
    // been shown, because there is no window before that.
    static WebContentForm* Window(QString const& id) { return dynamic_cast<WebContentForm*>(Form(id)->GetWidget()); }
    static QVariant Property(QString const& id, QString const& name)
    {
        return Node("App." + id + ".Properties").GetUnit<Zorv::GuiUnits::GuiPropertiesUnit>()->GetPropertyVariant(name);
    }

    void AddCloseRecorder(QString const& id)
    {
        // The id is captured by value, since the delegate runs long after this method has
        // returned.
        Zorv::System::Delegate<void()> const note([this, id] { calls_ << id + " closed"; });
        Node("App." + id + ".Controls.CloseButton.Events.Clicked").AddChildUnit(new Zorv::GuiUnits::GuiActionUnit("Note", note));
    }

    // The area left free by task bars and the like, which is what the centring and placing checks
    // are measured against.
    static QRect Available() { return QGuiApplication::primaryScreen()->availableGeometry(); }
};

TEST_F(WebContentFormUnitTest, TheAssemblyAddsTheFormsAndTheStartUpActionWithoutMakingWindows)
{
    EXPECT_NE(Node("App.Events.Initialized.AgentExtension").GetUnit<Zorv::GuiUnits::GuiActionUnit>(), nullptr);
    EXPECT_NE(Node("App.FeedbackForm").GetUnit<Zorv::Support::GuiUnits::VltFeedbackFormUnit>(), nullptr);
    EXPECT_NE(Node("App.NewsForm").GetUnit<Zorv::GuiUnits::VltNewsFormUnit>(), nullptr);
    EXPECT_NE(Node("App.TellivoxForm").GetUnit<Zorv::GuiUnits::VltTellivoxFormUnit>(), nullptr);
    for (QString const id : {"FeedbackForm", "NewsForm", "TellivoxForm"})
    {
        EXPECT_FALSE(Form(id)->IsWidgetCreated()) << id.toStdString();
        // The action has to exist before the window does, because a size may be given before the
        // first Show.
        EXPECT_NE(Node("App." + id + ".Actions.Resize").GetUnit(), nullptr) << id.toStdString();
    }
    SwitchLanguage(Zorv::Localization::LANGUAGE_Russian);
    for (QString const id : {"FeedbackForm", "NewsForm", "TellivoxForm"})
        EXPECT_FALSE(Form(id)->IsWidgetCreated()) << id.toStdString() << ": a language change makes no window";
}

TEST_F(WebContentFormUnitTest, AMissingOrNonPositiveSizeGivesTheDefaultSize)
{
    // One bad side discards the pair: 700 by 0 gives 600 by 300, not 700 by 300.
    Zorv::GuiUnits::Executable::Execute("App.NewsForm.Actions.Resize", 700, 0);
    Form("NewsForm")->Show();
    EXPECT_EQ(Window("NewsForm")->size(), QSize(600, 300));
    // The properties must hold the size really used and not the one that was asked for.
    EXPECT_EQ(Property("NewsForm", "Width").toInt(), 600);
    EXPECT_EQ(Property("NewsForm", "Height").toInt(), 300);
    // No Resize was run for this form or the next, so each shows the default size of its own kind.
    Form("FeedbackForm")->Show();
    EXPECT_EQ(Window("FeedbackForm")->size(), QSize(462, 669));
    Form("TellivoxForm")->Show();
    EXPECT_EQ(Window("TellivoxForm")->size(), QSize(816, 621));
    EXPECT_FALSE(Window("TellivoxForm")->testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_TRUE(Window("NewsForm")->testAttribute(Qt::WA_TranslucentBackground));
}

TEST_F(WebContentFormUnitTest, AResizeBeforeTheFirstShowIsKeptForTheWindow)
{
    Zorv::GuiUnits::Executable::Execute("App.NewsForm.Actions.Resize", 640, 480);
    // Resize only stores the size; making the window is left to Show.
    EXPECT_FALSE(Form("NewsForm")->IsWidgetCreated());
    Zorv::GuiUnits::Executable::Execute("App.NewsForm.Actions.Show");
    WebContentForm* const window = Window("NewsForm");
    EXPECT_EQ(window->size(), QSize(640, 480));
    EXPECT_TRUE(window->isVisible());
    // With no earlier position the window is centred, and the frame is measured rather than the
    // client area.
    EXPECT_EQ(window->frameGeometry().center(), Available().center());
}

TEST_F(WebContentFormUnitTest, ShowingBringsTheWindowBackOntoTheScreen)
{
    QRect const available = Available();
    // QRect::right() is the last column inside the area, hence the + 1. With left 0 and width
    // 1920, right() is 1919 and the window goes to 1919 - 816 + 1 = 1104, so that it ends exactly
    // at 1920. The third window, beyond the left and bottom edges, is expected in the top left
    // corner, and the fourth must not move.
    struct
    {
        QPoint placed;
        QPoint expected;
    } const cases[] = {
        {QPoint(available.right() + 50, available.top() + 10), QPoint(available.right() - 816 + 1, available.top() + 10)},
        {QPoint(available.left() + 20, available.top() - 30), QPoint(available.left() + 20, available.top())},
        {QPoint(available.left() - 900, available.bottom() + 5), QPoint(available.left(), available.top())},
        {QPoint(available.left() + 20, available.top() + 10), QPoint(available.left() + 20, available.top() + 10)},
    };
    Form("TellivoxForm")->Show();
    WebContentForm* const window = Window("TellivoxForm");
    for (auto const& c : cases)
    {
        // The window is moved while hidden, so the Show that follows is what has to bring it back.
        Form("TellivoxForm")->Hide();
        window->move(c.placed);
        Form("TellivoxForm")->Show();
        EXPECT_EQ(window->geometry().topLeft(), c.expected) << c.placed.x() << "," << c.placed.y();
        // The window is shifted, never shrunk, to bring it back.
        EXPECT_EQ(window->size(), QSize(816, 621));
    }
}

TEST_F(WebContentFormUnitTest, WithoutContentTheFormReportsAndItsButtonsWork)
{
    // Both forms get a recorder because the result differs: both close on the click, but only the
    // news form passes it on to the Clicked event.
    AddCloseRecorder("NewsForm");
    AddCloseRecorder("FeedbackForm");
    for (QString const id : {"NewsForm", "FeedbackForm"})
    {
        Form(id)->Show();
        ASSERT_TRUE(Window(id)->isVisible());
        QTest::mouseClick(Window(id)->CloseButton, Qt::LeftButton);
        EXPECT_FALSE(Window(id)->isVisible()) << id.toStdString();
        // The property has to follow the window when the user closes it, not only when the form is
        // hidden by code.
        EXPECT_FALSE(Property(id, "IsOpen").toBool()) << id.toStdString();
    }
    EXPECT_EQ(calls_, QStringList({"NewsForm closed"}));
    // One report for each form shown without content. The ASSERT also protects the index below.
    ASSERT_EQ(asserts_.GetReports().size(), 2);
    EXPECT_TRUE(asserts_.GetReports()[0].contains("contentScriptable != NULL")) << asserts_.GetReports()[0].toStdString();
}

TEST_F(WebContentFormUnitTest, TheContentUnitsViewFillsTheContentArea)
{
    QScriptEngine engine;
    // The script object plays the part of the page's settings; its url is all that this view
    // needs.
    auto* content = new Zorv::GuiUnits::GuiScriptableUnit("Content", engine.evaluate("({url: 'about:blank'})"));
    // Added before the first Show, because that is when the form looks for its content and reports
    // if there is none.
    Node("App.TellivoxForm").AddChildUnit(content);
    Form("TellivoxForm")->Show();
    QWidget* const view = content->GetWidget();
    ASSERT_NE(dynamic_cast<QWebView*>(view), nullptr);
    EXPECT_EQ(view->parentWidget(), Window("TellivoxForm")->ContentPlaceholder);
    // Only the report about missing content is ruled out; other reports would not fail this test.
    EXPECT_FALSE(asserts_.GetReports().join("\n").contains("contentScriptable"));
}

TEST_F(WebContentFormUnitTest, TitlesFollowTheLanguage)
{
    Form("FeedbackForm")->Show();
    Form("NewsForm")->Show();
    EXPECT_EQ(Window("FeedbackForm")->Title->text(), "Feedback");
    // TitleBg carries the same text as Title, so a change of title has to reach both.
    EXPECT_EQ(Window("FeedbackForm")->TitleBg->text(), "Feedback");
    EXPECT_EQ(Window("FeedbackForm")->windowTitle(), "Feedback");
    EXPECT_EQ(Window("NewsForm")->Title->text(), "Velanta Internet");
    EXPECT_EQ(Window("NewsForm")->CloseButton->toolTip(), "Close");
    // Both windows already exist, so the switch must update live widgets and not just the texts
    // used for new ones.
    SwitchLanguage(Zorv::Localization::LANGUAGE_Russian);
    EXPECT_EQ(Window("FeedbackForm")->Title->text(), QString::fromUtf8("Хочу сказать"));
    // This title is the same in both languages; the tooltips below show that the news window was
    // translated.
    EXPECT_EQ(Window("NewsForm")->Title->text(), "Velanta Internet");
    EXPECT_EQ(Window("NewsForm")->CloseButton->toolTip(), QString::fromUtf8("Закрыть"));
    EXPECT_EQ(Window("NewsForm")->MinimizeButton->toolTip(), QString::fromUtf8("Свернуть"));
}

} // namespace

// The detailed window's vocabulary, footer, message bar, texts, showing and hiding.
#include "AgentFrame/Localization/OperatorContacts.h"
#include "Widgetry/GUI/DockManager.h"
#include "Widgetry/GuiUnits/GuiScriptableUnit.h"
#include "tests/AgentSkin/GuiUnits/DetailedMainWindow/DetailedWindowFixture.h"
#include "tests/support/ButtonTextPadding.h"

#include <QGuiApplication>
#include <QScreen>
#include <QScriptEngine>
#include <QTimer>

using Zorv::GuiUnits::Executable;

namespace {

// Every test builds the unit tree first and calls ShowWindow() after it, since the assembly alone
// creates no widget and the form settles some choices while it is built. The engine here supplies
// the script objects that script-backed units are made from.
class DetailedMainFormUnitTest : public Zorv::Testing::DetailedWindowFixture
{
protected:
    // A content unit for the feedback form, as script content would add it.
    void AddFeedbackContent()
    {
        // The script object is empty on purpose: it has no url or text, so what the tests see
        // comes from the unit being there and not from what it holds.
        auto* content = new Zorv::GuiUnits::GuiScriptableUnit("Content", engine_.evaluate("({})"));
        Node("App.FeedbackForm").AddChildUnit(content);
    }

    QScriptEngine engine_;
};

TEST_F(DetailedMainFormUnitTest, TheAssemblyAddsTheWindowBeforeTheCompactOneWithItsVocabularyButNoForm)
{
    // Stops the test early, because the next lines go through this pointer.
    ASSERT_NE(Detailed(), nullptr);
    EXPECT_FALSE(Detailed()->IsWidgetCreated());
    QStringList app;
    for (Zorv::GuiUnits::GuiUnitBase* unit : Node("App").GetChildUnits())
        app << unit->GetId();
    // indexOf gives -1 for an id that is not there. Without CompactForm the right side is -1 while
    // the left is at least 0, so the check fails; the detailed unit itself was asserted above.
    EXPECT_EQ(app.indexOf("DetailedForm") + 1, app.indexOf("CompactForm")) << app.join(",").toStdString();
    for (QString const action : {"SwitchToViewGroup", "SwitchToTab", "ShowTabNotification", "HideTabNotification",
                                 "SetTabNotificationText", "ReloadTab", "Show", "Hide", "ShowModal", "Minimize", "Resize"})
        EXPECT_NE(Node("App.DetailedForm.Actions." + action).GetUnit(), nullptr) << action.toStdString();
    EXPECT_EQ(Node("App.DetailedForm.Events.TabUnitActivating").GetChildUnits().size(), 1);
    EXPECT_EQ(Node("App.DetailedForm.Events.TabUnitDeactivating").GetChildUnits().size(), 1);
    // The start event has to pick a view group even though no window exists yet, so the property
    // is read straight from the unit.
    FireEvent("App.Events.Initialized");
    EXPECT_EQ(WindowProperty("CurrentViewGroup").toString(), "MainViews");
    // Lock, hide-all and a language change all concern a window, and here there is none. They must
    // neither create it as a side effect nor raise an assert, which the last two checks confirm.
    FireEvent("App.Events.LockRaised", true);
    FireEvent("App.Events.HideAllFormsRaised");
    SwitchLanguage(Zorv::Localization::LANGUAGE_Russian);
    EXPECT_FALSE(Detailed()->IsWidgetCreated());
    EXPECT_TRUE(asserts_.GetReports().isEmpty()) << asserts_.GetReports().join("\n").toStdString();
}

TEST_F(DetailedMainFormUnitTest, TheFeedbackButtonIsDecidedWhenTheFormIsMade)
{
    ShowWindow();
    // isHidden() looks at the button's own flag, so the result does not depend on whether its
    // parents are on screen.
    EXPECT_TRUE(Window()->ui.FeedbackButton->isHidden());
    // Without a message bar unit its place stays empty.
    EXPECT_TRUE(Window()->ui.MessagesBarPlaceholder->children().isEmpty());
    AddFeedbackContent();
    Detailed()->Hide();
    Detailed()->Show();
    EXPECT_TRUE(Window()->ui.FeedbackButton->isHidden());
}

TEST_F(DetailedMainFormUnitTest, FeedbackContentShowsTheButtonWhichOpensTheFeedbackForm)
{
    // The content has to be in the tree before ShowWindow(): the form looks for it while it is
    // built and does not look again on a later Show().
    AddFeedbackContent();
    Record("App.FeedbackForm.Actions.Show");
    ShowWindow();
    ASSERT_TRUE(Window()->ui.FeedbackButton->isVisible());
    QTest::mouseClick(Window()->ui.FeedbackButton, Qt::LeftButton);
    // A recorded action lands in calls_ as its path followed by its arguments in brackets, which
    // are empty here. Comparing the whole list also proves that the click caused no second call.
    EXPECT_EQ(calls_, QStringList("App.FeedbackForm.Actions.Show()"));
}

TEST_F(DetailedMainFormUnitTest, AMessageBarUnitFillsTheFootersPlaceholder)
{
    // The blank page gives the unit a web view to create without any request leaving the test.
    auto* bar = new Zorv::GuiUnits::GuiScriptableUnit("MessagesBar", engine_.evaluate("({url: 'about:blank'})"));
    Node("App.DetailedForm").AddChildUnit(bar);
    ShowWindow();
    QWidget* const view = bar->GetWidget();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->parentWidget(), Window()->ui.MessagesBarPlaceholder);
    // Geometry is relative to the parent, so an origin of 0,0 and a size of 666 by 53 mean that
    // the view starts at the placeholder's corner.
    EXPECT_EQ(view->geometry(), QRect(0, 0, 666, 53));
    EXPECT_TRUE(view->isVisible());
}

TEST_F(DetailedMainFormUnitTest, TheWindowOpensCentredWithItsTitleAndTheLogoOpensTheOperatorSite)
{
    ShowWindow();
    // Centring is measured with the window frame included and against the screen area left over by
    // the desktop's own bars. Using geometry() or the full screen here could shift the expected
    // point.
    EXPECT_EQ(Window()->frameGeometry().center(), QGuiApplication::primaryScreen()->availableGeometry().center());
    Ui_DetailedMainFormClass const& ui = Window()->ui;
    // The title is held in three places, the window and two labels, and all of them must carry the
    // same text.
    for (QString const& text : {Window()->windowTitle(), ui.TitleLabel->text(), ui.TitleLabelBg->text()})
        EXPECT_EQ(text, "Velanta Internet");
    EXPECT_TRUE(Zorv::GUI::DockManager::GetInstance()->GetWindows().contains(Window()));
    // The address in the signal differs from the operator's on purpose. The recorded call shows
    // that the handler ignores what the link carries and opens the constant instead.
    emit Window()->ui.UrlLabel->linkActivated("https://elsewhere.invalid/");
    EXPECT_EQ(calls_, QStringList("OpenUrl(" + QString(Zorv::Localization::OperatorContacts::OperatorSiteUrl) + ")"));
    EXPECT_EQ(Window()->ui.UrlLabel->toolTip(), Zorv::Localization::OperatorContacts::OperatorSiteUrl);
    EXPECT_EQ(Window()->ui.UrlLabel->text(), Resources()->Form_LogoUrlFormat());
}

TEST_F(DetailedMainFormUnitTest, TooltipsButtonTextsAndTabCaptionsFollowTheLanguage)
{
    AddStandardTabs();
    ShowWindow();
    Ui_DetailedMainFormClass& ui = Window()->ui;
    // The expected lists follow the order of the lambda below: three tooltips, the two footer
    // texts, then the three tab captions. An entry added to one must be added at the same place in
    // the other.
    ExpectTextsFollowLanguage(
        {{Zorv::Localization::LANGUAGE_English,
          {"Minimize", "Compact view", "Close", "Messages", "Feedback", "Summary", "Settings", "Update application"}},
         {Zorv::Localization::LANGUAGE_Russian,
          {QString::fromUtf8("Свернуть"), QString::fromUtf8("Мини-версия"), QString::fromUtf8("Закрыть"),
           QString::fromUtf8("Сообщения"), QString::fromUtf8("Хочу сказать"), QString::fromUtf8("Отчет"),
           QString::fromUtf8("Настройки"), QString::fromUtf8("Обновить программу")}}},
        [&ui] {
            // The texts are read anew on each call, so a list taken after a language switch holds
            // the current ones. The feedback text is compared although that button is hidden here.
            return QStringList({ui.MinimizeButton->toolTip(), ui.CompactModeButton->toolTip(), ui.CloseButton->toolTip(),
                                ui.MessagesButton->text(), ui.FeedbackButton->text(), TabButton("OptionsTab")->text(),
                                TabButton("SettingsTab")->text(), TabButton("AboutTab")->text()});
        });
}

// Drawn: the footer's icon buttons keep their texts clear of their right
// edges, widened where a text needs it, and the dividers and the bar move along.
TEST_F(DetailedMainFormUnitTest, TheFooterTextsStayClearOfTheButtonsEdges)
{
    // Both footer buttons must be showing for the chain of positions below to start at the
    // feedback button.
    AddFeedbackContent();
    ShowWindow();
    Ui_DetailedMainFormClass& ui = Window()->ui;
    for (auto const language : {Zorv::Localization::LANGUAGE_English, Zorv::Localization::LANGUAGE_Russian})
    {
        SCOPED_TRACE(language);
        SwitchLanguage(language);
        for (Zorv::GUI::Button* button : {ui.MessagesButton, ui.FeedbackButton})
            EXPECT_GE(Zorv::Testing::ButtonTextGaps(button).second, 10) << button->objectName().toStdString();
        // The widths are lower bounds: a button may grow for a long text but may not shrink below
        // these values.
        EXPECT_GE(ui.FeedbackButton->width(), 169);
        EXPECT_GE(ui.MessagesButton->width(), 160);
        // QRect::right() is the last pixel inside, x + width - 1. A button at 0 that is 169 wide
        // has right() 168, so a divider touching it starts at 169.
        EXPECT_EQ(ui.Divider1->x(), ui.FeedbackButton->geometry().right() + 1);
        EXPECT_EQ(ui.MessagesButton->x(), ui.Divider1->geometry().right() + 1);
        // One more than the neighbouring checks: a single free pixel stays between the messages
        // button and this divider.
        EXPECT_EQ(ui.Divider2->x(), ui.MessagesButton->geometry().right() + 2);
        EXPECT_EQ(ui.MessagesBarPlaceholder->x(), ui.Divider2->geometry().right() + 1);
        // The bar takes up whatever the widened buttons leave, ending on the footer's last pixel
        // whichever language is set.
        EXPECT_EQ(ui.MessagesBarPlaceholder->geometry().right(), ui.Footer->width() - 1);
    }
}

// Without feedback content the messages button stays where it is designed,
// whatever the hidden button's text.
TEST_F(DetailedMainFormUnitTest, WithoutFeedbackTheMessagesButtonKeepsItsPlace)
{
    ShowWindow();
    Ui_DetailedMainFormClass& ui = Window()->ui;
    for (auto const language : {Zorv::Localization::LANGUAGE_English, Zorv::Localization::LANGUAGE_Russian})
    {
        SCOPED_TRACE(language);
        SwitchLanguage(language);
        EXPECT_FALSE(ui.FeedbackButton->isVisible());
        // The position is the same number in both languages, so the text of the hidden button must
        // not push this one along.
        EXPECT_EQ(ui.MessagesButton->x(), 171);
        EXPECT_GE(Zorv::Testing::ButtonTextGaps(ui.MessagesButton).second, 10);
    }
}

TEST_F(DetailedMainFormUnitTest, LockAndHideAllHideTheWindowAndTheCloseButtonOnlyHidesIt)
{
    ShowWindow();
    ExpectLockAndHideAll("App.DetailedForm");
    // Shown again so that the click below acts on an open window, whatever state the shared check
    // left it in.
    Detailed()->Show();
    QTest::mouseClick(Window()->ui.CloseButton, Qt::LeftButton);
    EXPECT_FALSE(Window()->isVisible());
    // The widget and the published property have to agree, as other units can read the property
    // alone.
    EXPECT_FALSE(WindowProperty("IsOpen").toBool());
}

TEST_F(DetailedMainFormUnitTest, CloseQuitsTheApplication)
{
    ShowWindow();
    // The call is queued because a quit asked for before exec() runs has no effect. The zero timer
    // fires once the event loop is going.
    QTimer::singleShot(0, [] { Detailed()->Close(); });
    // Only a guard against a hang: the quit comes at once.
    QTimer guard;
    guard.setSingleShot(true);
    // A different exit code keeps the two endings apart: 0 from the quit, 1 from the guard after
    // 120000 ms, or two minutes.
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    guard.start(120000);
    EXPECT_EQ(QCoreApplication::exec(), 0);
}

} // namespace

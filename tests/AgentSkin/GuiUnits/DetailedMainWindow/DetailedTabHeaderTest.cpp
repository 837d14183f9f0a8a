// The detailed window's tab header: its buttons, the first tab, switching and badges.
#include "tests/AgentSkin/GuiUnits/DetailedMainWindow/DetailedWindowFixture.h"
#include "AgentSkin/Localization/VltResourceManager.h"
#include "Widgetry/GUI/OverlayedWidget.h"
#include "tests/support/TestFiles.h"

#include <QBuffer>
#include <QLabel>
#include <QLayout>

using Zorv::GuiUnits::Executable;

namespace {

// The helpers read the form through Window() without a null check, so they may be called only
// after ShowWindow(). LiveButtons() also needs the three header tabs from AddStandardTabs().
class DetailedTabHeaderTest : public Zorv::Testing::DetailedWindowFixture
{
protected:
    // The object names of the header's placeholders in layout order.
    static QStringList HeaderOrder()
    {
        QStringList names;
        QLayout* layout = Window()->ui.TabsHeaderPlaceholder->layout();
        // A header without a layout gives an empty list instead of a crash, so the comparison in
        // the test fails with a readable message.
        for (int i = 0; layout != nullptr && i < layout->count(); ++i)
            names << layout->itemAt(i)->widget()->objectName();
        return names;
    }

    // Which header buttons take clicks, in record order.
    static QStringList LiveButtons()
    {
        QStringList live;
        for (QString const id : {"OptionsTab", "SettingsTab", "AboutTab"})
        {
            Zorv::GUI::Button* button = TabButton(id);
            // A button can stop taking clicks in two ways, by being disabled or by letting mouse
            // events pass through. Checking one alone would count the current tab's button as live
            // when the other way was used.
            if (button->isEnabled() && !button->testAttribute(Qt::WA_TransparentForMouseEvents))
                live << id;
        }
        // The messages button sits outside the header, so it is looked up separately and comes
        // last in the list.
        Zorv::GUI::Button* messages = Window()->ui.MessagesButton;
        if (messages->isEnabled() && !messages->testAttribute(Qt::WA_TransparentForMouseEvents))
            live << "MessagesButton";
        return live;
    }

    // The size of the icon the button shows in its normal state; empty when none.
    static QSize IconSize(Zorv::GUI::Button* button)
    {
        QList<QLabel*> const layers = button->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
        // The icon is taken to be the third label directly inside the button, so this depends on
        // the order in which the button creates its layers. value(2) returns null when there are
        // fewer than three.
        QLabel const* icon = layers.value(2);
        if (icon == nullptr || icon->isHidden())
            return QSize();
        QPixmap const shown = icon->pixmap(Qt::ReturnByValue);
        // A default QSize is -1 by -1, which no real picture has, so "no icon" cannot be confused
        // with a size.
        return shown.isNull() ? QSize() : shown.size();
    }

    // The badge is the overlay of the tab's placeholder. A tab without a placeholder gives null,
    // which is why the test asserts on it before use.
    static QLabel* Badge(QString const& id)
    {
        auto* placeholder = Window()->findChild<Zorv::GUI::OverlayedWidget*>(id + "ButtonPlaceholder");
        return placeholder == nullptr ? nullptr : qobject_cast<QLabel*>(placeholder->getOverlayWidget());
    }

    // The tests tell pictures apart by size alone, so each one made here needs its own dimensions;
    // the colour does not matter.
    static QByteArray Png(QSize const& size)
    {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPixmap picture(size);
        picture.fill(Qt::red);
        picture.save(&buffer, "PNG");
        return bytes;
    }
};

TEST_F(DetailedTabHeaderTest, TheHeaderHasAButtonPerTabInTreeOrderAndNoneForMessages)
{
    AddStandardTabs();
    // The recorder hangs under the Created event and must be there before ShowWindow(), because
    // the header is built then. One entry in calls_ means the event was raised once.
    Record("App.DetailedForm.Controls.TabHeader.Events.Created.Note");
    ShowWindow();
    EXPECT_EQ(HeaderOrder(), QStringList({"OptionsTabButtonPlaceholder", "SettingsTabButtonPlaceholder",
                                          "AboutTabButtonPlaceholder"}));
    // Messages is a tab like the others in the tree, but it is opened from the footer's button and
    // so gets none here.
    EXPECT_EQ(Window()->findChild<QWidget*>("MessagesTabButton"), nullptr);
    EXPECT_EQ(calls_, QStringList("App.DetailedForm.Controls.TabHeader.Events.Created.Note()"));
    for (QString const id : {"OptionsTab", "SettingsTab", "AboutTab"})
    {
        EXPECT_EQ(TabButton(id)->parentWidget()->objectName(), id + "ButtonPlaceholder");
        EXPECT_EQ(TabButton(id)->height(), 54);
    }
    // The placeholders share the header's width.
    int width = 0;
    for (QString const id : {"OptionsTab", "SettingsTab", "AboutTab"})
        width += TabButton(id)->parentWidget()->width();
    // 695 does not divide by three, so the widths cannot all be equal; 232 + 232 + 231 would do.
    // The sum is checked so that no leftover pixel is lost.
    EXPECT_EQ(width, 695);
    EXPECT_TRUE(asserts_.GetReports().isEmpty()) << asserts_.GetReports().join("\n").toStdString();
}

// askedBefore is the tab requested while no window exists, with an empty string for no request;
// shown is the tab expected after the first build.
struct FirstTabRow
{
    char const* askedBefore;
    char const* shown;
};

class DetailedFirstTabTest : public DetailedTabHeaderTest, public testing::WithParamInterface<FirstTabRow>
{
};

TEST_P(DetailedFirstTabTest, TheFirstBuildShowsTheAskedTabWhenItCanElseTheFirstTab)
{
    AddStandardTabs();
    // The request comes before the form is built, so the unit has to remember it until
    // ShowWindow().
    if (*GetParam().askedBefore)
        Executable::Execute("App.DetailedForm.Actions.SwitchToTab", QString(GetParam().askedBefore));
    // Counted after the request, so a report made by the request itself is left out and the check
    // at the end covers just the showing.
    int const reports = asserts_.GetReports().size();
    ShowWindow();
    QString const shown = GetParam().shown;
    EXPECT_EQ(WindowProperty("CurrentTab").toString(), shown);
    QWidget* const tab = TabWidget(shown);
    EXPECT_EQ(tab->parentWidget(), Window()->ui.TabsPlaceholder);
    EXPECT_TRUE(tab->isVisible());
    EXPECT_EQ(tab->geometry(), QRect(0, 0, 1000, 481));
    // The current tab's button takes no clicks. Of the four buttons, three in the header and the
    // messages one, that leaves three live.
    EXPECT_FALSE(LiveButtons().contains(shown == "MessagesTab" ? "MessagesButton" : shown));
    EXPECT_EQ(LiveButtons().size(), 3);
    EXPECT_EQ(asserts_.GetReports().size(), reports) << asserts_.GetReports().join("\n").toStdString();
}

INSTANTIATE_TEST_SUITE_P(Asked, DetailedFirstTabTest,
                         testing::Values(FirstTabRow{"", "OptionsTab"}, FirstTabRow{"SettingsTab", "SettingsTab"},
                                         FirstTabRow{"MessagesTab", "MessagesTab"},
                                         // No unit provides this tab: without a fallback the window had none.
                                         FirstTabRow{"AccountTab", "OptionsTab"}),
                         [](testing::TestParamInfo<FirstTabRow> const& info) {
                             // A test name may not be empty, so the row without a request needs a
                             // word of its own.
                             return std::string(*info.param.askedBefore ? info.param.askedBefore : "Nothing");
                         });

TEST_F(DetailedTabHeaderTest, SwitchingToMessagesLeavesEveryHeaderButtonLive)
{
    AddStandardTabs();
    ShowWindow();
    QTest::mouseClick(Window()->ui.MessagesButton, Qt::LeftButton);
    EXPECT_EQ(WindowProperty("CurrentTab").toString(), "MessagesTab");
    // The header has no button for this tab, so none of its buttons may stay marked as current.
    // OptionsTab, which was open at the start, has to come back to life.
    EXPECT_EQ(LiveButtons(), QStringList({"OptionsTab", "SettingsTab", "AboutTab"}));
    EXPECT_TRUE(TabWidget("MessagesTab")->isVisible());
    EXPECT_FALSE(TabWidget("OptionsTab")->isVisible());
    QTest::mouseClick(TabButton("AboutTab"), Qt::LeftButton);
    EXPECT_EQ(WindowProperty("CurrentTab").toString(), "AboutTab");
    EXPECT_EQ(LiveButtons(), QStringList({"OptionsTab", "SettingsTab", "MessagesButton"}));
    EXPECT_FALSE(TabWidget("MessagesTab")->isVisible());
}

TEST_F(DetailedTabHeaderTest, ATabWithoutAHeaderButtonChangesNothingOnceTheWindowExists)
{
    AddStandardTabs();
    ShowWindow();
    // A tab other than the first is chosen so that a wrong fall back to the first tab would show
    // up as OptionsTab in the checks below.
    Executable::Execute("App.DetailedForm.Actions.SwitchToTab", QStringLiteral("SettingsTab"));
    for (QString const id : {"AccountTab", "NoSuchTab", ""})
        Executable::Execute("App.DetailedForm.Actions.SwitchToTab", id);
    EXPECT_EQ(WindowProperty("CurrentTab").toString(), "SettingsTab");
    EXPECT_EQ(LiveButtons(), QStringList({"OptionsTab", "AboutTab", "MessagesButton"}));
    EXPECT_TRUE(TabWidget("SettingsTab")->isVisible());
    EXPECT_TRUE(asserts_.GetReports().isEmpty()) << asserts_.GetReports().join("\n").toStdString();
    // A click from something that is no header button is reported and ignored.
    Detailed()->TabHeaderButton_Clicked(Window()->ui.MessagesButton);
    EXPECT_EQ(WindowProperty("CurrentTab").toString(), "SettingsTab");
    // The list was empty just before the click, so this one report belongs to it.
    ASSERT_EQ(asserts_.GetReports().size(), 1);
    EXPECT_TRUE(asserts_.GetReports()[0].contains("Expression: FALSE")) << asserts_.GetReports()[0].toStdString();
}

TEST_F(DetailedTabHeaderTest, BadgesKeptBeforeTheWindowShowWithItsHeaderAndFollowLaterCalls)
{
    AddStandardTabs();
    Executable::Execute("App.DetailedForm.Actions.ShowTabNotification", QStringLiteral("SettingsTab"));
    Executable::Execute("App.DetailedForm.Actions.SetTabNotificationText", QStringLiteral("SettingsTab"),
                        QStringLiteral("2 new"));
    // The records exist now: a tab that comes later gets no button.
    AddTab("LateTab", "Form_FeedbackButtonText");
    // The unread count goes to the status icon, not to this window.
    Executable::Execute("App.DetailedForm.Actions.SetTabNotificationText", QStringLiteral("MessagesTab"),
                        QStringLiteral("5"));
    Executable::Execute("App.DetailedForm.Actions.ShowTabNotification", QStringLiteral("MessagesTab"));
    ShowWindow();
    // Null, although the tab was added before ShowWindow(): the earlier notification calls had
    // already fixed the list of header records.
    EXPECT_EQ(TabButton("LateTab"), nullptr);
    ASSERT_NE(Badge("SettingsTab"), nullptr);
    EXPECT_TRUE(Badge("SettingsTab")->isVisible());
    EXPECT_EQ(Badge("SettingsTab")->toolTip(), "2 new");
    // A tab that was never notified keeps its badge hidden.
    EXPECT_FALSE(Badge("OptionsTab")->isVisible());
    // With the window open a new text must reach the existing badge at once, without another show
    // call.
    Executable::Execute("App.DetailedForm.Actions.SetTabNotificationText", QStringLiteral("SettingsTab"),
                        QStringLiteral("3 new"));
    EXPECT_EQ(Badge("SettingsTab")->toolTip(), "3 new");
    Executable::Execute("App.DetailedForm.Actions.HideTabNotification", QStringLiteral("SettingsTab"));
    EXPECT_FALSE(Badge("SettingsTab")->isVisible());
    // The same call was made above without a window. It is repeated with one, and neither may
    // raise a report although this tab has no badge.
    Executable::Execute("App.DetailedForm.Actions.ShowTabNotification", QStringLiteral("MessagesTab"));
    EXPECT_TRUE(asserts_.GetReports().isEmpty()) << asserts_.GetReports().join("\n").toStdString();
}

TEST_F(DetailedTabHeaderTest, IconsComeFromThePathThenFromTheDataElseFromTheTabId)
{
    QString const picture = qEnvironmentVariable("VELANTA_ROOT") + "/hover.png";
    ASSERT_TRUE(Zorv::Testing::WriteTestFile(picture, Png(QSize(6, 8))));
    // No path and no data are given, so the icon can come only from the tab's id.
    AddTab("OptionsTab", "");
    // The normal icon's path names a file that the test does not write, which forces the step to
    // the data. The hover picture does exist, with a size of its own.
    AddTab("PictureTab", "", {{"IconUrlNormal", qEnvironmentVariable("VELANTA_ROOT") + "/missing.png"},
                              {"IconDataNormal", QString::fromLatin1(Png(QSize(5, 7)).toBase64())},
                              {"IconUrlHover", picture}});
    AddTab("PlainTab", "");
    ShowWindow();
    // 5 by 7 is the size of the embedded data. 6 by 8 would mean that the hover picture had been
    // taken for the normal state.
    EXPECT_EQ(IconSize(TabButton("PictureTab")), QSize(5, 7));
    QPixmap const& optionsIcon = Zorv::Localization::VltResourceManager::GetInstance()->Options_Icon_Normal();
    EXPECT_EQ(IconSize(TabButton("OptionsTab")), optionsIcon.size());
    // Neither a path, nor data, nor an id with a built-in picture: the button stays without an
    // icon and nothing is invented for it.
    EXPECT_EQ(IconSize(TabButton("PlainTab")), QSize());
    EXPECT_TRUE(TabButton("PlainTab")->text().isEmpty());
}

} // namespace

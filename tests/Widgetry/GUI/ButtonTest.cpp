/*
 * Drives the button widgets with synthetic Qt events and direct setter calls, and reads the
 * outcome from state(), the clicked signal, the label's rich text and the widget sizes. The state
 * and colour tests reuse one button throughout, so each step starts from what the previous one
 * left behind. The layout tests compare against measured text widths instead of fixed numbers, so
 * they do not depend on the font.
 */
#include "Widgetry/GUI/Button.h"
#include "Widgetry/GUI/SmartButton.h"
#include "tests/support/AssertRecorder.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using Zorv::GUI::Button;
using Zorv::GUI::ButtonBase;
using Zorv::GUI::SmartButton;

namespace {

// Runs one button through a chain of steps and checks the state and the running click total after
// each. Rows cannot be reordered or dropped without recomputing the ones below.
TEST(ButtonBaseTest, StatesFollowThePointerAndTheEnabledFlag)
{
    ButtonBase button(nullptr);
    button.resize(40, 20);
    button.show();
    QSignalSpy clicks(&button, &ButtonBase::clicked);
    QEvent enter(QEvent::Enter);
    QEvent leave(QEvent::Leave);
    struct Step
    {
        char const* name;
        std::function<void()> act;
        ButtonBase::STATE state;
        // Total number of clicked signals since the start of the test, not those of this step
        // alone.
        int clicks;
    };
    // The button is 40 pixels wide, so the release at x = 60 counts as outside: the state goes to
    // Normal and the total stays at 1. The right press leaves Hover untouched. A click() call on
    // the disabled button still emits the signal, which takes the total from 1 to 2.
    Step const steps[] = {
        {"enter", [&] { QApplication::sendEvent(&button, &enter); }, ButtonBase::STATE_Hover, 0},
        {"leave", [&] { QApplication::sendEvent(&button, &leave); }, ButtonBase::STATE_Normal, 0},
        {"press", [&] { QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(5, 5)); }, ButtonBase::STATE_Pressed, 0},
        {"release inside", [&] { QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(6, 6)); },
         ButtonBase::STATE_Hover, 1},
        {"right press", [&] { QTest::mousePress(&button, Qt::RightButton, {}, QPoint(5, 5)); }, ButtonBase::STATE_Hover,
         1},
        {"press again", [&] { QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(5, 5)); },
         ButtonBase::STATE_Pressed, 1},
        {"release outside", [&] { QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(60, 6)); },
         ButtonBase::STATE_Normal, 1},
        {"disable", [&] { button.setEnabled(false); }, ButtonBase::STATE_Disabled, 1},
        {"enter while disabled", [&] { QApplication::sendEvent(&button, &enter); }, ButtonBase::STATE_Disabled, 1},
        {"click while disabled", [&] { button.click(); }, ButtonBase::STATE_Disabled, 2},
        {"enable", [&] { button.setEnabled(true); }, ButtonBase::STATE_Normal, 2},
        {"enter", [&] { QApplication::sendEvent(&button, &enter); }, ButtonBase::STATE_Hover, 2},
        {"hide", [&] { button.hide(); }, ButtonBase::STATE_Normal, 2},
    };
    for (Step const& step : steps)
    {
        step.act();
        EXPECT_EQ(button.state(), step.state) << step.name;
        EXPECT_EQ(clicks.count(), step.clicks) << step.name;
    }
}

TEST(ButtonTest, TheTextShowsInTheColourOfTheState)
{
    Button button(nullptr);
    button.resize(80, 24);
    button.show();
    QLabel* label = button.findChild<QLabel*>("TextLabel");
    ASSERT_EQ(label, button.textLabel());
    QColor const normal("#112233");
    QColor const hover("#445566");
    QColor const pressed("#778899");
    QColor const disabled("#aabbcc");
    QEvent enter(QEvent::Enter);

    struct Case
    {
        char const* name;
        // Has to stay a reference: the cases tell DEFAULT_COLOR itself from an equal copy of it,
        // and a member held by value would turn the second case into the third.
        QColor const& disabledArgument;
        char const* disabledColor;
    };
    // The temporary colour in the last row lives as long as this array, because it is bound to a
    // reference member in a braced aggregate.
    Case const cases[] = {
        {"own disabled colour", disabled, "#aabbcc"},
        {"DEFAULT_COLOR means the normal colour", Zorv::GUI::DEFAULT_COLOR, "#112233"},
        {"a copy of DEFAULT_COLOR is a colour", QColor(Zorv::GUI::DEFAULT_COLOR), "#000000"},
    };
    for (Case const& c : cases)
    {
        // The previous case ended disabled, and a disabled button ignores the enter event.
        // Enabling returns it to Normal, the state the first expectation needs.
        button.setEnabled(true);
        button.setText("Connect", normal, hover, pressed, c.disabledArgument);
        EXPECT_EQ(label->text(), "<FONT COLOR=#112233>Connect</FONT>") << c.name;
        QApplication::sendEvent(&button, &enter);
        EXPECT_EQ(label->text(), "<FONT COLOR=#445566>Connect</FONT>") << c.name;
        QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_EQ(label->text(), "<FONT COLOR=#778899>Connect</FONT>") << c.name;
        button.setEnabled(false);
        EXPECT_EQ(label->text(), QString("<FONT COLOR=%1>Connect</FONT>").arg(c.disabledColor)) << c.name;
    }

    button.setEnabled(true);
    int const shortWidth = button.minimumSizeHint().width();
    button.setText("Connect to the network", normal, hover, pressed);
    EXPECT_GT(button.minimumSizeHint().width(), shortWidth);
    // The shadow must not be installed as a graphics effect on the label.
    button.setTextShadow(QPointF(1, 1), 0x80000000u);
    EXPECT_EQ(label->graphicsEffect(), nullptr);
}

// The text lies inside the image's borders, after the icon where there is one,
// and the size hint counts the borders it keeps clear of.
TEST(ButtonTest, TheTextKeepsInsideTheImagesBorders)
{
    Button button(nullptr);
    button.setBorders(4, 6, 4, 4);
    button.setText("Messages", Qt::black, Qt::black, Qt::black);
    button.resize(120, 40);
    button.show();
    QLabel* label = button.textLabel();
    int const text = label->sizeHint().width();
    // 120 wide less the borders of 4 and 6 leaves 110, starting at x = 4. The label keeps the full
    // height of 40 despite the vertical borders.
    EXPECT_EQ(label->geometry(), QRect(4, 0, 110, 40));
    EXPECT_EQ(button.minimumSizeHint().width(), 4 + text + 6);

    QPixmap icon(20, 20);
    icon.fill(Qt::green);
    button.setIcon(icon, icon, icon, icon);
    button.setIconIndent(10);
    // The text now starts at 20 (icon) + 10 (indent) = 30, and the left border of 4 is not added
    // on top. The width is 120 - 30 - 6 = 84. No resize happens in between, so the setters
    // themselves must lay the label out again.
    EXPECT_EQ(label->geometry(), QRect(30, 0, 84, 40));
    EXPECT_EQ(button.minimumSizeHint().width(), 30 + text + 6);
}

// Title-bar buttons carry an icon and no text: they must not grow past it and
// cover their neighbours.
TEST(SmartButtonTest, AButtonWithoutATextIsAsLargeAsItsIcon)
{
    QPixmap icon(28, 28);
    icon.fill(Qt::gray);
    for (bool const left : {true, false})
    {
        QWidget titleBar;
        // Owned by titleBar, which deletes it at the end of the iteration.
        SmartButton& button = *new SmartButton(&titleBar);
        if (left)
            button.setLeftIcon(icon, icon, icon, icon);
        else
            button.setRightIcon(icon, icon, icon, icon);
        EXPECT_EQ(button.size(), QSize(28, 28)) << (left ? "left icon" : "right icon");
        button.setText("Settings");
        // Half the text's width is a deliberately loose bound: it proves that the button grew for
        // the text without fixing its padding.
        EXPECT_GT(button.width(), 28 + QFontMetrics(button.font()).horizontalAdvance("Settings") / 2);
        button.setText(QString());
        EXPECT_EQ(button.size(), QSize(28, 28));
    }
}

} // namespace

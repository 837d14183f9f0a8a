// The detailed window's layout: names, classes, parents, geometry and stacking.
#include "AgentSkin/Forms/VltDetailedMainForm.h"
#include "Widgetry/GUI/Button.h"
#include "Widgetry/GUI/Label.h"
#include "Widgetry/GUI/SmartButton.h"
#include "tests/AgentSkin/Forms/FormWidgetRows.h"

#include <QFrame>
#include <gtest/gtest.h>

using Zorv::GUI::DetailedMainWindow::VltDetailedMainForm;

namespace {

using Zorv::Testing::FormWidgetRow;
using Zorv::Testing::StackingOf;

// Holds the detailed form to a hand-written table of names, classes, parents and rectangles, then
// checks frames, style sheets and texts one by one. A second test compares the stacking of the
// window's direct children and of the Header's children. Most widgets sit inside Footer or Header,
// and their rectangles count from that parent's corner: Switch2g3gButton at y 1 in Header, itself
// at y 43, lies at y 44 in the window.
std::vector<FormWidgetRow> const DetailedWidgetRows = {
    {"CloseButton", "Zorv::GUI::SmartButton", "DetailedMainFormClass", QRect(967, 10, 28, 28)},
    {"CompactModeButton", "Zorv::GUI::SmartButton", "DetailedMainFormClass", QRect(936, 10, 28, 28)},
    {"TabsPlaceholder", "QWidget", "DetailedMainFormClass", QRect(4, 177, 1000, 481)},
    {"Footer", "QFrame", "DetailedMainFormClass", QRect(4, 658, 1000, 55)},
    {"Divider1", "QWidget", "Footer", QRect(169, 11, 2, 43)},
    {"Divider2", "QWidget", "Footer", QRect(332, 19, 2, 22)},
    {"MessagesButton", "Zorv::GUI::Button", "Footer", QRect(171, 0, 160, 55)},
    {"MessagesBarPlaceholder", "QWidget", "Footer", QRect(334, 2, 666, 53)},
    {"FeedbackButton", "Zorv::GUI::Button", "Footer", QRect(0, 0, 169, 55)},
    {"Header", "QFrame", "DetailedMainFormClass", QRect(4, 43, 1000, 134)},
    {"Switch2g3gButton", "Zorv::GUI::Button", "Header", QRect(965, 1, 35, 64)},
    {"WifiViewPlaceholder", "QWidget", "Header", QRect(697, 1, 303, 130)},
    {"filler_horiz", "QWidget", "Header", QRect(965, 65, 35, 1)},
    {"ViewPlaceholder", "QWidget", "Header", QRect(697, 1, 303, 130)},
    {"SwitchWifiButton", "Zorv::GUI::Button", "Header", QRect(965, 66, 35, 65)},
    {"TabsHeaderPlaceholder", "QWidget", "Header", QRect(0, 80, 695, 54)},
    {"UrlLabel", "Zorv::GUI::Label", "Header", QRect(18, 21, 181, 39)},
    {"Divider", "QWidget", "Header", QRect(695, 19, 2, 111)},
    {"TitleLabel", "Zorv::GUI::Label", "DetailedMainFormClass", QRect(19, 5, 503, 36)},
    {"TitleLabelBg", "Zorv::GUI::Label", "DetailedMainFormClass", QRect(19, 6, 503, 36)},
    {"MinimizeButton", "Zorv::GUI::SmartButton", "DetailedMainFormClass", QRect(905, 10, 28, 28)},
};

TEST(VltDetailedMainFormTest, TheWidgetsStandWhereTheLayoutPutsThem)
{
    VltDetailedMainForm form("App.DetailedForm");
    // The bands add up to the fixed height: Header starts at 43 and is 134 high, which gives 177
    // for TabsPlaceholder; its 481 lead to Footer at 658, whose 55 end at 713 and leave 4 of the
    // 717 below.
    Zorv::Testing::ExpectFixedForm(form, "DetailedMainFormClass", QSize(1008, 717), "DetailedMainForm");
    Ui_DetailedMainFormClass const& ui = form.ui;
    // The order repeats that of the table's rows, so both lists have to be changed together. The
    // same list also feeds the frame check further down.
    std::vector<QWidget*> const fields = {
        ui.CloseButton,     ui.CompactModeButton,     ui.TabsPlaceholder, ui.Footer,           ui.Divider1,
        ui.Divider2,        ui.MessagesButton,        ui.MessagesBarPlaceholder, ui.FeedbackButton, ui.Header,
        ui.Switch2g3gButton, ui.WifiViewPlaceholder,  ui.filler_horiz,    ui.ViewPlaceholder,  ui.SwitchWifiButton,
        ui.TabsHeaderPlaceholder, ui.UrlLabel,        ui.Divider,         ui.TitleLabel,       ui.TitleLabelBg,
        ui.MinimizeButton};
    Zorv::Testing::ExpectFormWidgets(fields, DetailedWidgetRows, ui.CloseButton);
    // Every frame but the close button is plain.
    for (QWidget* widget : fields)
    {
        // The cast gives null for plain QWidgets such as the placeholders and dividers, which have
        // no frame shape to check.
        if (auto* frame = qobject_cast<QFrame*>(widget); frame != nullptr && widget != ui.CloseButton)
        {
            EXPECT_EQ(frame->frameShape(), QFrame::NoFrame) << widget->objectName().toStdString();
        }
    }
    // A QFrame starts with a line width of 1, so 0 holds only if it is set explicitly.
    EXPECT_EQ(ui.MessagesButton->lineWidth(), 0);
    EXPECT_EQ(ui.UrlLabel->contextMenuPolicy(), Qt::NoContextMenu);
    EXPECT_EQ(ui.CloseButton->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(ui.CompactModeButton->font().weight(), 50);
    EXPECT_TRUE(ui.SwitchWifiButton->styleSheet().contains("font: bold 9px \"Tahoma\""));
    EXPECT_TRUE(ui.FeedbackButton->styleSheet().contains("font-size: 18px;"));
    EXPECT_TRUE(ui.TabsHeaderPlaceholder->styleSheet().contains("font-size: 20px;"));
    EXPECT_TRUE(ui.TitleLabel->styleSheet().contains("color: rgb(86,86, 86);"));
    EXPECT_EQ(ui.TitleLabel->text(), "Velanta Connection Manager");
    EXPECT_EQ(ui.UrlLabel->text(), "<a href=\"navigateOperatorCmd\"><img src=\":/Resources/Logo_RU.png\" /></a>");
}

TEST(VltDetailedMainFormTest, TheGreyTitleLiesAboveItsWhiteCopyAndTheSwitchButtonsOnTopOfTheHeader)
{
    VltDetailedMainForm form("App.DetailedForm");
    // TitleLabel and TitleLabelBg have the same size and x, but lie at y 5 and y 6. The copy
    // therefore shows as a one pixel edge under the title, and only while TitleLabel comes later
    // in this order.
    EXPECT_EQ(StackingOf(&form), QStringList({"TitleLabelBg", "CloseButton", "CompactModeButton", "TabsPlaceholder",
                                                 "Footer", "Header", "TitleLabel", "MinimizeButton"}));
    // The view placeholders span x 697 to 999 in the Header, and the switch buttons x 965 to 999,
    // so they overlap by 35 pixels. Were the buttons not last, a placeholder would cover them and
    // take their clicks. In the compact window the two do not overlap.
    EXPECT_EQ(StackingOf(form.ui.Header),
              QStringList({"WifiViewPlaceholder", "filler_horiz", "ViewPlaceholder", "TabsHeaderPlaceholder", "UrlLabel",
                           "Divider", "Switch2g3gButton", "SwitchWifiButton"}));
}

} // namespace

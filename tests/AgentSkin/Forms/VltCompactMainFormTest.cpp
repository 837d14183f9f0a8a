// The compact window's layout: names, classes, parents, geometry and stacking.
#include "AgentSkin/Forms/VltCompactMainForm.h"
#include "Widgetry/GUI/Button.h"
#include "Widgetry/GUI/Label.h"
#include "Widgetry/GUI/SmartButton.h"
#include "tests/AgentSkin/Forms/FormWidgetRows.h"

#include <QFrame>
#include <gtest/gtest.h>

using Zorv::GUI::CompactMainWindow::VltCompactMainForm;

namespace {

using Zorv::Testing::FormWidgetRow;

// Holds the compact form to a hand-written table in which each row gives a widget's object name,
// class, parent and rectangle. One test builds the form and passes its widgets with the table to
// shared helpers, then checks single properties the rows have no column for; the other checks how
// the siblings are stacked. Rectangles are relative to the parent, so SettingsButton at y 2 in
// Footer, itself at y 252, lies at y 254 in the window. The right-hand column closes without gaps:
// Switch2g3gButton covers y 44 to 147, filler_horiz 148, SwitchWifiButton 149 to 251, and Footer
// starts at 252.
std::vector<FormWidgetRow> const CompactWidgetRows = {
    {"ViewPlaceholder", "QWidget", "CompactMainFormClass", QRect(59, 104, 303, 130)},
    {"UrlLabel", "Zorv::GUI::Label", "CompactMainFormClass", QRect(24, 63, 152, 33)},
    {"WifiViewPlaceholder", "QWidget", "CompactMainFormClass", QRect(59, 104, 303, 130)},
    {"Switch2g3gButton", "Zorv::GUI::Button", "CompactMainFormClass", QRect(383, 44, 35, 104)},
    {"SwitchWifiButton", "Zorv::GUI::Button", "CompactMainFormClass", QRect(383, 149, 35, 103)},
    {"filler_horiz", "QWidget", "CompactMainFormClass", QRect(383, 148, 35, 1)},
    {"Footer", "QFrame", "CompactMainFormClass", QRect(4, 252, 415, 42)},
    {"FooterDivider", "QFrame", "Footer", QRect(210, 4, 2, 34)},
    {"SettingsButton", "Zorv::GUI::Button", "Footer", QRect(0, 2, 210, 40)},
    {"TamvoButton", "Zorv::GUI::Button", "Footer", QRect(212, 2, 203, 40)},
    {"TitleLabel", "Zorv::GUI::Label", "CompactMainFormClass", QRect(24, 10, 290, 36)},
    {"TitleLabelBg", "Zorv::GUI::Label", "CompactMainFormClass", QRect(24, 11, 290, 36)},
    {"CloseButton", "Zorv::GUI::SmartButton", "CompactMainFormClass", QRect(386, 10, 28, 28)},
    {"DetailedModeButton", "Zorv::GUI::SmartButton", "CompactMainFormClass", QRect(355, 10, 28, 28)},
    {"MinimizeButton", "Zorv::GUI::SmartButton", "CompactMainFormClass", QRect(324, 10, 28, 28)},
    {"ContentBackground", "QWidget", "CompactMainFormClass", QRect(4, 44, 415, 250)},
};

TEST(VltCompactMainFormTest, TheWidgetsStandWhereTheLayoutPutsThem)
{
    VltCompactMainForm form("App.CompactForm");
    Zorv::Testing::ExpectFixedForm(form, "CompactMainFormClass", QSize(423, 298), "CompactMainForm");
    // The widgets are listed in the same order as the table's rows; a widget added here needs its
    // row at the same place there.
    Zorv::Testing::ExpectFormWidgets(
        {form.ui.ViewPlaceholder, form.ui.UrlLabel, form.ui.WifiViewPlaceholder, form.ui.Switch2g3gButton,
         form.ui.SwitchWifiButton, form.ui.filler_horiz, form.ui.Footer, form.ui.FooterDivider, form.ui.SettingsButton,
         form.ui.TamvoButton, form.ui.TitleLabel, form.ui.TitleLabelBg, form.ui.CloseButton, form.ui.DetailedModeButton,
         form.ui.MinimizeButton, form.ui.ContentBackground},
        CompactWidgetRows, form.ui.CloseButton);
    EXPECT_EQ(form.ui.UrlLabel->contextMenuPolicy(), Qt::NoContextMenu);
    EXPECT_EQ(form.ui.CloseButton->focusPolicy(), Qt::NoFocus);
    // On Qt's weight scale from 0 to 99, 50 is QFont::Normal, so the button's own font is not
    // bold.
    EXPECT_EQ(form.ui.DetailedModeButton->font().weight(), 50);
    EXPECT_TRUE(form.ui.SwitchWifiButton->styleSheet().contains("font: bold 9px \"Tahoma\""));
    EXPECT_TRUE(form.ui.TamvoButton->styleSheet().contains("font-family: MetaBoldLFC;"));
    // This is the text the form itself brings; in the running skin the label is expected to read
    // "Velanta Internet".
    EXPECT_EQ(form.ui.TitleLabel->text(), "Velanta Connection Manager");
    EXPECT_EQ(form.ui.UrlLabel->text(),
              "<a href=\"navigateOperatorCmd\"><img src=\":/Resources/Logo_RU_small.png\" /></a>");
}

TEST(VltCompactMainFormTest, TheBackgroundIsBottomMostAndTheTitleButtonsTopMost)
{
    VltCompactMainForm form("App.CompactForm");
    // ContentBackground spans y 44 to 293 across the window and so overlaps the placeholders and
    // the footer; higher in the order it would cover them.
    EXPECT_EQ(Zorv::Testing::StackingOf(&form), QStringList({"ContentBackground", "WifiViewPlaceholder", "ViewPlaceholder", "UrlLabel",
                                     "Switch2g3gButton", "SwitchWifiButton", "filler_horiz", "Footer", "TitleLabelBg",
                                     "TitleLabel", "CloseButton", "DetailedModeButton", "MinimizeButton"}));
    // The form is not shown here, so isVisible() would be false for both; isHidden() tells only
    // whether a widget was hidden explicitly. Both placeholders share one rectangle, and the form
    // leaves the choice between them open.
    EXPECT_FALSE(form.ui.ViewPlaceholder->isHidden());
    EXPECT_FALSE(form.ui.WifiViewPlaceholder->isHidden());
}

} // namespace

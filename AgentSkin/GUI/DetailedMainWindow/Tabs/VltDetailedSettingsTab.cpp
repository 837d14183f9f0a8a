/*
 * Builds the settings form: a column of rows with captions, lists and check boxes, two password
 * buttons on top, and a description label that shares the column's area. Small helpers create each
 * kind of control at a fixed place inside its row, while a vertical layout places the rows
 * themselves. setupUi adds the rows from top to bottom, closes the column with a stretching
 * spacer, sets the stacking order and finally calls retranslateUi for the texts. The lists are
 * left empty, and they and the buttons get no text here.
 */
#include "AgentSkin/GUI/DetailedMainWindow/Tabs/VltDetailedSettingsTab.h"

#include "AgentSkin/GUI/DetailedMainWindow/Tabs/TabFormParts.h"
#include "Widgetry/GUI/Button.h"
#include "Widgetry/GUI/ElidingComboBox.h"
#include "Widgetry/GUI/Label.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QSpacerItem>
#include <QVBoxLayout>

using namespace Zorv::GUI::DetailedMainWindow::Tabs::TabFormParts;

namespace {

char const* const SettingsTitleStyle =
    "Zorv--GUI--Label\n{\n\tbackground:none;\n\tcolor:rgb(0,0,0);\n\tfont: 24px \"MetaNormalLFC\";\n}\n";
char const* const SettingsCaptionStyle =
    "Zorv--GUI--Label\n{\n\tbackground:none;\n\tfont: 18px \"MetaNormalLFC\";\n\tcolor:rgb(88, 88, 88);\n}\n";
// Set on the rows' common parent, so it cascades to the check boxes in them. Both indicator states
// need an image, since the sheet replaces the native drawing.
char const* const CheckBoxesStyle =
    "QCheckBox\n{\n\tfont: 18px \"MetaNormalLFC\";\n\tcolor:rgb(88, 88, 88);\n\tspacing: 10px;\n}\n"
    "QCheckBox::indicator\n{\n\twidth: 19px;\n\theight: 19px;\n}\n"
    "QCheckBox::indicator:checked\n{\n\timage: url(:/Resources/CheckBox_Checked.png);\n}\n"
    "QCheckBox::indicator:unchecked\n{\n\timage: url(:/Resources/CheckBox_Unchecked.png);\n}\n";
char const* const IconButtonStyle = "Zorv--GUI--Button\n{\n\tborder:none;\n}\n";
char const* const DescriptionStyle =
    "Zorv--GUI--Label\n{\n\tbackground:none;\n\tcolor:rgb(88, 88, 88);\n\tfont: 18px \"MetaNormalLFC\";\n}\n";

// The file name replaces %1 in the background image path. Any further %1 added to the sheet would
// be replaced by it as well.
QString ComboBoxStyle(char const* background)
{
    return QStringLiteral(
               "QComboBox\n{\n\tcolor:rgb(32,32,32);\n\tfont: 18px \"MetaNormalLFC\";\n"
               "\tbackground-image: url(:/Resources/%1);\n\tpadding:0px;\n\tpadding-left:10px;\n\tpadding-right:4px;\n"
               "\tmargin:0px;\n\tborder:none;\n}\n"
               "QComboBox::drop-down\n{\n\tsubcontrol-origin: padding;\n\tsubcontrol-position: top right;\n\twidth: "
               "33px;\n"
               "\tright: 2px;\n\tborder:none;\n\tpadding:0px;\n\tmargin:0px;\n}\n"
               "QComboBox::down-arrow\n{\n\timage: url(:/Resources/ComboBox_DropDown_Normal.png);\n}\n"
               "QComboBox::down-arrow:hover\n{\n\timage: url(:/Resources/ComboBox_DropDown_Hover.png);\n}\n"
               "QComboBox::down-arrow:pressed\n{\n\timage: url(:/Resources/ComboBox_DropDown_Pressed.png);\n}\n"
               "QComboBox QAbstractItemView\n{\n\tbackground:white;\n\tcolor:rgb(32,32,32);\n\tfont: 18px "
               "\"MetaNormalLFC\";\n"
               "\tborder: 1px solid gray;\n\tpadding:0px;\n\tmargin-top:0px;\n\tmargin-bottom:0px;\n}\n"
               "QComboBox QAbstractItemView::item\n{\n\theight: 33px;\n\tpadding:0px;\n}\n")
        .arg(QLatin1String(background));
}

// Where the rows' fields start: after the longest caption of both languages.
int const FieldColumn = 185;

// Sits at FieldColumn inside its row. The callers pair width 332 with the large background and 240
// with the small one, which leaves room for icon buttons.
QComboBox* MakeComboBox(QWidget* row, char const* name, int width, bool large)
{
    // A profile's name may be longer than the list: it is cut at its end, whole in the tooltip.
    auto* combo = Make<Zorv::GUI::ElidingComboBox>(row, QLatin1String(name), QRect(FieldColumn, 0, width, 37));
    // Takes focus by a click but is skipped by the Tab key.
    combo->setFocusPolicy(Qt::ClickFocus);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContentsOnFirstShow);
    // Pins the size, so the contents cannot widen the list over the buttons beside it, whatever
    // the adjust policy suggests.
    combo->setFixedSize(width, 37);
    combo->setStyleSheet(ComboBoxStyle(large ? "ComboBox_Bk_Normal.png" : "ComboBox_Bk_Small_Normal.png"));
    return combo;
}

// The callers' width of 180 ends 5 pixels before FieldColumn. The centred flag concerns the
// vertical direction only: the text stays at the left.
Zorv::GUI::Label* MakeCaption(QWidget* row, char const* name, int width, bool centred)
{
    auto* caption = Make<Zorv::GUI::Label>(row, QLatin1String(name), QRect(0, 0, width, 37));
    caption->setStyleSheet(QLatin1String(SettingsCaptionStyle));
    // Otherwise the label keeps its own default alignment and wrapping.
    if (centred)
    {
        caption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        caption->setWordWrap(false);
    }
    return caption;
}

// With a 240 pixel list ending at 185 + 240 = 425, a button at 434 leaves a gap of 9 and ends at
// 471; one at 480 leaves the same gap and ends at 517, flush with the 332 pixel lists.
Zorv::GUI::Button* MakeIconButton(QWidget* row, char const* name, int x)
{
    auto* button = Make<Zorv::GUI::Button>(row, QLatin1String(name), QRect(x, 0, 37, 37));
    button->setStyleSheet(QLatin1String(IconButtonStyle));
    SetPlainFrame(button);
    return button;
}

// The row has no layout of its own, so its children do not contribute to its size. The minimum
// height of 37 is what reserves room for them in the vertical layout; without it the row could
// collapse.
QWidget* MakeSettingsRow(QVBoxLayout* layout, QWidget* parent, char const* name, bool fixedHeight)
{
    auto* row = new QWidget(parent);
    row->setObjectName(QLatin1String(name));
    if (fixedHeight)
    {
        row->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        row->setMinimumSize(392, 37);
    }
    else
    {
        row->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        row->setMinimumHeight(37);
    }
    layout->addWidget(row);
    return row;
}

// Starts in the same column as the lists, so the check boxes line up under them. No focus policy
// means the keyboard cannot reach the box.
QCheckBox* MakeCheckBox(QWidget* row, char const* name, int width)
{
    auto* box = Make<QCheckBox>(row, QLatin1String(name), QRect(FieldColumn, 0, width, 37));
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}

} // namespace

void Ui_VltDetailedSettingsTabClass::setupUi(QFrame* tab)
{
    if (tab->objectName().isEmpty())
        tab->setObjectName(QStringLiteral("VltDetailedSettingsTabClass"));
    // Taller than the 481 pixels used by the other tabs built this way.
    tab->resize(1000, 570);
    TitleLabel = Make<Zorv::GUI::Label>(tab, QStringLiteral("TitleLabel"), QRect(27, 89, 473, 29));
    TitleLabel->setStyleSheet(QLatin1String(SettingsTitleStyle));
    TitleLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    LeftPlaceholder = Make<QWidget>(tab, QStringLiteral("LeftPlaceholder"), QRect(28, 132, 700, 331));
    LeftPlaceholder->setStyleSheet(QLatin1String(CheckBoxesStyle));
    // Constructing the layout with the placeholder installs it there. Since the rows are laid out
    // rather than placed by hand, hiding one lets those below it move up.
    verticalLayout = new QVBoxLayout(LeftPlaceholder);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(32);
    verticalLayout->setContentsMargins(0, 0, 0, 0);

    LanguagePlaceholder = MakeSettingsRow(verticalLayout, LeftPlaceholder, "LanguagePlaceholder", true);
    LanguageLabel = MakeCaption(LanguagePlaceholder, "LanguageLabel", 180, false);
    LanguageComboBox = MakeComboBox(LanguagePlaceholder, "LanguageComboBox", 332, true);
    ProfilePlaceholder = MakeSettingsRow(verticalLayout, LeftPlaceholder, "ProfilePlaceholder", true);
    ProfileLabel = MakeCaption(ProfilePlaceholder, "ProfileLabel", 180, true);
    DeleteButton = MakeIconButton(ProfilePlaceholder, "DeleteButton", 480);
    EditButton = MakeIconButton(ProfilePlaceholder, "EditButton", 434);
    ProfileComboBox = MakeComboBox(ProfilePlaceholder, "ProfileComboBox", 240, false);
    ConnectionModePlaceholder = MakeSettingsRow(verticalLayout, LeftPlaceholder, "ConnectionModePlaceholder", true);
    ConnectionModeLabel = MakeCaption(ConnectionModePlaceholder, "ConnectionModeLabel", 180, false);
    ConnectionModeComboBox = MakeComboBox(ConnectionModePlaceholder, "ConnectionModeComboBox", 332, true);
    NetworkSelectionModePlaceholder =
        MakeSettingsRow(verticalLayout, LeftPlaceholder, "NetworkSelectionModePlaceholder", true);
    NetworkSelectionModeLabel = MakeCaption(NetworkSelectionModePlaceholder, "NetworkSelectionModeLabel", 180, true);
    NetworkSelectionModeEditButton =
        MakeIconButton(NetworkSelectionModePlaceholder, "NetworkSelectionModeEditButton", 434);
    NetworkSelectionModeComboBox =
        MakeComboBox(NetworkSelectionModePlaceholder, "NetworkSelectionModeComboBox", 240, false);
    AutoConnectPlaceholder = MakeSettingsRow(verticalLayout, LeftPlaceholder, "AutoConnectPlaceholder", false);
    AutoConnectCheckBox = MakeCheckBox(AutoConnectPlaceholder, "AutoConnectCheckBox", 343);
    PreferWifiPlaceholder = MakeSettingsRow(verticalLayout, LeftPlaceholder, "PreferWifiPlaceholder", false);
    PreferWifiCheckBox = MakeCheckBox(PreferWifiPlaceholder, "PreferWifiCheckBox", 440);
    // Takes up spare height at the bottom, so the rows stay together at the top instead of
    // spreading.
    verticalSpacer = new QSpacerItem(20, 121, QSizePolicy::Minimum, QSizePolicy::Expanding);
    verticalLayout->addItem(verticalSpacer);

    EnableDisablePasswordButton =
        MakeTextButton(tab, QStringLiteral("EnableDisablePasswordButton"), QRect(28, 25, 195, 37));
    ChangePasswordButton = MakeTextButton(tab, QStringLiteral("ChangePasswordButton"), QRect(235, 25, 175, 37));
    // Overlaps the settings column: this label covers y 140 to 202, and the column starts at 132.
    DescriptionLabel = Make<Zorv::GUI::Label>(tab, QStringLiteral("DescriptionLabel"), QRect(27, 140, 946, 62));
    SetPreferredPolicy(DescriptionLabel);
    DescriptionLabel->setFont(SkinNormalFont());
    // Where the style sheet and setFont name the same font property, the style sheet wins.
    DescriptionLabel->setStyleSheet(QLatin1String(DescriptionStyle));
    // Text that looks like rich text is rendered as such, so markup in a description takes effect.
    DescriptionLabel->setTextFormat(Qt::AutoText);
    DescriptionLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // Each raise puts its widget on top of the earlier ones. The description ends up lowest, under
    // the settings column it overlaps, so the column's controls receive the clicks there.
    DescriptionLabel->raise();
    TitleLabel->raise();
    LeftPlaceholder->raise();
    EnableDisablePasswordButton->raise();
    ChangePasswordButton->raise();
    // Needs all labels and check boxes to exist, so it stays after their creation.
    retranslateUi(tab);
    QMetaObject::connectSlotsByName(tab);
}

// Writes the description label too, so a later call replaces the description shown at that time
// with the sample text.
void Ui_VltDetailedSettingsTabClass::retranslateUi(QFrame* tab)
{
    // Some source strings are Russian and some English. Each is the lookup key in this context,
    // and it is shown as it stands when no translation is found.
    auto tr = [](char const* text) { return QCoreApplication::translate("VltDetailedSettingsTabClass", text); };
    tab->setWindowTitle(tr("VltDetailedSettingsTabClass"));
    TitleLabel->setText(tr("Настройки"));
    LanguageLabel->setText(tr("Language:"));
    ProfileLabel->setText(tr("Network profile:"));
    ConnectionModeLabel->setText(tr("Connection mode:"));
    NetworkSelectionModeLabel->setText(tr("Network selection:"));
    AutoConnectCheckBox->setText(tr("Автоподключение"));
    PreferWifiCheckBox->setText(tr("При подключении Wi-fi отключать модем"));
    DescriptionLabel->setText(tr("Description"));
}

namespace Zorv {
namespace GUI {
namespace DetailedMainWindow {
namespace Tabs {

// The argument is dropped and DesignerTab is default-constructed.
VltDetailedSettingsTab::VltDetailedSettingsTab(QWidget*) {}

} // namespace Tabs
} // namespace DetailedMainWindow
} // namespace GUI
} // namespace Zorv

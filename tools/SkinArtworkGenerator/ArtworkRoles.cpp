/*
 * Turns a skin file's name into the role that decides how it is painted. An ordered table pairs
 * name patterns with roles, and the lookup walks it from the top and stops at the first fit.
 * Nothing is kept between calls, so the result depends on the name alone.
 */
#include "tools/SkinArtworkGenerator/ArtworkRoles.h"

#include <QRegularExpression>

namespace Zorv {
namespace Tools {

namespace {

struct RoleRow
{
    char const* pattern; // matched against the whole file name; the first row that matches wins
    Role role;
};

// Order matters where patterns overlap: MessageTab_Divider.png fits both the divider row and the
// last row, and gets Role::Divider because that row comes first. A broad new pattern belongs below
// the narrower ones it would swallow.
RoleRow const RoleTable[] = {
    {"Tray_overlay\\d?\\.ico", Role::TrayBadge},
    {"Connection(Icon)?\\d\\.ico", Role::TraySignal},
    {"(Connecting|Scanning)Icon\\d\\.ico", Role::TrayPhase},
    {"ApplicationIcon\\..*\\.ico", Role::AppIcon},
    {"\\w+Icon\\.ico", Role::TrayState},
    {"CommonWindow_BlankBackground\\.png", Role::WindowFrame},
    {"(ContentBackground|DefaultInternetTabContent|Header_Background)\\.png", Role::Panel},
    {"CompactFooter-bg\\.png", Role::FooterBar},
    {"Dot_filler\\.png", Role::DotLeader},
    {"\\w*(Divider|Devider)\\w*\\.png", Role::Divider},
    {"(Form_)?(Close|Minimize|CompactMode|DetailedMode)Button_(Normal|Hover|Pressed)\\.png", Role::TitleButton},
    {"(Form_TabButton|OptionsTab_\\w+Button)_(Normal|Hover|Pressed)\\.png", Role::Tab},
    {"Form_GreenButton_(Normal|Hover|Pressed)\\.png", Role::PrimaryButton},
    {"(Form_GrayButton(Big)?|Form_MessagesButton)_(Normal|Hover|Pressed|Disabled)\\.png", Role::Button},
    {"(EditButton|DeleteButton|ComboBox_DropDown)_(Normal|Hover|Pressed|Disabled)\\.png", Role::GlyphButton},
    {"(LineEdit_Bk(_Disabled)?|ComboBox_Bk(_Small)?_Normal|PINEdit_Background|Message_Bk|Ussd_Command_Bk)\\.png",
     Role::Field},
    {"CheckBox_(Checked|Unchecked)\\.png", Role::CheckBox},
    {"(Compact_)?SwitchButton(2g3g|Wifi)_(Normal|Pressed)\\.png", Role::Switch},
    {"(\\w+_Icon|CompactFooter\\w+Icon)_(Normal|Hover|Pressed)\\.png", Role::Pictogram},
    {"(Form_BalanceIcon|Button_NotificationIcon)\\.png", Role::Pictogram},
    {"Connection(Large)?\\d\\.png", Role::SignalBars},
    {"Wifi_Connection(Large)?\\d\\.png", Role::WifiSignal},
    {"ConnectionLargeFail\\.png", Role::SignalFail},
    {"ConnectionMode(Roaming)?_(2g|3g|4g|None)\\.png", Role::ConnectionMode},
    {"Form_(ProgressAnimation(Small)?|ScanningAnimation)\\d\\.png", Role::Progress},
    {"ProgressChunk\\.png", Role::ProgressChunk},
    {"(ErrorIcon|WarningIcon|ReadyIcon|Roaming)\\.png", Role::StatusIcon},
    {"ErrorTooltip\\.png", Role::Tooltip},
    {"Logo_(EN|RU)(_small)?\\.png", Role::Logo},
    {"(Modem|SIMcard)\\.png", Role::Device},
    {"MessageTab_\\w+\\.png", Role::MessageStatus},
};

} // namespace

Role RoleOf(QString const& file)
{
    for (RoleRow const& row : RoleTable)
    {
        // Anchoring makes the pattern cover the whole name. Without it Wifi_Connection3.png would
        // match the signal-bars row, which stands before the Wi-Fi one. Matching is
        // case-sensitive, and a folder in front, as in skin/Modem.png, leaves the name without a
        // match.
        if (QRegularExpression(QRegularExpression::anchoredPattern(row.pattern)).match(file).hasMatch())
            return row.role;
    }
    return Role::None;
}

} // namespace Tools
} // namespace Zorv

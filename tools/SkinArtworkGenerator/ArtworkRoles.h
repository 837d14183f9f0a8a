#pragma once

#include <QString>

namespace Zorv {
namespace Tools {

// What a picture of the skin is for; it decides how the picture is painted.
enum class Role
{
    None,
    TrayBadge,     // status-bar overlay, numbered or plain
    TraySignal,    // status-bar signal level
    TrayPhase,     // status-bar animation phase
    TrayState,     // status-bar state with its glyph
    AppIcon,
    WindowFrame,   // title bar over a white body, stretched by nine-slice
    Panel,         // plain white surface, tiled or stretched; texts sit on it
    FooterBar,     // light-grey bar under the window's content, tiled across
    DotLeader,     // a dot between a label and its value, tiled across
    Divider,
    TitleButton,   // close, minimise, compact and detailed switches
    Tab,
    Button,
    PrimaryButton,
    GlyphButton,   // edit, delete, drop-down: a button with its meaning drawn
    Field,         // line edits and combo boxes
    CheckBox,
    Switch,        // the right edge's 3G and Wi-Fi switches
    Pictogram,     // small icons beside texts
    SignalBars,
    WifiSignal,
    SignalFail,
    ConnectionMode,
    Progress,      // animation phases
    ProgressChunk,
    StatusIcon,    // error, warning, ready, roaming
    Tooltip,
    Logo,
    Device,        // the modem and SIM card pictures
    MessageStatus, // the messages table's status strips: an envelope and the status's mark
};

// The role of a file of the skin's tree by its name, or Role::None.
Role RoleOf(QString const& file);

} // namespace Tools
} // namespace Zorv

#pragma once

#include <QColor>

namespace Zorv {
namespace Tools {

// The skin's one palette: the operator's olive as the accent, white and
// light-grey surfaces, dark text and marks. Every picture takes its colours
// from here.
struct ArtworkPalette
{
    QColor accent;      // the operator's own colour
    QColor accentDark;  // borders and pressed looks of accent parts
    QColor accentLight; // tinted surfaces (the primary button, a checked switch's rim)
    QColor surface;     // window bodies, panels, fields
    QColor surfaceGrey; // bars, tabs, buttons
    QColor surfaceDeep; // the lower end of a bar's gradient
    QColor line;        // borders, dividers, empty signal bars
    QColor mark;        // glyphs drawn on light surfaces
    QColor disabled;    // greyed looks
    QColor alert;       // failures and the tray badge
    QColor warning;
};

ArtworkPalette const Palette = {
    QColor(0x5E, 0x9A, 0x36), QColor(0x46, 0x74, 0x28), QColor(0xE4, 0xEF, 0xDB), QColor(0xFF, 0xFF, 0xFF),
    QColor(0xF3, 0xF3, 0xF3), QColor(0xE2, 0xE2, 0xE2), QColor(0xC4, 0xC4, 0xC4), QColor(0x3A, 0x3A, 0x3A),
    QColor(0xEC, 0xEC, 0xEC), QColor(0xD0, 0x30, 0x30), QColor(0xE8, 0xA3, 0x17)};

} // namespace Tools
} // namespace Zorv

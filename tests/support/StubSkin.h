#pragma once

#include <QRgb>
#include <QStringList>

namespace Zorv {
namespace Testing {

// The two stub skins in the common library directory.
char const* const StubSkinFileName = "libVelantaStubSkin.so";
char const* const StubSkinFiveExportsFileName = "libVelantaStubSkinFiveExports.so";

// What the stub's resource manager gives besides empty values.
QRgb const StubSkinFormColorActive = 0xFF00ADEF;
QRgb const StubSkinFormColorInactive = 0xFF52BCEA;
char const* const StubSkinStyleSheet = "QWidget { font-size: 12px; }";
char const* const StubSkinFontFamily = "DejaVu Sans";

// The stub's exported "StubSkinJournal": every entry-point call, as "Name(arguments)".
using StubSkinJournalFunction = QStringList const* (*)();

} // namespace Testing
} // namespace Zorv

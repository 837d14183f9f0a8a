#pragma once

#include <QImage>
#include <QString>

namespace Zorv {
namespace Tools {

// Draws a recognisable placeholder for a file of the skin's tree at the given
// size, with no text: the file name decides the look. Button states lighten,
// darken or grey the family's colour; a trailing digit is a signal level, an
// animation phase or, for the status-bar overlays, a badge; state icons carry
// a glyph of their state.
QImage PaintArtwork(QString const& file, int width, int height);

} // namespace Tools
} // namespace Zorv

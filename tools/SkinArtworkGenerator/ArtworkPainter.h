#pragma once

#include <QImage>
#include <QString>

namespace Zorv {
namespace Tools {

// Draws a file of the skin's tree at the given size for its role (see
// ArtworkRoles.h), in the one palette, with no text. Button looks lighten,
// darken or grey Normal; a trailing digit is a signal level, an animation
// phase or, for the status-bar overlays, a badge's number.
QImage PaintArtwork(QString const& file, int width, int height);

} // namespace Tools
} // namespace Zorv

#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>

namespace Zorv {
namespace Tools {

// A Windows icon file holding the images, square and at most 256 px, each as
// a 32-bit bitmap with its alpha and an empty mask.
QByteArray IcoFile(QList<QImage> const& images);

} // namespace Tools
} // namespace Zorv

#pragma once

#include <QList>
#include <QString>

namespace Zorv {
namespace Tools {

struct Artwork
{
    QString file;
    // Zero for ".ico" files, whose sizes follow from their kind.
    int width;
    int height;
};

// Every picture and icon file of the skin's resource tree, once each, from
// the operator's resource catalogues. Empty, with the reason in error, when
// two rows give one file different sizes.
QList<Artwork> SkinArtworkList(QString* error);

} // namespace Tools
} // namespace Zorv

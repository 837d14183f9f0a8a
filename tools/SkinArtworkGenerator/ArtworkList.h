#pragma once

#include <QList>
#include <QString>
#include <QStringList>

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
// The same for the messages skin's own pictures, from its catalogue.
QList<Artwork> MessagesSkinArtworkList(QString* error);

// The files the generic catalogue names. The operator's catalogues override
// the ones the skin ships, so they are not drawn, but each still needs a role.
QStringList GenericArtworkFiles();

} // namespace Tools
} // namespace Zorv

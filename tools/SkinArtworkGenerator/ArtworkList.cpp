/*
 * Turns the rows of the resource catalogues into lists of files by defining the row macros and
 * then including the catalogue, so that each row becomes a statement in the function around it.
 * For the two skins the rows fill a map from file to size through Add, and ListOf makes the list
 * or the error from it. The generic catalogue yields bare names only.
 */
#include "tools/SkinArtworkGenerator/ArtworkList.h"

#include <QMap>
#include <QPair>

namespace Zorv {
namespace Tools {

namespace {

using Sizes = QMap<QString, QPair<int, int>>;

// A file named twice with one size is fine; 10 by 10 in one row and 10 by 12 in another makes it a
// conflict.
void Add(Sizes& sizes, QStringList& conflicts, char const* file, int width, int height)
{
    auto const size = qMakePair(width, height);
    auto const found = sizes.constFind(file);
    if (found != sizes.constEnd() && found.value() != size)
        conflicts << file;
    sizes.insert(file, size);
}

QList<Artwork> ListOf(Sizes const& sizes, QStringList const& conflicts, QString* error)
{
    // Sets *error only for a conflict and leaves it alone otherwise, so callers need to clear it
    // beforehand if they test it.
    QList<Artwork> list;
    if (!conflicts.isEmpty())
    {
        *error = "files with two sizes: " + conflicts.join(", ");
        return list;
    }
    // QMap runs in key order, so the list is sorted by file name however the rows are arranged.
    for (auto it = sizes.constBegin(); it != sizes.constEnd(); ++it)
        list << Artwork{it.key(), it.value().first, it.value().second};
    return list;
}

} // namespace

QList<Artwork> SkinArtworkList(QString* error)
{
    Sizes sizes;
    QStringList conflicts;
#define RESOURCE_PICTURE(name, file, width, height) Add(sizes, conflicts, file, width, height);
// Icon rows carry no size, so the file is entered as 0 by 0.
#define RESOURCE_ICON(name, file) Add(sizes, conflicts, file, 0, 0);
#define RESOURCE_ARTWORK(file, width, height) Add(sizes, conflicts, file, width, height);
#include "AgentSkin/Localization/OperatorResourceOverrides.inc"
// The second catalogue fills the same map, so a file that both name must have one size in both.
#define RESOURCE_PICTURE(name, file, width, height) Add(sizes, conflicts, file, width, height);
#define RESOURCE_ICON(name, file) Add(sizes, conflicts, file, 0, 0);
#define RESOURCE_ARTWORK(file, width, height) Add(sizes, conflicts, file, width, height);
#include "AgentSkin/Localization/OperatorResourceCatalogue.inc"
    return ListOf(sizes, conflicts, error);
}

QList<Artwork> MessagesSkinArtworkList(QString* error)
{
    Sizes sizes;
    QStringList conflicts;
#define RESOURCE_PICTURE(name, file, width, height) Add(sizes, conflicts, file, width, height);
#define RESOURCE_ARTWORK(file, width, height) Add(sizes, conflicts, file, width, height);
#include "Plugins/Messages/MessagesSkin/Localization/MessagesResourceCatalogue.inc"
    return ListOf(sizes, conflicts, error);
}

QStringList GenericArtworkFiles()
{
    QStringList files;
#define RESOURCE_PICTURE(name, file, width, height) files << file;
#define RESOURCE_ICON(name, file) files << file;
#include "AgentFrame/Localization/GenericResourceCatalogue.inc"
    // Several names may share one file; the first mention keeps its place.
    files.removeDuplicates();
    return files;
}

} // namespace Tools
} // namespace Zorv

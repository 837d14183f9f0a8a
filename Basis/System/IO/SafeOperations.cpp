/*
 * Deletes or replaces a file or directory by renaming, with the kind's callbacks supplying the
 * existence test and the deletion. Both public functions share one helper that moves an entry to a
 * generated temporary path and throws when it cannot. Replacement runs in a fixed order:
 * destination aside, source in, backup deleted.
 */
#include "Basis/System/IO/SafeOperations.h"

#include "Basis/System/IO/FileSystemCalls.h"
#include "Basis/System/IO/IOException.h"
#include "Basis/System/IO/Path.h"

namespace Zorv {
namespace System {
namespace IO {

namespace {

QString RenameMessage(QString const& from, QString const& to)
{
    return "Cannot rename \"" + from + "\" to \"" + to + "\"";
}

QString MoveToTemporaryPath(QString const& path, QString const& temporaryDirectory, SafeEntryKind const& kind)
{
    QString const temporaryPath = Path::GenerateTempPath(path, temporaryDirectory);
    if (temporaryPath.isEmpty())
        throw IOException(kind.noTemporaryMessage);
    if (!RenameWithoutReplacing(path, temporaryPath))
        throw IOException(RenameMessage(path, temporaryPath));
    return temporaryPath;
}

} // namespace

void SafeDeleteEntry(QString const& path, QString const& temporaryDirectory, SafeEntryKind const& kind)
{
    // A missing entry counts as already deleted.
    if (!kind.Exists(path))
        return;
    try
    {
        kind.Delete(path);
        return;
    }
    catch (IOException const&)
    {
        // What could not be deleted is moved out of the way below.
    }
    // The caller sees an exception only if this move fails too.
    MoveToTemporaryPath(path, temporaryDirectory, kind);
}

void SafeReplaceEntry(QString const& source, QString const& destination, QString const& temporaryDirectory,
                      SafeEntryKind const& kind)
{
    // Stays empty when there was no destination, so the later steps have nothing to restore or
    // delete.
    QString backup;
    if (kind.Exists(destination))
        backup = MoveToTemporaryPath(destination, temporaryDirectory, kind);

    if (!RenameWithoutReplacing(source, destination))
    {
        QString message = RenameMessage(source, destination);
        // The rename back runs inside this condition; the message grows only when it fails as
        // well.
        if (!backup.isEmpty() && kind.Exists(backup) && !RenameWithoutReplacing(backup, destination))
            message += " and restore \"" + backup + "\" to \"" + destination + "\"";
        throw IOException(message);
    }

    // The source is already in place, so a failed deletion here does not fail the replacement.
    if (!backup.isEmpty() && kind.Exists(backup))
    {
        try
        {
            kind.Delete(backup);
        }
        catch (IOException const&)
        {
            // The backup stays in the temporary place.
        }
    }
}

} // namespace IO
} // namespace System
} // namespace Zorv

#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace Zorv {
namespace System {
namespace IO {

// Whole-file reads and writes, permissions, copies, deletes and backup
// rotation. Failures throw IOException.
class File
{
public:
    // Files of 2 GiB or more are refused.
    static QByteArray ReadAllBytes(QString const& path);
    static QString ReadAllText(QString const& path);

    // Replaces the file atomically: the bytes go to a temporary file in the
    // same folder, which is flushed and renamed over the path. With
    // openPermissions the file gets open permissions (SetEmptyAcl).
    static void WriteAllBytes(QString const& path, QByteArray const& bytes, bool openPermissions);
    static void WriteAllBytes(QString const& path, char const* data, int32_t count, bool openPermissions);
    static void WriteAllText(QString const& path, QString const& text, bool openPermissions);
    // The same atomic replacement for secrets: the new file is 0600 from its
    // creation on, whatever mode the old one had.
    static void WriteAllSecretBytes(QString const& path, QByteArray const& bytes);
    // Creates a 0600 file with the bytes in one step; false, leaving the
    // entry alone, when something already exists at the path.
    static bool CreateSecretFile(QString const& path, QByteArray const& bytes);
    static void AppendAllText(QString const& path, QString const& text, bool openPermissions);

    static int64_t GetLength(QString const& path);

    // Copies content, mode, owner (when permitted) and time stamps.
    static void Copy(QString const& source, QString const& destination, bool overwrite);
    // Removes a file or a symbolic link; the flag has no effect.
    static void Delete(QString const& path, bool flag);
    static void SafeDelete(QString const& path, QString const& temporaryDirectory);
    static void SafeReplace(QString const& source, QString const& destination, QString const& temporaryDirectory);

    // Shifts numbered backups (pattern with "XXXXXX", or the number appended)
    // up by one and drops the highest, so that number 1 is free.
    static void RotateBackupFiles(QString const& pattern, uint8_t count);

    // Open permissions: 01777 for directories, 0777 for executables, 0666
    // otherwise. Symbolic links are left alone; failures are ignored.
    static void SetEmptyAcl(QString const& path);
    static void SetReadOnly(QString const& path);
    static void SetHidden(QString const& /*path*/) {}

    // A regular file with an execute bit that is an ELF program (not a shared
    // library) or a script starting with "#!".
    static bool IsExecutable(QString const& path);
};

} // namespace IO
} // namespace System
} // namespace Zorv

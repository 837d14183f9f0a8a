#pragma once

#include <QMap>
#include <QString>
#include <sys/stat.h>
#include <functional>

namespace Zorv {
namespace System {

// One settings file of a domain and scope. A read goes to the disk whenever the
// file changed (SettingsFileCache), so other processes' writes are seen; every
// change is a whole new file renamed over the old one under an flock on
// "<file>.lock", so no reader sees half a file and no writer loses another's change.
class SettingsFile
{
public:
    // Who may read the stored file: everyone (0644), or its owner alone (0600)
    // for a domain that holds personal data.
    enum class Access
    {
        Shared,
        OwnerOnly,
    };

    // Far above any real settings file; a bigger one is not ours.
    static constexpr qint64 MAXIMUM_SIZE = 4 * 1024 * 1024;

    // A file allowed past MAXIMUM_SIZE holds one large value that is read
    // rarely: its values are read from the disk each time, not kept in memory.
    explicit SettingsFile(QString const& path, Access access = Access::Shared, qint64 maximumSize = MAXIMUM_SIZE)
        : path_(path), access_(access), maximumSize_(maximumSize)
    {
    }

    // The stored texts by key; empty when the file is missing or unreadable. An
    // unreadable file is kept aside (IO::KeptAside) and reported.
    QMap<QString, QString> Read() const;

    // Applies the change (which returns whether it changed anything) to the
    // current content and stores the result. False when it could not be stored:
    // a change that would make the file larger than its reader takes is
    // refused (logged once for the keys it changed) and the file stays as it was.
    bool Update(std::function<bool(QMap<QString, QString>&)> const& change) const;

    // How long a write waits for another process's lock before it gives up.
    static int GetLockTimeLimit();
    static void SetLockTimeLimit(int milliseconds);

private:
    enum class Content
    {
        Missing,
        Valid,
        Damaged,
        Unreadable
    };
    Content Load(QMap<QString, QString>& values) const;
    // A root-owned file of an owner-only domain open to others becomes 0600, through its descriptor.
    void NarrowSecretFile(int fd, struct stat const& status) const;
    bool SetAside() const;
    bool Store(QByteArray const& content) const;
    void ReportTooLarge(QMap<QString, QString> const& before, QMap<QString, QString> const& after, qint64 size) const;

    QString path_;
    Access access_;
    qint64 maximumSize_;
};

} // namespace System
} // namespace Zorv

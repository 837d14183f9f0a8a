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

    explicit SettingsFile(QString const& path, Access access = Access::Shared) : path_(path), access_(access) {}

    // The stored texts by key; empty when the file is missing or unreadable. An
    // unreadable file is kept aside as "<file>.bad" and reported.
    QMap<QString, QString> Read() const;

    // Applies the change (which returns whether it changed anything) to the
    // current content and stores the result. False when it could not be stored.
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
    void SetAside() const;
    bool Store(QMap<QString, QString> const& values) const;

    QString path_;
    Access access_;
};

} // namespace System
} // namespace Zorv

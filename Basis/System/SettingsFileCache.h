#pragma once

#include <QHash>
#include <QMap>
#include <QString>
#include <mutex>
#include <sys/stat.h>

namespace Zorv {
namespace System {

// The values last read from each settings file, with the identity of the file
// they came from. Writers rename a new file over the old one, so an unchanged
// identity (inode, size, modification time) means unchanged values, and a reader
// polling a setting every second needs no read and no parse.
class SettingsFileCache
{
public:
    static SettingsFileCache& GetInstance();

    // The kept values when the file at path still has the identity they were read from.
    bool Find(QString const& path, struct stat const& status, QMap<QString, QString>& values) const;
    void Keep(QString const& path, struct stat const& status, QMap<QString, QString> const& values);
    void Drop(QString const& path);

private:
    struct Identity
    {
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        timespec modified{};
        // A mode widened after the read is noticed by the next one.
        mode_t mode = 0;

        static Identity Of(struct stat const& status);
        bool operator==(Identity const& other) const;
    };
    struct Entry
    {
        Identity identity;
        QMap<QString, QString> values;
    };

    mutable std::mutex lock_;
    QHash<QString, Entry> entries_;
};

} // namespace System
} // namespace Zorv

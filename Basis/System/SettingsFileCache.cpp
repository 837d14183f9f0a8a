#include "Basis/System/SettingsFileCache.h"

namespace Zorv {
namespace System {

namespace {

// A program reads a handful of domains in two scopes; more paths than this come
// only from domains made up at run time, whose entries are simply forgotten.
int const MaximumEntries = 64;

} // namespace

SettingsFileCache& SettingsFileCache::GetInstance()
{
    static SettingsFileCache instance;
    return instance;
}

SettingsFileCache::Identity SettingsFileCache::Identity::Of(struct stat const& status)
{
    return Identity{status.st_dev, status.st_ino, status.st_size, status.st_mtim, status.st_mode};
}

bool SettingsFileCache::Identity::operator==(Identity const& other) const
{
    return device == other.device && inode == other.inode && size == other.size &&
           modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec &&
           mode == other.mode;
}

bool SettingsFileCache::Find(QString const& path, struct stat const& status, QMap<QString, QString>& values) const
{
    std::lock_guard<std::mutex> guard(lock_);
    auto const found = entries_.constFind(path);
    if (found == entries_.constEnd() || !(found->identity == Identity::Of(status)))
        return false;
    values = found->values;
    return true;
}

void SettingsFileCache::Keep(QString const& path, struct stat const& status, QMap<QString, QString> const& values)
{
    std::lock_guard<std::mutex> guard(lock_);
    if (entries_.size() >= MaximumEntries && !entries_.contains(path))
        entries_.clear();
    entries_.insert(path, Entry{Identity::Of(status), values});
}

void SettingsFileCache::Drop(QString const& path)
{
    std::lock_guard<std::mutex> guard(lock_);
    entries_.remove(path);
}

} // namespace System
} // namespace Zorv

#pragma once

#include <QFile>
#include <QString>

#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Zorv {
namespace Testing {

// Chains of nested folders, as users may make them without end where they can
// write; made and measured through descriptors, as no path reaches that deep.

// A chain of folders of that name and depth below the folder, with a file in
// each of every so many, none for 0; false when one could not be made.
inline bool MakeChain(QString const& top, int depth, char const* name, int filesEvery = 10)
{
    int folder = open(QFile::encodeName(top).constData(), O_RDONLY | O_DIRECTORY);
    bool made = folder >= 0;
    for (int level = 0; made && level < depth; ++level)
    {
        made = mkdirat(folder, name, 0755) == 0;
        int const next = made ? openat(folder, name, O_RDONLY | O_DIRECTORY) : -1;
        close(folder);
        folder = next;
        bool const hasFile = filesEvery > 0 && level % filesEvery == 0;
        made = folder >= 0 && (!hasFile || close(openat(folder, "file", O_WRONLY | O_CREAT, 0644)) == 0);
    }
    if (folder >= 0)
        close(folder);
    return made;
}

// The levels of folders below the folder, going down into the first
// sub-folder of each, whatever its name: the depth of a chain, or once a
// walk moved parts of it up, of whichever part is listed first. 0 when the
// folder holds none or is absent.
inline int ChainDepth(QString const& top)
{
    int depth = 0;
    int current = open(QFile::encodeName(top).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    while (current >= 0)
    {
        DIR* const listing = fdopendir(current);
        if (listing == nullptr)
        {
            close(current);
            break;
        }
        current = -1;
        while (dirent const* const entry = readdir(listing))
        {
            if (entry->d_type == DT_DIR && std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            {
                current = openat(dirfd(listing), entry->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
                break;
            }
        }
        closedir(listing);
        depth += current >= 0 ? 1 : 0;
    }
    return depth;
}

// Every entry below the folder, files and folders, whatever their names,
// listed through descriptors a level at a time, so that a chain holds no
// more of them open than the widest level has folders. 0 when it is absent.
inline int EntriesBelow(QString const& top)
{
    int entries = 0;
    std::vector<int> level;
    int const first = open(QFile::encodeName(top).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (first >= 0)
        level.push_back(first);
    while (!level.empty())
    {
        std::vector<int> below;
        for (int const folder : level)
        {
            DIR* const listing = fdopendir(folder);
            if (listing == nullptr)
            {
                close(folder);
                continue;
            }
            while (dirent const* const entry = readdir(listing))
            {
                if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
                    continue;
                ++entries;
                if (entry->d_type != DT_DIR)
                    continue;
                int const next = openat(dirfd(listing), entry->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
                if (next >= 0)
                    below.push_back(next);
            }
            closedir(listing);
        }
        level.swap(below);
    }
    return entries;
}

} // namespace Testing
} // namespace Zorv

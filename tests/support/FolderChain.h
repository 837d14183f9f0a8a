#pragma once

#include <QFile>
#include <QString>

#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
// sub-folder of each, whatever its name: the depth of a chain, also after a
// walk has moved parts of it. 0 when the folder holds none or is absent.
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

} // namespace Testing
} // namespace Zorv

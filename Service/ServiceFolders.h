#pragma once

#include <QList>
#include <QString>
#include <sys/types.h>

namespace Zorv {

// The service's own folders. None is listable by another user whatever the
// umask: a listing into a buffer of a silent FUSE file would hold every write
// of the service there. Where an agent must reach a name it knows the folder
// is 0711, otherwise 0700. The folders others read or write stay listable:
// the data folder (every program lists it to choose the content directory),
// the content directories, the folders above the usage folders and the usage
// folders themselves.
class ServiceFolders
{
public:
    struct Folder
    {
        QString path;
        mode_t mode;
        // Made at the start when missing; the others where they are first written.
        bool madeAtStart;
    };

    static QList<Folder> GetFolders();

    // Makes the folders the start writes to and gives each existing one its
    // bits (an old install left them listable); another owner's is left as it
    // is, with an ERROR. Each one of the service's is kept open (Keep).
    static void Prepare();
    // Keeps a descriptor of the folder for the run: its entry and those of
    // the folders above stay in the kernel's cache, so that no look-up
    // through them waits on the lock of a folder others may list.
    static void Keep(QString const& path);
};

} // namespace Zorv

/*
 * Makes one uniquely named folder, fills it with owner-only files and takes it all away again.
 * Create sets the path the other methods build on, so it comes first; Remove, which the destructor
 * also runs, treats an empty path as no folder.
 */
#include "ModemLink/Network/Private/Facilities/PppdRunFolder.h"

#include "Basis/System/Folders.h"
#include "Basis/System/Logger.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Zorv {
namespace Network {
namespace Private {
namespace Facilities {

PppdRunFolder::~PppdRunFolder()
{
    Remove();
}

bool PppdRunFolder::Create(QString const& parent)
{
    // The pipes' folder, reached by name only.
    if (!System::CreateFolderPath(parent, System::NamedOnlyFolderMode))
    {
        LOG_ERROR("PppdRunFolder: cannot create " << parent);
        return false;
    }
    // mkdtemp replaces the six X in place, so it needs a writable array; path_ is set only once
    // that has succeeded.
    QByteArray pattern = QFile::encodeName(parent + "/ppp.XXXXXX");
    if (::mkdtemp(pattern.data()) == nullptr)
    {
        LOG_ERROR("PppdRunFolder: cannot create a folder in " << parent << ": " << std::strerror(errno));
        return false;
    }
    path_ = QFile::decodeName(pattern);
    return true;
}

bool PppdRunFolder::WriteSecretFile(QString const& name, QByteArray const& content)
{
    QString const path = FilePath(name);
    int const fd = ::open(QFile::encodeName(path).constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0)
    {
        LOG_ERROR("PppdRunFolder: cannot create " << path << ": " << std::strerror(errno));
        return false;
    }
    // The umask may have taken bits the file needs; it never adds any.
    bool written = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0;
    // A write may take only a part: if 60 of 100 bytes go out, the next call starts at offset 60
    // with 40 left.
    for (qsizetype offset = 0; written && offset < content.size();)
    {
        ssize_t const count = ::write(fd, content.constData() + offset, static_cast<size_t>(content.size() - offset));
        if (count < 0 && errno == EINTR)
            continue;
        written = count > 0;
        offset += count;
    }
    ::close(fd);
    if (!written)
        LOG_ERROR("PppdRunFolder: cannot write " << path);
    // After a failed write the file stays until Remove, and O_EXCL refuses a second try under its
    // name.
    return written;
}

void PppdRunFolder::Remove()
{
    if (path_.isEmpty())
        return;
    // The System filter is what lists sockets. rmdir needs the folder empty, so these entries go
    // first.
    QDir folder(path_);
    for (QString const& name : folder.entryList(QDir::Files | QDir::System | QDir::Hidden))
        folder.remove(name);
    if (!QDir().rmdir(path_))
        LOG_WARN("PppdRunFolder: cannot remove " << path_);
    path_.clear();
}

} // namespace Facilities
} // namespace Private
} // namespace Network
} // namespace Zorv

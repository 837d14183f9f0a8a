#include "ModemLink/Network/Private/ProfileFileKey.h"

#include "Basis/System/IO/File.h"
#include "Basis/System/IO/FileSystemCalls.h"
#include "Basis/System/IO/IOException.h"
#include "Basis/System/Logger.h"
#include "Basis/System/RuntimePaths.h"
#include "Basis/System/SystemError.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Zorv {
namespace Network {
namespace Private {

namespace {

int const KeyFileSize = ProfileFileKey::KeySize + ProfileFileKey::IvSize;

enum class KeyFileState
{
    Missing,
    Valid,
    Unusable,
};

// The bytes of an existing key file, never through a symbolic link.
KeyFileState ReadKeyFile(QString const& path, QByteArray& bytes, QString& problem)
{
    System::IO::FileDescriptor file(
        open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!file.IsValid())
    {
        int const error = errno;
        if (error == ENOENT)
            return KeyFileState::Missing;
        problem = error == ELOOP ? QString("it is a symbolic link") : System::SystemErrorText(error);
        return KeyFileState::Unusable;
    }
    struct stat status;
    if (fstat(file.Get(), &status) != 0 || !S_ISREG(status.st_mode))
        problem = "it is not a regular file";
    else if (status.st_uid != geteuid())
        problem = "it belongs to another user";
    else if ((status.st_mode & 077) != 0)
        problem = "other users may access it";
    else if (status.st_size != KeyFileSize)
        problem = QString("it holds %1 bytes instead of %2").arg(status.st_size).arg(KeyFileSize);
    if (!problem.isEmpty())
        return KeyFileState::Unusable;
    char buffer[KeyFileSize];
    if (read(file.Get(), buffer, KeyFileSize) != KeyFileSize)
    {
        problem = "it cannot be read";
        return KeyFileState::Unusable;
    }
    bytes = QByteArray(buffer, KeyFileSize);
    return KeyFileState::Valid;
}

QByteArray RandomBytes(int count)
{
    QByteArray bytes(count, '\0');
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(bytes.data()), count / 4);
    return bytes;
}

// Creates the key file unless another process just did; false when it
// cannot be created. Its folder is the start's to make, with its mode.
bool CreateKeyFile(QString const& path, QString& problem)
{
    try
    {
        if (System::IO::File::CreateSecretFile(path, RandomBytes(KeyFileSize)))
            LOG_INFO("ProfileFileKey: created the key file " << path);
        return true;
    }
    catch (System::IO::IOException const& exception)
    {
        problem = exception.GetMessage();
        return false;
    }
}

} // namespace

QString ProfileFileKey::GetPath()
{
    return System::RuntimePaths::GetServiceStoresDirectory() + "/NetworkProfiles.key";
}

bool ProfileFileKey::Obtain(ProfileFileKey& result)
{
    QString const path = GetPath();
    QByteArray bytes;
    QString problem;
    KeyFileState state = ReadKeyFile(path, bytes, problem);
    if (state == KeyFileState::Missing && CreateKeyFile(path, problem))
        state = ReadKeyFile(path, bytes, problem);
    if (state != KeyFileState::Valid)
    {
        LOG_ERROR("ProfileFileKey: the key file " << path << " cannot be used: "
                                                  << (problem.isEmpty() ? QString("it is missing") : problem));
        return false;
    }
    result.key = bytes.left(KeySize);
    result.iv = bytes.mid(KeySize, IvSize);
    return true;
}

} // namespace Private
} // namespace Network
} // namespace Zorv

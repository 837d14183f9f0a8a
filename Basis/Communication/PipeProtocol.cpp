#include "Basis/Communication/PipeProtocol.h"

#include "Basis/System/Assert.h"
#include "Basis/System/Folders.h"
#include "Basis/System/Logger.h"
#include "Basis/System/RuntimePaths.h"
#include "Basis/System/SystemError.h"
#include "Basis/System/Type.h"

#include <QFile>
#include <QMap>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace Zorv {
namespace Communication {

using System::CriticalSectionLock;
using System::RuntimePaths;

namespace {

QString ClassName()
{
    return System::Type::GetShortName<PipeProtocol>();
}

System::CriticalSection& RegistryLock()
{
    static auto* lock = new System::CriticalSection;
    return *lock;
}

// The socket address of a pipe; false (logged) when the name is not a plain
// file name or the path does not fit the address.
bool MakeAddress(QString const& pipeName, sockaddr_un& address)
{
    if (!RuntimePaths::IsPlainFileName(pipeName))
    {
        LOG_ERROR(ClassName() << ": Refused pipe name \"" << pipeName << "\"");
        return false;
    }
    QByteArray const path = QFile::encodeName(RuntimePaths::GetPipePath(pipeName));
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (static_cast<size_t>(path.size()) >= sizeof address.sun_path)
    {
        LOG_ERROR(ClassName() << ": The pipe path " << QFile::decodeName(path) << " is longer than "
                              << static_cast<int>(sizeof address.sun_path - 1) << " bytes");
        return false;
    }
    std::memcpy(address.sun_path, path.constData(), static_cast<size_t>(path.size()));
    return true;
}

// The pipe folder, 0711 whatever the umask: agents connect to names they
// know, and nobody else lists it (a held listing would hold every bind and
// removal there). A process listens only in a folder of its own or root's:
// another owner could replace its sockets.
bool EnsurePipeDirectory()
{
    QString const directory = RuntimePaths::GetPipeDirectory();
    uid_t owner = 0;
    if (!System::MakeFolderWithMode(directory, System::NamedOnlyFolderMode, &owner))
    {
        int const error = errno;
        LOG_ERROR(ClassName() << ": Cannot create " << directory << ": " << System::SystemErrorText(error));
        return false;
    }
    if (owner == ::geteuid() || owner == 0)
        return true;
    LOG_ERROR(ClassName() << ": The pipe folder " << directory << " belongs to uid " << owner << "; nothing listens there");
    return false;
}

FramedConnection* Wrap(int socket)
{
    return new PipeProtocol(socket);
}

// A pipe this process listens on: its listener and the socket file it bound.
struct ListeningPipe
{
    QSharedPointer<Listener> listener;
    QByteArray path;
    // The file's identity right after the bind; 0 when it was not a socket then.
    dev_t device = 0;
    ino_t inode = 0;
};

QMap<QString, ListeningPipe>& ListeningPipes()
{
    // Never destroyed: accept threads may outlive the static destructors.
    static auto* pipes = new QMap<QString, ListeningPipe>;
    return *pipes;
}

// The socket file goes only while the path still names the one bound: the pipe
// folder is its owner's, so nothing but its owner's own act moves it between
// the look and the unlink.
void RemoveBoundFile(ListeningPipe const& pipe)
{
    struct stat status{};
    if (pipe.inode == 0 || ::lstat(pipe.path.constData(), &status) != 0 || !S_ISSOCK(status.st_mode) ||
        status.st_dev != pipe.device || status.st_ino != pipe.inode)
        return;
    if (::unlink(pipe.path.constData()) != 0)
    {
        int const error = errno;
        LOG_WARN(ClassName() << ": Cannot remove " << QFile::decodeName(pipe.path) << ": "
                             << System::SystemErrorText(error));
    }
}

} // namespace

PipeProtocol::PipeProtocol(int socket) : FramedConnection(socket, ClassName()) {}

void PipeProtocol::StartListening(QString const& pipeName,
                                  System::Delegate<void(QSharedPointer<Protocol>)> const& connected,
                                  ListenerRules const& rules)
{
    CriticalSectionLock guard(RegistryLock());
    auto& listeningPipes_ = ListeningPipes();
    if (ALARM_IF(listeningPipes_.contains(pipeName)))
        return;
    sockaddr_un address;
    if (!MakeAddress(pipeName, address) || !EnsurePipeDirectory())
        return;
    // A socket file left by a crashed run would make the bind fail.
    ::unlink(address.sun_path);
    int const listening =
        Listener::CreateBoundSocket(AF_UNIX, reinterpret_cast<sockaddr const*>(&address), sizeof address, ClassName());
    if (listening < 0)
        return;
    ListeningPipe pipe;
    pipe.path = address.sun_path;
    struct stat bound{};
    if (::lstat(address.sun_path, &bound) == 0 && S_ISSOCK(bound.st_mode))
    {
        pipe.device = bound.st_dev;
        pipe.inode = bound.st_ino;
    }
    // Agents run as ordinary users and must connect; the peers are checked
    // by their credentials instead.
    if (::fchmodat(AT_FDCWD, address.sun_path, 0666, AT_SYMLINK_NOFOLLOW) != 0)
        LOG_WARN(ClassName() << ": Cannot open " << QFile::decodeName(address.sun_path) << " to every user: "
                             << System::SystemErrorText(errno));
    if (!Listener::StartListeningOn(listening, ClassName()))
        return;
    pipe.listener = QSharedPointer<Listener>::create(listening, connected, &Wrap, ClassName(), rules);
    listeningPipes_.insert(pipeName, pipe);
}

void PipeProtocol::StopListening(QString const& pipeName, SocketFile file)
{
    ListeningPipe pipe;
    {
        CriticalSectionLock guard(RegistryLock());
        auto& listeningPipes_ = ListeningPipes();
        if (ALARM_IF(!listeningPipes_.contains(pipeName)))
            return;
        pipe = listeningPipes_.take(pipeName);
    }
    // First, so that no new peer reaches a listener that is closing.
    if (file == SocketFile::Removed)
        RemoveBoundFile(pipe);
    pipe.listener->Stop();
}

bool PipeProtocol::IsListening(QString const& pipeName)
{
    CriticalSectionLock guard(RegistryLock());
    return ListeningPipes().contains(pipeName);
}

QSharedPointer<Protocol> PipeProtocol::Connect(QString const& pipeName, FrameLimits const& limits)
{
    int const connected = ConnectSocket(pipeName);
    if (connected < 0)
        return {};
    auto* const connection = new PipeProtocol(connected);
    connection->SetFrameLimits(limits);
    return QSharedPointer<Protocol>(connection);
}

int PipeProtocol::ConnectSocket(QString const& pipeName)
{
    sockaddr_un address;
    if (!MakeAddress(pipeName, address))
        return -1;
    return Listener::ConnectSocket(AF_UNIX, reinterpret_cast<sockaddr const*>(&address), sizeof address, ClassName());
}

} // namespace Communication
} // namespace Zorv

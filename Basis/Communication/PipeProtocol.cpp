#include "Basis/Communication/PipeProtocol.h"

#include "Basis/System/Assert.h"
#include "Basis/System/Logger.h"
#include "Basis/System/RuntimePaths.h"
#include "Basis/System/SystemError.h"
#include "Basis/System/Type.h"

#include <QFile>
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

// Creates the pipe folder and its missing parents 0755, owned by whoever
// creates them (root on a real system).
bool EnsurePipeDirectory()
{
    QByteArray const directory = QFile::encodeName(RuntimePaths::GetPipeDirectory());
    for (int slash = directory.indexOf('/', 1); ; slash = directory.indexOf('/', slash + 1))
    {
        QByteArray const component = slash < 0 ? directory : directory.left(slash);
        if (::mkdir(component.constData(), 0755) == 0)
        {
            // The process's umask must not narrow the folder.
            int const folder = ::open(component.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (folder >= 0)
            {
                ::fchmod(folder, 0755);
                ::close(folder);
            }
        }
        else if (errno != EEXIST)
        {
            LOG_ERROR(ClassName() << ": Cannot create " << QFile::decodeName(component) << ": "
                                  << System::SystemErrorText(errno));
            return false;
        }
        if (slash < 0)
            return true;
    }
}

FramedConnection* Wrap(int socket)
{
    return new PipeProtocol(socket);
}

} // namespace

PipeProtocol::PipeProtocol(int socket) : FramedConnection(socket, ClassName()) {}

QMap<QString, QSharedPointer<PipeProtocol::ListeningInfo>>& PipeProtocol::ListeningPipes()
{
    // Never destroyed: accept threads may outlive the static destructors.
    static auto* pipes = new QMap<QString, QSharedPointer<ListeningInfo>>;
    return *pipes;
}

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
    // Agents run as ordinary users and must connect; the peers are checked
    // by their credentials instead.
    if (::fchmodat(AT_FDCWD, address.sun_path, 0666, AT_SYMLINK_NOFOLLOW) != 0)
        LOG_WARN(ClassName() << ": Cannot open " << QFile::decodeName(address.sun_path) << " to every user: "
                             << System::SystemErrorText(errno));
    if (!Listener::StartListeningOn(listening, ClassName()))
        return;
    listeningPipes_.insert(pipeName, QSharedPointer<ListeningInfo>::create(listening, connected, &Wrap, ClassName(), rules));
}

void PipeProtocol::StopListening(QString const& pipeName)
{
    QSharedPointer<ListeningInfo> listener;
    {
        CriticalSectionLock guard(RegistryLock());
        auto& listeningPipes_ = ListeningPipes();
        if (ALARM_IF(!listeningPipes_.contains(pipeName)))
            return;
        listener = listeningPipes_.take(pipeName);
    }
    listener->Stop();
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

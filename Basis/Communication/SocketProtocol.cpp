/*
 * Provides the listening and connecting ends of framed TCP connections on the loopback address.
 * StartListening files a Listener per port in a process-wide map, StopListening takes it out and
 * stops it, and Connect makes the client end without touching the map. One registry lock guards
 * that map.
 */
#include "Basis/Communication/SocketProtocol.h"

#include "Basis/System/Assert.h"
#include "Basis/System/Logger.h"
#include "Basis/System/Type.h"

#include <arpa/inet.h>
#include <cstring>
#include <netinet/in.h>

namespace Zorv {
namespace Communication {

using System::CriticalSectionLock;

namespace {

QString SocketClassName()
{
    return System::Type::GetShortName<SocketProtocol>();
}

System::CriticalSection& SocketRegistryLock()
{
    // Never destroyed, like the map it guards, so it stays usable for threads that still run at
    // exit.
    static auto* lock = new System::CriticalSection;
    return *lock;
}

// 127.0.0.1 and the port; false (logged) for a port outside 1 to 65535.
bool MakeAddress(int port, sockaddr_in& address)
{
    // Checked before the cast to 16 bits, which would otherwise turn 65616 into port 80.
    if (port < 1 || port > 65535)
    {
        LOG_ERROR(SocketClassName() << ": Refused port " << port);
        return false;
    }
    std::memset(&address, 0, sizeof address);
    address.sin_family = AF_INET;
    // The socket calls expect network byte order: unconverted, port 80 would be read as 20480 on a
    // little-endian machine.
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return true;
}

// Passed to the Listener as a plain function, so it can create this connection type for an
// accepted socket.
FramedConnection* WrapSocket(int socket)
{
    return new SocketProtocol(socket);
}

} // namespace

SocketProtocol::SocketProtocol(int socket) : FramedConnection(socket, SocketClassName()) {}

QMap<int, QSharedPointer<SocketProtocol::ListeningInfo>>& SocketProtocol::ListeningPorts()
{
    // Never destroyed: accept threads may outlive the static destructors.
    static auto* ports = new QMap<int, QSharedPointer<ListeningInfo>>;
    return *ports;
}

void SocketProtocol::StartListening(int port, System::Delegate<void(QSharedPointer<Protocol>)> const& connected)
{
    // Held from the check to the insert, so two callers cannot both set up the same port.
    CriticalSectionLock guard(SocketRegistryLock());
    auto& listeningPipes_ = ListeningPorts();
    if (ALARM_IF(listeningPipes_.contains(port)))
        return;
    sockaddr_in address;
    if (!MakeAddress(port, address))
        return;
    int const listening =
        Listener::CreateBoundSocket(AF_INET, reinterpret_cast<sockaddr const*>(&address), sizeof address, SocketClassName());
    if (listening < 0 || !Listener::StartListeningOn(listening, SocketClassName()))
        return;
    // Filed only once listening has begun, so a failed start leaves the port free for another
    // attempt.
    listeningPipes_.insert(port, QSharedPointer<ListeningInfo>::create(listening, connected, &WrapSocket, SocketClassName()));
}

void SocketProtocol::StopListening(int port)
{
    QSharedPointer<ListeningInfo> listener;
    {
        CriticalSectionLock guard(SocketRegistryLock());
        auto& listeningPipes_ = ListeningPorts();
        if (ALARM_IF(!listeningPipes_.contains(port)))
            return;
        listener = listeningPipes_.take(port);
    }
    // Stop runs after the registry lock is released, so it does not hold up calls for other ports;
    // the local pointer keeps the listener alive.
    listener->Stop();
}

QSharedPointer<Protocol> SocketProtocol::Connect(int port)
{
    sockaddr_in address;
    if (!MakeAddress(port, address))
        return {};
    int const connected =
        Listener::ConnectSocket(AF_INET, reinterpret_cast<sockaddr const*>(&address), sizeof address, SocketClassName());
    if (connected < 0)
        return {};
    return QSharedPointer<Protocol>(new SocketProtocol(connected));
}

} // namespace Communication
} // namespace Zorv

// The service's pipes as a local user meets them: the input's bytes go over a
// real connection to the agent or the troubleshooter pipe, which the service's
// own listener accepts under its admissions, its framing and its handshake,
// counting what waits for the peer in the per-uid budget. The service must
// end every connection once the peer has sent all and gone, and give back all
// it counted for it.
// Input: [mode byte: bit 0 the troubleshooter pipe, bit 1 a valid handshake
// first, bit 2 the peer's uid another user's, bit 3 a peer that reads nothing
// until it has sent all, bits 4-7 the write chunk size in 256-byte steps]
// [bytes as on the pipe, frames with their length first].
#include "Basis/Communication/FrameCutter.h"
#include "Basis/Communication/PipeProtocol.h"
#include "Basis/Communication/QueuedBytesBudget.h"
#include "Basis/Communication/RemoteInvoker.h"
#include "Basis/System/RuntimePaths.h"
#include "Service/Communication/TroubleshooterProxy.h"
#include "tests/fuzz/FuzzedService.h"

#include <cerrno>
#include <QFile>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

using namespace Zorv;
using Communication::AgentProxy;
using Communication::PipeProtocol;
using Communication::QueuedBytesBudget;
using Communication::TroubleshooterProxy;

namespace {

// Room for a megabyte of calls, the service's receive limit: a stranger's
// small answers fill the socket and queue, counted in its budget, only past
// several hundred kilobytes of them.
size_t const MaxInputBytes = 1u << 20;
// The service answers at once: a connection still open after this never ends.
int const EndWithinMilliseconds = 8000;
// Another user's uid for a peer of a process that runs as root.
uid_t const OtherUid = 65534;

void Check(bool promise, char const* what)
{
    if (promise)
        return;
    std::fprintf(stderr, "broken promise: %s\n", what);
    std::abort();
}

QByteArray HandshakeFrame()
{
    QSharedPointer<Communication::ProtocolMessage> const message = Communication::RemoteInvoker::CreateMessage(
        Communication::RemoteInvoker::Request, 1, "InitializeConnection", QString(AgentProxy::BUILD_TAG), 7u,
        QString("S-1"), true);
    qint32 const length = message->GetBufferLen();
    QByteArray frame(reinterpret_cast<char const*>(&length), Communication::FrameCutter::HeaderLength);
    return frame + QByteArray(message->GetBuffer(), message->GetBufferLen());
}

// A connection to the pipe whose peer is this thread's effective uid: set for
// the connect alone with the thread's own system call (glibc's would change
// every thread of the process). The other user reaches the socket through
// this thread's own descriptor of it: the run-time root may be closed to it.
int Connect(char const* pipeName, bool asOtherUser)
{
    if (!asOtherUser || ::geteuid() != 0)
        return PipeProtocol::ConnectSocket(pipeName);
    QByteArray const path = QFile::encodeName(System::RuntimePaths::GetPipePath(pipeName));
    int const file = ::open(path.constData(), O_PATH | O_CLOEXEC);
    Check(file >= 0, "the pipe's socket file is there");
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "/proc/thread-self/fd/%d", file);
    int const connection = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    Check(connection >= 0 && ::syscall(SYS_setresuid, -1, OtherUid, -1) == 0, "the thread takes the other uid");
    bool const connected = ::connect(connection, reinterpret_cast<sockaddr const*>(&address), sizeof address) == 0;
    Check(::syscall(SYS_setresuid, -1, 0, -1) == 0, "the thread takes its uid back");
    ::close(file);
    if (connected)
        return connection;
    ::close(connection);
    return -1;
}

// Reads all the service sends until it closes the connection; false when it
// has not within the bound.
bool ReadUntilEnd(int connection, std::chrono::steady_clock::time_point deadline)
{
    char buffer[65536];
    for (;;)
    {
        auto const left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0)
            return false;
        // The fuzzer's own timer interrupts waits.
        pollfd waiting{connection, POLLIN, 0};
        int const ready = ::poll(&waiting, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return false;
        ssize_t const count = ::recv(connection, buffer, sizeof buffer, 0);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return true;
    }
}

// Writes what the socket takes, reading the service's answers meanwhile
// unless told not to: then what the service sends waits in its queue.
void Write(int connection, QByteArray const& bytes, int chunk, bool reading)
{
    for (int offset = 0; offset < bytes.size();)
    {
        ssize_t const count = ::send(connection, bytes.constData() + offset,
                                     static_cast<size_t>(std::min(chunk, bytes.size() - offset)), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (count > 0)
        {
            offset += static_cast<int>(count);
            continue;
        }
        if (count < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
            return;
        char buffer[65536];
        pollfd waiting{connection, static_cast<short>(reading ? POLLIN | POLLOUT : POLLOUT), 0};
        int const ready = ::poll(&waiting, 1, EndWithinMilliseconds);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return;
        if ((waiting.revents & POLLIN) != 0 && ::recv(connection, buffer, sizeof buffer, MSG_DONTWAIT) == 0)
            return;
    }
}

// What the budget still holds for the uid once the service let go of the
// connection, which its own threads finish: waited for within the bound.
bool BudgetGivenBack(uid_t uid, std::chrono::steady_clock::time_point deadline)
{
    while (QueuedBytesBudget::Shared()->Held(uid) != 0)
    {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    if (size < 1 || size > MaxInputBytes)
        return 0;
    static char name[] = "ServicePipeFuzz";
    // No device is needed to meet the pipes.
    Testing::FuzzService const& service = Testing::FuzzedService<Testing::FuzzServiceWithoutDevices>(name);
    // Both pipes as the service opens them.
    static bool const listening = (AgentProxy::StartListening(), TroubleshooterProxy::StartListening(),
                                   QFile::exists(System::RuntimePaths::GetPipePath(AgentProxy::PIPE_NAME)) &&
                                       QFile::exists(System::RuntimePaths::GetPipePath(TroubleshooterProxy::PIPE_NAME)));
    Check(listening, "the pipes listen (a socket's path holds 107 bytes: the run-time root's must be short)");

    unsigned char const mode = data[0];
    bool const asOtherUser = (mode & 4) != 0;
    int const connection = Connect((mode & 1) ? TroubleshooterProxy::PIPE_NAME : AgentProxy::PIPE_NAME, asOtherUser);
    Check(connection >= 0, "the pipe takes a connection");
    QByteArray bytes((mode & 2) ? HandshakeFrame() : QByteArray());
    bytes.append(reinterpret_cast<char const*>(data) + 1, static_cast<int>(size - 1));
    Write(connection, bytes, ((mode >> 4) + 1) * 256, (mode & 8) == 0);
    ::shutdown(connection, SHUT_WR);
    auto const deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(EndWithinMilliseconds);
    Check(ReadUntilEnd(connection, deadline), "the service ends the connection");
    ::close(connection);
    Check(BudgetGivenBack(asOtherUser ? OtherUid : ::geteuid(), deadline), "the budget is given back");
    service.Restore();
    return 0;
}

/*
 * Runs an accept thread over a listening socket and turns each accepted descriptor into a
 * configured connection that has not been started. The thread loops between accepting and handing
 * over: a peer must first get an admission ticket, then its connection receives its limits and
 * budget, and only then does the connection delegate see it. Failed accepts are retried after a
 * pause that stopping cuts short. The limits and the accept function are shared by all listeners
 * in the process. The static helpers prepare sockets: bind first, then listen, then construct the
 * listener, which owns the socket from there.
 */
#include "Basis/Communication/Listener.h"

#include "Basis/System/EscapedException.h"
#include "Basis/System/Logger.h"
#include "Basis/System/SystemError.h"
#include "Basis/System/ThreadName.h"

#include <cerrno>
#include <unistd.h>

namespace Zorv {
namespace Communication {

namespace {

// Linux silently caps this at net.core.somaxconn, so the effective queue may be shorter.
int const Backlog = 5000;
// Out of descriptors or memory: accepting again at once would only spin.
int const AcceptBackOffMilliseconds = 50;
// Refusals and protocol errors of one peer uid: enough lines in full to tell
// what it did, then one count a minute, so that no peer rolls the log over.
int const PeerLinesInFull = 5;
uint32_t const PeerLinesIntervalMilliseconds = 60 * 1000;

System::CriticalSection& LimitsLock()
{
    // Never deleted, so a listener thread still running during static destruction finds a valid
    // lock.
    static auto* lock = new System::CriticalSection;
    return *lock;
}

ConnectionLimits& CurrentLimits()
{
    static auto* limits = new ConnectionLimits;
    return *limits;
}

std::atomic<Listener::AcceptFunction> acceptFunction{nullptr};

int Accept(int socket)
{
    // Loaded once, so the null check and the call use the same pointer even if another thread
    // swaps it in between.
    Listener::AcceptFunction const accept = acceptFunction.load();
    return accept != nullptr ? accept(socket, nullptr, nullptr, SOCK_CLOEXEC)
                             : ::accept4(socket, nullptr, nullptr, SOCK_CLOEXEC);
}

int CreateStreamSocket(int family, QString const& className)
{
    int const created = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (created < 0)
        LOG_ERROR(className << ": Cannot create a socket!!!");
    return created;
}

} // namespace

Listener::Listener(int socket, Connected const& connected, Wrap wrap, QString const& className,
                   ListenerRules const& rules)
    : socket_(socket),
      connected_(connected),
      wrap_(wrap),
      className_(className),
      rules_(rules),
      stopping_(false),
      stopped_(System::EventHandle::CreateAutoResetEvent()),
      admissions_(rules.admissions ? rules.admissions : std::make_shared<ConnectionAdmissions>()),
      peerLines_(std::make_shared<RepeatedLogLines>(PeerLinesInFull, PeerLinesIntervalMilliseconds))
{
    // Started in the body, when the members the routine uses are already initialized.
    thread_ = System::Delegate<void()>(this, &Listener::AcceptRoutine).BeginInvoke();
}

Listener::~Listener()
{
    Stop();
}

// Must not be called from the connection delegate: that runs on the accept thread, which this
// waits for. A second call, such as the destructor's after an explicit stop, returns at once.
void Listener::Stop()
{
    if (stopping_.exchange(true))
        return;
    // The event stays set until a wait consumes it, so a back-off that begins just after this
    // still ends immediately.
    stopped_.Set();
    // Closing alone does not end a blocked accept on Linux; a shutdown does.
    ::shutdown(socket_, SHUT_RDWR);
    // Joined before the close; otherwise the descriptor number could be reused while the thread
    // still accepts on it.
    thread_->EndInvoke();
    ::close(socket_);
    peerLines_->Flush();
}

void Listener::SetAcceptFunction(AcceptFunction accept)
{
    acceptFunction.store(accept);
}

ConnectionLimits Listener::GetLimits()
{
    System::CriticalSectionLock guard(LimitsLock());
    return CurrentLimits();
}

void Listener::SetLimits(ConnectionLimits const& limits)
{
    System::CriticalSectionLock guard(LimitsLock());
    CurrentLimits() = limits;
}

void Listener::AcceptRoutine()
{
    System::ThreadName::SetCurrent(className_ + "::ListeningThreadRoutine()");
    for (;;)
    {
        int const accepted = Accept(socket_);
        if (accepted >= 0)
        {
            // The limits are copied for each connection, so a change applies from the next accept
            // and leaves existing connections alone.
            Hand(accepted, GetLimits());
            continue;
        }
        // Saved at once, because later calls may overwrite errno.
        int const error = errno;
        if (stopping_)
            return;
        // These concern a signal or one aborted connection, not a shortage, so no pause is needed.
        if (error == EINTR || error == ECONNABORTED)
            continue;
        // Said once while it lasts; the name stays served once it passes.
        repeatedLines_.Write("ERROR", className_ + ": Cannot accept a connection: " + System::SystemErrorText(error) +
                                          "; trying again");
        if (!BackOff())
            return;
    }
}

bool Listener::BackOff()
{
    // Without a stop this times out, giving about 20 attempts a second at 50 ms.
    stopped_.WaitOne(AcceptBackOffMilliseconds);
    return !stopping_;
}

void Listener::Hand(int accepted, ConnectionLimits const& limits)
{
    if (connected_.IsEmpty())
    {
        ::close(accepted);
        return;
    }
    QString refusal;
    PeerCredentials const peer = PeerCredentials::Read(accepted);
    // Root and the user at the seat are never shut out by strangers filling the listener.
    bool const mayPass = rules_.mayPassPeerRule && rules_.mayPassPeerRule(peer);
    std::shared_ptr<ConnectionAdmissions::Ticket> const admission = admissions_->Admit(peer, limits, mayPass, refusal);
    if (!admission)
    {
        peerLines_->Write(peer.Describe(), "WARN ",
                          className_ + ": Refused a connection: " + refusal);
        ::close(accepted);
        return;
    }
    // A shortage has passed: how long it lasted is said now.
    repeatedLines_.Flush();
    FramedConnection* const connection = wrap_(accepted);
    connection->SetFrameLimits(rules_.frames);
    connection->SetAdmission(limits, rules_.admittedByHandshake, admission);
    connection->SetPeerLines(peerLines_);
    if (rules_.queuedBytes)
        connection->SetQueuedBytesBudget(rules_.queuedBytes);
    // From here the shared pointer owns the connection; if the delegate keeps no copy, it is
    // destroyed when this method returns.
    QSharedPointer<Protocol> const protocol(connection);
    // The connection holds the ticket and the ticket holds this callback, so a strong pointer
    // would form a cycle. The class name is copied because the callback may outlive the listener.
    QWeakPointer<Protocol> const weak = protocol;
    admission->SetClose([weak, className = className_] {
        if (QSharedPointer<Protocol> const closed = weak.toStrongRef())
        {
            closed->WritePeerLine("WARN ", className + ": Closing a connection of " +
                                               closed->GetPeerCredentials().Describe() +
                                               ", which has not passed the peer rule, to make room over the limit");
            closed->Disconnect();
        }
    });
    // A failing connection delegate costs that connection, not the listener.
    System::EscapedException::RunGuarded([this, &protocol] { connected_(protocol); });
}

int Listener::CreateBoundSocket(int family, sockaddr const* address, socklen_t size, QString const& className)
{
    int const created = CreateStreamSocket(family, className);
    if (created < 0)
        return -1;
    if (::bind(created, address, size) != 0)
    {
        LOG_ERROR(className << ": Cannot bind a socket!!!");
        ::close(created);
        return -1;
    }
    return created;
}

// On false the descriptor is already closed, so the caller must not close it again.
bool Listener::StartListeningOn(int socket, QString const& className)
{
    if (::listen(socket, Backlog) == 0)
        return true;
    LOG_ERROR(className << ": Cannot start listening of a socket!!!");
    ::close(socket);
    return false;
}

int Listener::ConnectSocket(int family, sockaddr const* address, socklen_t size, QString const& className)
{
    int const created = CreateStreamSocket(family, className);
    if (created < 0)
        return -1;
    // The socket is blocking, so the caller waits here until the connection is made or fails.
    if (::connect(created, address, size) == 0)
        return created;
    ::close(created);
    return -1;
}

} // namespace Communication
} // namespace Zorv

#pragma once

#include "Basis/Communication/ConnectionAdmissions.h"
#include "Basis/Communication/FramedConnection.h"
#include "Basis/Communication/RepeatedLogLines.h"

#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <sys/socket.h>

namespace Zorv {
namespace Communication {

// What a listener holds its connections to beyond the shared limits.
struct ListenerRules
{
    FrameLimits frames;
    // Admitted only by the owner's handshake (Protocol::Admit), not by any
    // first frame.
    bool admittedByHandshake = false;
    // Where what waits to be sent to each peer uid is counted; none: only
    // each connection's own bound applies.
    std::shared_ptr<QueuedBytesBudget> queuedBytes;
    // Where the connections are counted, shared by listeners whose limits
    // hold for all of them together; none: the listener's own.
    std::shared_ptr<ConnectionAdmissions> admissions;
    // Whether a peer may pass the peer rule, as far as its uid tells at
    // accept: such a peer has the room kept over the limit. None: no peer has.
    std::function<bool(PeerCredentials const&)> mayPassPeerRule;
};

// One listening socket and the thread that accepts its connections, handing
// each to the connection delegate as a new, not yet started protocol. The
// thread only accepts and hands over: whatever takes longer is the owner's,
// on the connection's own thread.
class Listener
{
public:
    using Connected = System::Delegate<void(QSharedPointer<Protocol>)>;
    using Wrap = FramedConnection* (*)(int socket);

    // Takes over a listening socket and starts the accept thread.
    Listener(int socket, Connected const& connected, Wrap wrap, QString const& className,
             ListenerRules const& rules = {});
    ~Listener();
    Listener(Listener const&) = delete;
    Listener& operator=(Listener const&) = delete;

    // Ends the accept thread, waits for it and closes the socket; once.
    void Stop();

    // Tests make accepting fail as a process out of descriptors would; null
    // restores accept4.
    using AcceptFunction = int (*)(int socket, sockaddr* address, socklen_t* size, int flags);
    static void SetAcceptFunction(AcceptFunction accept);

    // The limits listeners apply to the connections they accept from now on.
    static ConnectionLimits GetLimits();
    static void SetLimits(ConnectionLimits const& limits);

    // A stream socket of the family bound to the address; -1 (logged with the
    // class name) on failure.
    static int CreateBoundSocket(int family, sockaddr const* address, socklen_t size, QString const& className);
    // Starts listening; on failure logs, closes the socket and returns false.
    static bool StartListeningOn(int socket, QString const& className);
    // A stream socket connected to the address, or -1; only a failure to
    // create the socket is logged (callers retry on a timer).
    static int ConnectSocket(int family, sockaddr const* address, socklen_t size, QString const& className);

private:
    void AcceptRoutine();
    // Waits a little after a failed accept; false once stopping.
    bool BackOff();
    void Hand(int accepted, ConnectionLimits const& limits);

    int const socket_;
    Connected const connected_;
    Wrap const wrap_;
    QString const className_;
    ListenerRules const rules_;
    std::atomic<bool> stopping_;
    System::EventHandle stopped_;
    std::shared_ptr<ConnectionAdmissions> const admissions_;
    RepeatedLogLines repeatedLines_;
    // Refusals and protocol errors, per peer uid, shared with the connections.
    std::shared_ptr<RepeatedLogLines> const peerLines_;
    QSharedPointer<System::AsyncResult<void>> thread_;
};

} // namespace Communication
} // namespace Zorv

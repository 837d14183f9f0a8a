/*
 * Keeps the service's end of one peer's pipe connection. Attach takes the protocol and the peer's
 * credentials, then AdmitCall lets nothing but InitializeConnection through until Admit has set
 * admitted_. What goes out passes Withholds, which asks IsPeerInControl again for each call that
 * carries personal data. When the connection ends, the roster's Unlist logs it and calls
 * MarkEnded, which releases whoever waits in Close.
 */
#include "Service/Communication/ServicePipeProxy.h"

#include "Basis/System/Environment.h"
#include "Basis/System/Logger.h"
#include "Basis/System/LoggerText.h"
#include "Basis/System/ProductVersion.h"
#include "Basis/System/RuntimePaths.h"
#include "Basis/System/Type.h"
#include "Service/Communication/LoginSessions.h"
#include "Basis/Communication/RepeatedLogLines.h"
#include "Basis/Communication/SystemPeer.h"

#include <QThread>
#include <unistd.h>

namespace Zorv {
namespace Communication {

char const* const ServicePipeProxy::BUILD_TAG = ProductVersion::BUILD_TAG;

namespace {

// Incremented before use, so the first proxy gets 1 and 0 stays free; being atomic, it gives
// different numbers to proxies made on different threads.
std::atomic<uint64_t> lastConnectionNumber{0};

} // namespace

ServicePipeProxy::ServicePipeProxy(char const* peerName)
    : sessionId_(System::Environment::INVALID_SESSION_ID),
      peerName_(peerName),
      connectionNumber_(++lastConnectionNumber),
      admitted_(false),
      receivingThread_(nullptr),
      ended_(false)
{
}

ServicePipeProxy::~ServicePipeProxy()
{
    // A derived destructor may have done this already, as TroubleshooterProxy's does; the second
    // run finds connection_ null.
    EndConnection();
}

void ServicePipeProxy::EndConnection()
{
    QSharedPointer<Protocol> connection;
    // The member is emptied before the reference is dropped, so what runs during the release finds
    // connection_ null, and LogDisconnected then writes nothing.
    connection.swap(connection_);
    SetProtocol({});
    connection.reset();
}

void ServicePipeProxy::Attach(QSharedPointer<Protocol> const& protocol, System::Delegate<void()> const& disposed)
{
    connection_ = protocol;
    peer_ = protocol->GetPeerCredentials();
    // Set before the caller starts the protocol, so that even a connection that ends at once
    // reaches the disposal routine.
    protocol->SetDisposedDelegate(disposed);
    SetProtocol(protocol);
}

void ServicePipeProxy::Close()
{
    if (QSharedPointer<Protocol> const connection = connection_)
        connection->Disconnect();
    // MarkEnded comes when this thread's receive routine ends, so waiting for it here would never
    // finish.
    if (QThread::currentThread() == receivingThread_)
        return;
    QMutexLocker guard(&endLock_);
    // The flag is tested before the first wait, since the end may have come already, and again
    // after each wake-up, which may be spurious.
    while (!ended_)
        endCondition_.wait(&endLock_);
}

void ServicePipeProxy::MarkEnded()
{
    QMutexLocker guard(&endLock_);
    // Changed under the lock, so that a Close between its test and its wait cannot miss the
    // wake-up; it never goes back to false.
    ended_ = true;
    endCondition_.wakeAll();
}

// Only a connection whose handshake said it was connected says it has gone,
// and a stranger's line counts with its uid's other lines.
void ServicePipeProxy::LogDisconnected() const
{
    if (!admitted_ || !connection_)
        return;
    connection_->WritePeerLine("     ", QString("%1: Disconnected %2 with session id = %3")
                                           .arg(System::Type::GetShortName(typeid(*this)), peerName_)
                                           .arg(sessionId_));
}

bool ServicePipeProxy::Admit(QString const& buildTag)
{
    QString const className = System::Type::GetShortName(typeid(*this));
    // Each handshake pushes the whole state: a repeated one would be a peer's lever on the service's work.
    if (admitted_)
    {
        GetProtocol()->WritePeerLine("WARN ", className + ": InitializeConnection repeated by " + peer_.Describe() +
                                                  "; ignored");
        return false;
    }
    // The peer chooses when its handshake comes: by then the pid that connected
    // may be another process's, so the session is only that of the same process.
    loginSession_ = LoginSessions::Get().GetPeerSession(peer_);
    sessionId_ = LoginSessions::SessionNumber(loginSession_);
    userSid_ = peer_.known ? QString::number(peer_.uid) : QString();
    GetProtocol()->WritePeerLine("     ", QString("%1: Connected %2 with session id = %3 and SID = %4")
                                             .arg(className, peerName_)
                                             .arg(sessionId_)
                                             .arg(userSid_));
    if (buildTag != BUILD_TAG)
    {
        // The tag and BUILD_TAG go in with one arg() call: a "%5" within the peer's tag then stays
        // plain text instead of being filled in.
        GetProtocol()->WritePeerLine("ERROR", QString("%1: %2 with session id = %3 has version %4 but Service's "
                                                      "version is %5")
                                                  .arg(className, peerName_)
                                                  .arg(sessionId_)
                                                  .arg(System::CutForLog(buildTag), BUILD_TAG));
        GetProtocol()->Disconnect();
        return false;
    }
    // Set only after the session fields are filled: the roster's CopyInstances reads this flag and
    // hands the proxy out from then on.
    admitted_ = true;
    GetProtocol()->Admit();
    return true;
}

bool ServicePipeProxy::AdmitCall(QString const& name)
{
    // Noted before the check, so that a Close made from within a call recognises its own thread.
    receivingThread_ = QThread::currentThread();
    // The handshake passes here even when it is repeated; Admit is what turns the second one down.
    if (admitted_ || name == "InitializeConnection")
        return true;
    GetProtocol()->WritePeerLine("WARN ", System::Type::GetShortName(typeid(*this)) + ": " + name +
                                              " before the handshake from uid " + QString::number(peer_.uid));
    GetProtocol()->Disconnect();
    return false;
}

bool ServicePipeProxy::MayPassPeerRule(PeerCredentials const& peer)
{
    return IsSystemPeer(peer) || (peer.known && LoginSessions::Get().IsUserActiveOnSeat(peer.uid));
}

std::shared_ptr<ConnectionAdmissions> ServicePipeProxy::PipesAdmissions()
{
    static QMutex lock;
    static std::weak_ptr<ConnectionAdmissions> current;
    QMutexLocker guard(&lock);
    // Looking up and making happen under one lock, so two callers cannot each make their own; the
    // weak pointer does not keep the object alive.
    std::shared_ptr<ConnectionAdmissions> admissions = current.lock();
    if (!admissions)
    {
        admissions = std::make_shared<ConnectionAdmissions>();
        current = admissions;
    }
    return admissions;
}

bool ServicePipeProxy::IsPeerInControl() const
{
    // Tested before uid is read, so that whatever uid holds for an unknown peer cannot count as
    // root.
    if (!peer_.known)
        return false;
    if (peer_.uid == 0)
        return true;
    if (!System::RuntimePaths::GetRoot().isEmpty() && peer_.uid == ::getuid())
        return true;
    // Looked up at each question, so a switch of the seat's session takes effect with the next
    // call sent.
    return IsSessionActiveOnSeat();
}

// Per uid the first line, then one a minute with the count: an idle agent of
// another user is pushed to every second.
RepeatedLogLines& ServicePipeProxy::WithheldLines()
{
    static RepeatedLogLines lines(1, WithheldLineIntervalMilliseconds);
    return lines;
}

void ServicePipeProxy::ForgetWithheldLines()
{
    WithheldLines().Forget();
}

bool ServicePipeProxy::Withholds(QString const& name) const
{
    // The name is tested first: calls without personal data cost no session lookup and write no
    // line.
    if (!PersonalData::IsCarriedBy(name) || IsPeerInControl())
        return false;
    WithheldLines().Write("uid " + QString::number(peer_.uid), "WARN ",
                System::Type::GetShortName(typeid(*this)) + ": personal data of " + name + " withheld from uid " +
                    QString::number(peer_.uid) + ", whose session is not active on a seat");
    return true;
}

bool ServicePipeProxy::IsSessionActiveOnSeat() const
{
    return LoginSessions::Get().IsActiveOnSeat(loginSession_);
}

} // namespace Communication
} // namespace Zorv

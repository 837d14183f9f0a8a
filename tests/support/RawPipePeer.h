#pragma once

#include "Basis/Communication/Protocol.h"
#include "Basis/System/EventHandle.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace Zorv {
namespace Testing {

// A bare end of a pipe for what a real peer does not show or produce: it keeps
// one connection, records every frame's payload and answers nothing unless the
// test sends something.
class RawPipePeer
{
public:
    enum Role
    {
        Listening,  // takes the first connection to the pipe
        Connecting  // connects to the pipe at once
    };

    explicit RawPipePeer(QString const& pipeName, Role role = Listening);
    ~RawPipePeer();
    RawPipePeer(RawPipePeer const&) = delete;
    RawPipePeer& operator=(RawPipePeer const&) = delete;

    bool IsConnected();
    // The payload of the next frame (its channel name included), or empty when none came in time.
    QByteArray WaitForFrame(int timeoutMilliseconds = 60000);
    void SendFrame(QByteArray const& payload);
    // True once the connection has ended.
    bool WaitForEnd(int timeoutMilliseconds = 60000);

private:
    void Accept(QSharedPointer<Communication::Protocol> protocol);
    void Receive(QString const& channel, Communication::ProtocolMessage& message, bool& handled);

    QString pipeName_;
    Role role_;
    System::CriticalSection lock_;
    QSharedPointer<Communication::Protocol> protocol_;
    QList<QByteArray> frames_;
    System::EventHandle frameArrived_ = System::EventHandle::CreateAutoResetEvent();
    System::EventHandle ended_ = System::EventHandle::CreateAutoResetEvent();
    bool hasEnded_ = false;
};

} // namespace Testing
} // namespace Zorv

#pragma once

#include "Basis/Communication/PipeProtocol.h"
#include "Basis/Communication/RemoteInvoker.h"
#include "Basis/System/EventHandle.h"

#include <QByteArray>
#include <QList>
#include <algorithm>
#include <cstring>
#include <atomic>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace Zorv {
namespace Testing {

using Communication::ProtocolMessage;
using Communication::Protocol;
using Communication::RemoteInvoker;

// Callee of the tests: one callback per kind of signature and thread.
class TestInvoker : public RemoteInvoker
{
public:
    explicit TestInvoker(System::SynchronizeInvoke* queue = nullptr) : queue_(queue) {}

    void InitCallbacks() override
    {
        ++initCount;
        RegisterCallback<&TestInvoker::StartScanning>("StartScanning", this);
        RegisterCallback<&TestInvoker::Record>("Record", this);
        RegisterCallback<&TestInvoker::Add>("Add", this);
        RegisterCallback<&TestInvoker::Add>("AddOnQueue", this, queue_);
        RegisterCallback<&TestInvoker::Total>("Total", this);
        RegisterCallback<&TestInvoker::Reverse>("Reverse", this);
        RegisterCallback<&TestInvoker::Explode>("Explode", this);
        RegisterCallback<&TestInvoker::Finished>("Finished", this);
        RegisterCallback<&TestInvoker::Handshake>("Handshake", this);
    }

    // What an owner does after a successful handshake on a listener that leaves admission to it.
    bool Handshake(bool passesPeerRule)
    {
        GetProtocol()->Admit();
        GetProtocol()->SettlePeerRule(passesPeerRule);
        return true;
    }

    void StartScanning() { ++scans; }
    void Record(int value, QString const& text)
    {
        System::CriticalSectionLock guard(lock);
        records.append(value);
        (void)text;
    }
    int Add(int a, int b) { return a + b; }
    long long Total()
    {
        long long sum = 0;
        {
            System::CriticalSectionLock guard(lock);
            for (int value : records)
                sum += value;
        }
        return sum;
    }
    QString Reverse(QString const& text)
    {
        QString reversed = text;
        std::reverse(reversed.begin(), reversed.end());
        return reversed;
    }
    void Explode() { throw std::runtime_error("boom"); }
    // The peer's last call: everything it sent before has arrived and it has
    // its answers.
    void Finished() { finished.Set(); }

    QList<int> GetRecords()
    {
        System::CriticalSectionLock guard(lock);
        return records;
    }

    std::atomic<int> initCount{0};
    std::atomic<int> scans{0};
    System::CriticalSection lock;
    QList<int> records;
    System::EventHandle finished = System::EventHandle::CreateAutoResetEvent();

private:
    System::SynchronizeInvoke* queue_;
};

// A started connection with its invoker, and the disposals it has seen.
struct Endpoint
{
    explicit Endpoint(System::SynchronizeInvoke* queue = nullptr) : invoker(queue) {}

    void Attach(QSharedPointer<Protocol> const& attached)
    {
        protocol = attached;
        protocol->SetDisposedDelegate([this] {
            ++disposedCount;
            disposed.Set();
        });
        invoker.SetProtocol(protocol);
        protocol->Start();
    }

    // Ends the connection and waits for its receive thread before letting go.
    ~Endpoint()
    {
        if (!protocol)
            return;
        protocol->Disconnect();
        if (disposedCount == 0)
            disposed.WaitOne(10000);
        invoker.SetProtocol({});
        protocol.reset();
    }

    TestInvoker invoker;
    QSharedPointer<Protocol> protocol;
    std::atomic<int> disposedCount{0};
    System::EventHandle disposed = System::EventHandle::CreateAutoResetEvent();
};

// A pipe connection whose other end the test reads and writes as raw bytes.
struct RawLink : Endpoint
{
    explicit RawLink(System::SynchronizeInvoke* queue = nullptr) : Endpoint(queue)
    {
        int ends[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
            throw std::runtime_error("socketpair");
        raw = ends[1];
        Attach(QSharedPointer<Protocol>(new Communication::PipeProtocol(ends[0])));
    }
    ~RawLink() { ::close(raw); }

    void Write(QByteArray const& bytes) const
    {
        for (int done = 0; done < bytes.size();)
        {
            ssize_t const written = ::send(raw, bytes.constData() + done, bytes.size() - done, MSG_NOSIGNAL);
            if (written <= 0)
                return;
            done += static_cast<int>(written);
        }
    }

    // Up to count bytes, or fewer when the link closed or stayed silent for the time-out.
    QByteArray Read(int count, int timeoutMilliseconds = 10000) const
    {
        QByteArray bytes;
        while (bytes.size() < count)
        {
            pollfd descriptor{raw, POLLIN, 0};
            if (::poll(&descriptor, 1, timeoutMilliseconds) != 1)
                break;
            char chunk[4096];
            ssize_t const got = ::recv(raw, chunk, std::min<size_t>(sizeof chunk, count - bytes.size()), 0);
            if (got <= 0)
                break;
            bytes.append(chunk, static_cast<int>(got));
        }
        return bytes;
    }

    // One whole frame (length field included), or what arrived of it.
    QByteArray ReadFrame() const
    {
        QByteArray const header = Read(4);
        if (header.size() < 4)
            return header;
        int length = 0;
        std::memcpy(&length, header.constData(), 4);
        return header + Read(length);
    }

    // True when the other end has closed the link.
    bool WaitForEnd() const
    {
        pollfd descriptor{raw, POLLIN, 0};
        char byte = 0;
        return ::poll(&descriptor, 1, 10000) == 1 && ::recv(raw, &byte, 1, 0) == 0;
    }

    int raw = -1;
};

// The frame of a message: its length, then its unread bytes.
inline QByteArray Frame(ProtocolMessage const& message)
{
    int const length = message.GetBufferLen();
    return QByteArray(reinterpret_cast<char const*>(&length), 4) + QByteArray(message.GetBuffer(), length);
}

template <typename... A>
QByteArray CallFrame(RemoteInvoker::REMOTE_CALL_KIND kind, int id, QString const& name, A const&... args)
{
    return Frame(*RemoteInvoker::CreateMessage(kind, id, name, args...));
}

} // namespace Testing
} // namespace Zorv

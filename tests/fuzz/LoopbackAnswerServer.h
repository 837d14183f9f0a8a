#pragma once

// The loopback HTTP server of the fuzz targets whose input is what a server
// answers: one listener for the whole process, whose answers each input
// replaces. Each connection gets the next answer after its request's head and
// body, then the end of the stream. The server ends each exchange first but
// waits until the client has read the answer and left, so that TIME_WAIT stays
// on the listener's one port and no reset loses an answer.
#include "tools/ToolSupport/LoopbackListener.h"

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QString>
#include <cerrno>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Zorv {
namespace Testing {

class LoopbackAnswerServer
{
public:
    // Between the answers an input holds, in the order the requests come.
    static QByteArray Separator() { return QByteArrayLiteral("\n%%\n"); }

    // The process's one server, started at the first call and never stopped:
    // its thread only ever waits on its own socket.
    static LoopbackAnswerServer& Get()
    {
        static auto* server = new LoopbackAnswerServer;
        return *server;
    }

    // From now on the nth connection gets answers[n % count]; none: each is
    // closed at once after its request.
    void SetAnswers(QList<QByteArray> const& answers)
    {
        QMutexLocker guard(&lock_);
        answers_ = answers;
        served_ = 0;
    }
    // The input cut at each separator.
    static QList<QByteArray> Split(QByteArray const& input)
    {
        QList<QByteArray> parts;
        int start = 0;
        for (int end; (end = input.indexOf(Separator(), start)) >= 0; start = end + Separator().size())
            parts.append(input.mid(start, end - start));
        parts.append(input.mid(start));
        return parts;
    }
    // The answers the input holds, cut at each separator.
    void SetAnswersFrom(QByteArray const& input) { SetAnswers(Split(input)); }

    // The connections answered since the answers were last set.
    int Served()
    {
        QMutexLocker guard(&lock_);
        return served_;
    }

    int Port() const { return listener_.GetPort(); }
    // "127.0.0.1:<port>"
    QString Authority() const { return QString("127.0.0.1:%1").arg(Port()); }
    QString Url(char const* path) const { return "http://" + Authority() + path; }

private:
    // The client comes at once: this only ends a wait whose client died.
    static int const WaitMilliseconds = 10000;

    LoopbackAnswerServer() : listener_([this](int connection) { Serve(connection); }) {}

    void Serve(int connection)
    {
        QByteArray answer;
        {
            QMutexLocker guard(&lock_);
            if (!answers_.isEmpty())
                answer = answers_.at(served_++ % answers_.size());
        }
        Answer(connection, answer);
        close(connection);
    }

    static bool Receive(int connection, QByteArray& received)
    {
        pollfd waiting{connection, POLLIN, 0};
        int ready;
        // The fuzzer's own timer interrupts waits.
        while ((ready = poll(&waiting, 1, WaitMilliseconds)) < 0 && errno == EINTR)
        {
        }
        if (ready <= 0)
            return false;
        char buffer[4096];
        ssize_t count;
        while ((count = recv(connection, buffer, sizeof buffer, 0)) < 0 && errno == EINTR)
        {
        }
        if (count <= 0)
            return false;
        received.append(buffer, static_cast<int>(count));
        return true;
    }

    // The request is read whole first: closing on unread bytes would reset
    // the connection and lose the answer.
    static void Answer(int connection, QByteArray const& answer)
    {
        QByteArray received;
        int headEnd;
        while ((headEnd = received.indexOf("\r\n\r\n")) < 0)
        {
            if (!Receive(connection, received))
                return;
        }
        int bodyLength = 0;
        for (QByteArray const& line : received.left(headEnd).split('\n'))
        {
            if (line.toLower().startsWith("content-length:"))
                bodyLength = line.mid(15).trimmed().toInt();
        }
        while (received.size() < headEnd + 4 + bodyLength)
        {
            if (!Receive(connection, received))
                return;
        }
        for (int sent = 0; sent < answer.size();)
        {
            ssize_t const count = send(connection, answer.constData() + sent, answer.size() - sent, MSG_NOSIGNAL);
            if (count < 0 && errno == EINTR)
                continue;
            if (count <= 0)
                break;
            sent += static_cast<int>(count);
        }
        shutdown(connection, SHUT_WR);
        // Until the client leaves, so that nothing it still sends resets the answer.
        while (Receive(connection, received))
            received.clear();
    }

    QMutex lock_;
    QList<QByteArray> answers_;
    int served_ = 0;
    LoopbackListener listener_;
};

} // namespace Testing
} // namespace Zorv

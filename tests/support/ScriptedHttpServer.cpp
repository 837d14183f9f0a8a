/*
 * Answers scripted HTTP requests over loopback sockets. The listener passes each connection's
 * descriptor to Answer, which wraps it in a PlainConnection and has it serve the script while
 * filling the request log that GetRequests reads.
 */
#include "tests/support/ScriptedHttpServer.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Zorv {
namespace Testing {

namespace {

// How often a waiting connection looks at the stop flag.
int const PollMilliseconds = 50;

class PlainConnection : public HttpServerConnection
{
public:
    PlainConnection(int descriptor, LoopbackListener const& listener) : descriptor_(descriptor), listener_(listener) {}
    // Owns the descriptor: the temporary in Answer closes it once Serve returns.
    ~PlainConnection() override { close(descriptor_); }

    QByteArray Receive() override
    {
        char buffer[4096];
        ssize_t const count = recv(descriptor_, buffer, sizeof buffer, 0);
        // End of stream and a failed read both come back as an empty array.
        return count > 0 ? QByteArray(buffer, static_cast<int>(count)) : QByteArray();
    }

    bool Send(QByteArray const& data) override
    {
        char const* next = data.constData();
        size_t left = static_cast<size_t>(data.size());
        while (left > 0)
        {
            // May take only part of the data, hence the loop; MSG_NOSIGNAL turns a departed client
            // into a false result instead of a SIGPIPE that would end the test program.
            ssize_t const sent = send(descriptor_, next, left, MSG_NOSIGNAL);
            if (sent <= 0)
                return false;
            next += sent;
            left -= static_cast<size_t>(sent);
        }
        return true;
    }

    void WaitForClientToLeave() override
    {
        while (!listener_.IsStopping())
        {
            pollfd waiting = {descriptor_, POLLIN, 0};
            char byte;
            // The time limit brings the loop back to the stop flag; a peeked result of 0 means the
            // client closed, a negative one that the socket failed.
            if (poll(&waiting, 1, PollMilliseconds) > 0 && recv(descriptor_, &byte, 1, MSG_PEEK) <= 0)
                return;
        }
    }

private:
    int descriptor_;
    LoopbackListener const& listener_;
};

} // namespace

ScriptedHttpServer::ScriptedHttpServer(Script const& script)
    : script_(script), listener_([this](int connection) { Answer(connection); })
{
}

QString ScriptedHttpServer::Url(QString const& path) const
{
    return QString("http://127.0.0.1:%1%2").arg(listener_.GetPort()).arg(path);
}

QList<ScriptedHttpServer::Request> ScriptedHttpServer::GetRequests() const
{
    return requests_.Get();
}

void ScriptedHttpServer::Answer(int connection)
{
    PlainConnection(connection, listener_).Serve(script_, requests_);
}

} // namespace Testing
} // namespace Zorv

// The transport next to its physical limit, measured in the same run: a
// request with a 64-byte argument and its response over a pipe, and one-way
// 1 KiB calls, each beside a bare socketpair moving the same bytes between two
// threads. Compare TransportBench/<case> with SocketpairBench/<case>. Every
// iteration checks what came back, so a call that never went cannot look fast.
#include "Basis/Communication/PipeProtocol.h"
#include "Basis/Communication/RemoteInvoker.h"
#include "bench/BenchProcess.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace Zorv::Communication;
using Zorv::System::EventHandle;

namespace {

// The argument sizes are shared by both sides of each comparison: the transport cases send them as
// arguments, the socketpair cases derive their frame lengths from messages built with them.
int const RoundTripArgumentBytes = 64;
int const OneWayArgumentBytes = 1024;
// At 1000 calls the one closing request weighs little: a batch carries 1000 * 1024 = 1,024,000
// argument bytes against a single round trip.
int const OneWayBatch = 1000;

class BenchInvoker : public RemoteInvoker
{
public:
    // Callers reach these methods by the registered string, so a name here has to match the one
    // given to BeginInvoke or InvokeAsync exactly.
    void InitCallbacks() override
    {
        RegisterCallback<&BenchInvoker::Echo>("Echo", this);
        RegisterCallback<&BenchInvoker::Sink>("Sink", this);
        RegisterCallback<&BenchInvoker::Received>("Received", this);
    }
    QByteArray Echo(QByteArray const& bytes) { return bytes; }
    // Counts a call only if its argument arrived with bytes in it, so a call delivered empty
    // leaves the total short and fails the batch's check.
    void Sink(QByteArray const& bytes) { received_ += bytes.size() > 0 ? 1 : 0; }
    int Received() { return received_; }

private:
    // Runs on for the life of the pair and is never reset: after three full batches it stands at
    // 3000, which is why the caller compares it with a running sum too.
    int received_ = 0;
};

// Both ends of one pipe connection, each with its invoker.
class PipePair
{
public:
    PipePair()
    {
        Zorv::Bench::EnsureApplication("TransportBench");
        Zorv::Bench::EnsureRoot();
        // Listening comes before Connect so that there is an endpoint to connect to. On both ends
        // the invoker gets its protocol before Start, so nothing a started connection delivers can
        // precede the invoker's attachment.
        PipeProtocol::StartListening("TransportBench", [this](QSharedPointer<Protocol> connection) {
            server_.SetProtocol(connection);
            serverProtocol_ = connection;
            connection->Start();
            accepted_.Set();
        });
        clientProtocol_ = PipeProtocol::Connect("TransportBench");
        client_.SetProtocol(clientProtocol_);
        clientProtocol_->Start();
        // The accept handler stores serverProtocol_ before it signals, so after the signal the
        // destructor has a server side to disconnect.
        accepted_.WaitOne(10000);
    }
    ~PipePair()
    {
        // Both connections go down before the invokers let go of them. Listening stops while the
        // object still exists, because the accept handler holds this; it also gives the name back
        // for the next pair, since the benchmark library may run a function several times to
        // settle its iteration count.
        clientProtocol_->Disconnect();
        serverProtocol_->Disconnect();
        client_.SetProtocol({});
        server_.SetProtocol({});
        clientProtocol_.reset();
        serverProtocol_.reset();
        PipeProtocol::StopListening("TransportBench");
    }
    BenchInvoker& Client() { return client_; }

private:
    BenchInvoker client_;
    BenchInvoker server_;
    QSharedPointer<Protocol> clientProtocol_;
    QSharedPointer<Protocol> serverProtocol_;
    EventHandle accepted_ = EventHandle::CreateAutoResetEvent();
};

// Gives the length the socketpair has to move for a message: a buffer of 100 bytes counts as 104.
int FrameBytes(QSharedPointer<ProtocolMessage> const& message)
{
    return 4 + message->GetBufferLen();
}

// Moves exactly count bytes or fails. A stream socket may take or give less than asked: if 700 of
// 1100 bytes move first, the next call starts at offset 700 and asks for 400. A count of 0
// succeeds without touching the socket.
bool Transfer(int socket, char* bytes, int count, bool sending)
{
    for (int done = 0; done < count;)
    {
        // MSG_NOSIGNAL turns a send to a closed peer into an error return; otherwise SIGPIPE would
        // end the whole process.
        ssize_t const moved = sending ? ::send(socket, bytes + done, count - done, MSG_NOSIGNAL)
                                      : ::recv(socket, bytes + done, count - done, 0);
        // Zero counts as failure too: recv returns it when the other end has shut down, which is
        // how the peer's thread learns to stop.
        if (moved <= 0)
            return false;
        done += static_cast<int>(moved);
    }
    return true;
}

// A socketpair with a second thread that reads a batch of frames of inBytes,
// then a closing frame of closeBytes, and answers with outBytes.
class SocketpairPeer
{
public:
    SocketpairPeer(int inBytes, int batch, int closeBytes, int outBytes)
    {
        ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends_);
        // Started only after the socketpair call has filled ends_, which the thread uses at once.
        // The sizes are captured by value because the thread outlives the constructor's
        // parameters.
        thread_ = std::thread([this, inBytes, batch, closeBytes, outBytes] {
            // One buffer takes both the batch frames and the closing frame, hence the larger of
            // the two sizes.
            QByteArray in(qMax(inBytes, closeBytes), '\0'), out(outBytes, '\0');
            for (;;)
            {
                for (int i = 0; i < batch; ++i)
                    if (!Transfer(ends_[1], in.data(), inBytes, false))
                        return;
                if (!Transfer(ends_[1], in.data(), closeBytes, false) || !Transfer(ends_[1], out.data(), outBytes, true))
                    return;
            }
        });
    }
    // The shutdown wakes the thread from a blocked recv, so the join can finish. The descriptors
    // are closed only after that, when the thread can no longer use them.
    ~SocketpairPeer()
    {
        ::shutdown(ends_[0], SHUT_RDWR);
        thread_.join();
        ::close(ends_[0]);
        ::close(ends_[1]);
    }
    int Socket() const { return ends_[0]; }

private:
    int ends_[2];
    std::thread thread_;
};

} // namespace

static void TransportBench_RoundTrip64(benchmark::State& state)
{
    PipePair pair;
    QByteArray const argument(RoundTripArgumentBytes, 'a');
    for (auto _ : state)
    {
        auto const echoed = pair.Client().BeginInvoke<QByteArray>("Echo", argument);
        // The order matters: the result is taken and compared only once the wait has succeeded and
        // the call is known to be complete.
        if (!echoed->Wait(10000) || !echoed->IsCompleted() || echoed->EndInvoke() != argument)
        {
            state.SkipWithError("the echo did not come back");
            break;
        }
    }
}
// Real time, because much of the work happens on other threads, whose CPU time the calling
// thread's clock does not show.
BENCHMARK(TransportBench_RoundTrip64)->UseRealTime();

static void SocketpairBench_RoundTrip64(benchmark::State& state)
{
    QByteArray const argument(RoundTripArgumentBytes, 'a');
    // The messages are built only for their lengths, so the bare sockets carry as many bytes as
    // the real call; the contents sent are filler.
    int const request = FrameBytes(RemoteInvoker::CreateMessage(RemoteInvoker::Request, 1, "Echo", argument));
    int const response = FrameBytes(RemoteInvoker::CreateMessage(RemoteInvoker::Response, 1, "Echo", argument));
    // A batch of 1 with a closing frame of 0 bytes reduces the peer to plain request and response.
    SocketpairPeer peer(request, 1, 0, response);
    QByteArray out(request, 'a'), in(response, '\0');
    for (auto _ : state)
    {
        if (!Transfer(peer.Socket(), out.data(), request, true) || !Transfer(peer.Socket(), in.data(), response, false))
        {
            state.SkipWithError("the socketpair failed");
            break;
        }
    }
}
BENCHMARK(SocketpairBench_RoundTrip64)->UseRealTime();

// One iteration: a batch of one-way 1 KiB calls, closed by one request that
// returns once the callee has taken them all.
static void TransportBench_OneWay1KiB(benchmark::State& state)
{
    PipePair pair;
    QByteArray const argument(OneWayArgumentBytes, 'a');
    int sent = 0;
    for (auto _ : state)
    {
        for (int i = 0; i < OneWayBatch; ++i)
            pair.Client().InvokeAsync("Sink", argument);
        sent += OneWayBatch;
        // Goes out behind the batch on the same connection, so its answer equals sent only if the
        // callee has handled every earlier call; the second iteration expects 2000.
        auto const done = pair.Client().BeginInvoke<int>("Received");
        if (!done->Wait(10000) || !done->IsCompleted() || done->EndInvoke() != sent)
        {
            state.SkipWithError("the callee did not receive every call");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * OneWayBatch);
}
BENCHMARK(TransportBench_OneWay1KiB)->UseRealTime();

static void SocketpairBench_OneWay1KiB(benchmark::State& state)
{
    QByteArray const argument(OneWayArgumentBytes, 'a');
    int const call = FrameBytes(RemoteInvoker::CreateMessage(RemoteInvoker::OneWayCall, 0, "Sink", argument));
    int const request = FrameBytes(RemoteInvoker::CreateMessage(RemoteInvoker::Request, 1, "Received"));
    int const response = FrameBytes(RemoteInvoker::CreateMessage(RemoteInvoker::Response, 1, "Received", 0));
    SocketpairPeer peer(call, OneWayBatch, request, response);
    // The closing request is sent from this buffer as well, which works because it carries no
    // argument and is shorter than a call with its 1 KiB.
    QByteArray out(call, 'a'), in(response, '\0');
    for (auto _ : state)
    {
        bool moved = true;
        // Transfer stands before the && so that every send is attempted, while one failure keeps
        // moved false for the rest of the batch.
        for (int i = 0; i < OneWayBatch; ++i)
            moved = Transfer(peer.Socket(), out.data(), call, true) && moved;
        if (!moved || !Transfer(peer.Socket(), out.data(), request, true) ||
            !Transfer(peer.Socket(), in.data(), response, false))
        {
            state.SkipWithError("the socketpair failed");
            break;
        }
    }
    // Counts the one-way calls alone, as the transport case does, so the two item rates compare
    // directly.
    state.SetItemsProcessed(state.iterations() * OneWayBatch);
}
BENCHMARK(SocketpairBench_OneWay1KiB)->UseRealTime();

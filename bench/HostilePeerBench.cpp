// What hostile local peers cost a listening process in the release build,
// with the connection limits in place: memory and threads, read from the
// process itself. Each case runs once; its figures are the counters. The
// Hostile_MemoryLimit case runs the listener under a real address-space limit,
// which the sanitizer build cannot try. The Service cases run the service
// program built with this benchmark (or the one HOSTILE_PEER_BENCH_SERVICE
// names, to compare builds) under a private root, with the signed content
// built beside that program installed there, with its peers as uid 65534 when
// the benchmark runs as root, and read its figures from /proc.
#include "Basis/Communication/PipeProtocol.h"
#include "Basis/Communication/RemoteInvoker.h"
#include "Basis/System/Logger.h"
#include "Basis/System/RuntimePaths.h"
#include "Basis/System/Settings.h"
#include "bench/AgentHandshake.h"
#include "bench/BenchProcess.h"
#include "bench/ServiceProgram.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstring>
#include <csignal>
#include <fcntl.h>
#include <grp.h>
#include <linux/sockios.h>
#include <memory>
#include <poll.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace Zorv::Communication;
using Zorv::Bench::ProcessStatus;

namespace {

double const MiB = 1024.0 * 1024.0;

class EchoInvoker : public RemoteInvoker
{
public:
    void InitCallbacks() override { RegisterCallback<&EchoInvoker::Echo>("Echo", this); }
    QByteArray Echo(QByteArray const& bytes) { return bytes; }
};

// Keeps every connection it accepts and counts them and their ends.
class Server
{
public:
    explicit Server(QString const& pipeName) : pipeName_(pipeName)
    {
        PipeProtocol::StartListening(pipeName, [this](QSharedPointer<Protocol> connection) {
            auto* invoker = new EchoInvoker;
            connection->SetDisposedDelegate([this] { ++disposed; });
            invoker->SetProtocol(connection);
            ++accepted;
            invokers_.push_back(invoker);
            connection->Start();
        });
    }
    ~Server()
    {
        PipeProtocol::StopListening(pipeName_);
        for (EchoInvoker* invoker : invokers_)
        {
            if (invoker->GetProtocol() != nullptr)
                invoker->GetProtocol()->Disconnect();
        }
        WaitForDisposals();
        for (EchoInvoker* invoker : invokers_)
        {
            invoker->SetProtocol({});
            delete invoker;
        }
    }
    bool WaitForDisposals() const { return WaitFor([this] { return disposed == accepted; }); }
    template <typename Condition>
    static bool WaitFor(Condition const& condition)
    {
        for (int turn = 0; turn < 60000; ++turn)
        {
            if (condition())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    std::atomic<int> accepted{0};
    std::atomic<int> disposed{0};

private:
    QString pipeName_;
    std::vector<EchoInvoker*> invokers_;
};


bool SendAll(int fd, QByteArray const& bytes)
{
    for (int done = 0; done < bytes.size();)
    {
        ssize_t const sent =
            ::send(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done), MSG_NOSIGNAL);
        if (sent <= 0)
            return false;
        done += static_cast<int>(sent);
    }
    return true;
}

void WaitUntilTakenIn(int fd)
{
    int unread = 1;
    for (int turn = 0; turn < 60000 && ::ioctl(fd, SIOCOUTQ, &unread) == 0 && unread > 0; ++turn)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// A peer process: runs the attack, says so with one byte, then holds its
// connections until the benchmark closes the pipe.
class Peer
{
public:
    template <typename Attack>
    explicit Peer(Attack const& attack)
    {
        int ready[2], hold[2];
        if (::pipe2(ready, O_CLOEXEC) != 0 || ::pipe2(hold, O_CLOEXEC) != 0)
            std::abort();
        pid_ = ::fork();
        if (pid_ == 0)
        {
            ::close(hold[1]);
            attack();
            char byte = 'R';
            ssize_t ignored = ::write(ready[1], &byte, 1);
            ignored = ::read(hold[0], &byte, 1);
            (void)ignored;
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(hold[0]);
        ready_ = ready[0];
        hold_ = hold[1];
    }
    bool WaitReady() const
    {
        char byte = 0;
        return ::read(ready_, &byte, 1) == 1;
    }
    ~Peer()
    {
        ::close(hold_);
        ::close(ready_);
        ::waitpid(pid_, nullptr, 0);
    }

private:
    pid_t pid_;
    int ready_ = -1;
    int hold_ = -1;
};

QByteArray LengthField(int length)
{
    return QByteArray(reinterpret_cast<char const*>(&length), 4);
}

// The frame of an "Echo" request, as the peer writes it.
QByteArray EchoRequest(QByteArray const& argument)
{
    QSharedPointer<ProtocolMessage> const request =
        RemoteInvoker::CreateMessage(RemoteInvoker::Request, 1, "Echo", argument);
    return LengthField(request->GetBufferLen()) + QByteArray(request->GetBuffer(), request->GetBufferLen());
}

void EnsureEnvironment()
{
    Zorv::Bench::EnsureApplication("HostilePeerBench");
    Zorv::Bench::EnsureRoot();
}

} // namespace

// Four connections announce the largest frame and send 1,000 bytes of it.
static void Hostile_AnnouncedFrames(benchmark::State& state)
{
    EnsureEnvironment();
    for (auto _ : state)
    {
        Server server("HostileAnnounce");
        double const before = ProcessStatus("VmRSS:");
        {
            Peer peer([] {
                std::vector<int> sockets;
                for (int i = 0; i < 4; ++i)
                {
                    sockets.push_back(PipeProtocol::ConnectSocket("HostileAnnounce"));
                    SendAll(sockets.back(), LengthField(FrameLimits::Largest) + QByteArray(1000, 'x'));
                }
                for (int fd : sockets)
                    WaitUntilTakenIn(fd);
            });
            peer.WaitReady();
            state.counters["rss_growth_MiB"] = (ProcessStatus("VmRSS:") - before) / MiB;
        }
        state.counters["all_ended"] = server.WaitForDisposals();
    }
}
BENCHMARK(Hostile_AnnouncedFrames)->Iterations(1)->Unit(benchmark::kMillisecond);

// 60 requests whose 2 MiB answers the peer never reads (120 MiB).
static void Hostile_UnreadAnswers(benchmark::State& state)
{
    EnsureEnvironment();
    for (auto _ : state)
    {
        Server server("HostileUnread");
        double const before = Zorv::Bench::RestartPeakResidentSet();
        {
            Peer peer([] {
                int const fd = PipeProtocol::ConnectSocket("HostileUnread");
                QByteArray const frame = EchoRequest(QByteArray(2 * 1024 * 1024, 'e'));
                for (int i = 0; i < 60 && SendAll(fd, frame); ++i)
                {
                }
            });
            peer.WaitReady();
            state.counters["closed"] = server.WaitFor([&server] { return server.disposed == 1; });
        }
        state.counters["peak_rss_growth_MiB"] = (Zorv::Bench::PeakResidentSet() - before) / MiB;
    }
}
BENCHMARK(Hostile_UnreadAnswers)->Iterations(1)->Unit(benchmark::kMillisecond);

// 200 idle connections of one user.
static void Hostile_IdleConnections(benchmark::State& state)
{
    EnsureEnvironment();
    for (auto _ : state)
    {
        Server server("HostileIdle");
        double const threadsBefore = ProcessStatus("Threads:");
        {
            Peer peer([] {
                for (int i = 0; i < 200; ++i)
                    PipeProtocol::ConnectSocket("HostileIdle");
            });
            peer.WaitReady();
            int const limit = Listener::GetLimits().perUser;
            Server::WaitFor([&server, limit] { return server.accepted == limit; });
            state.counters["accepted"] = server.accepted.load();
            state.counters["threads_added"] = ProcessStatus("Threads:") - threadsBefore;
        }
    }
}
BENCHMARK(Hostile_IdleConnections)->Iterations(1)->Unit(benchmark::kMillisecond);

// 2,000 connections opened and closed at once, then a request on a fresh
// one, tried again (as agents do) while the flood still fills the user's share.
static void Hostile_ConnectCloseCycles(benchmark::State& state)
{
    EnsureEnvironment();
    QByteArray const frame = EchoRequest("ping");
    for (auto _ : state)
    {
        Server server("HostileCycles");
        int attempts = 0;
        bool answered = false;
        auto const start = std::chrono::steady_clock::now();
        {
            Peer peer([] {
                for (int i = 0; i < 2000; ++i)
                    ::close(PipeProtocol::ConnectSocket("HostileCycles"));
            });
            peer.WaitReady();
            for (; !answered && attempts < 1000; ++attempts)
            {
                int const fd = PipeProtocol::ConnectSocket("HostileCycles");
                char byte = 0;
                answered = SendAll(fd, frame) && ::recv(fd, &byte, 1, 0) == 1;
                ::close(fd);
                if (!answered)
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        }
        state.counters["cycles_and_answer_ms"] =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        state.counters["attempts"] = attempts;
        state.counters["answered"] = answered;
        state.counters["accepted"] = server.accepted.load();
    }
}
BENCHMARK(Hostile_ConnectCloseCycles)->Iterations(1)->Unit(benchmark::kMillisecond);

// The listener in a child whose address space is bounded; 16 peers each send
// a whole 64 MiB frame. Whatever fails for want of memory (a buffer, a
// thread) must end its connection the normal way.
static void Hostile_MemoryLimit(benchmark::State& state)
{
    EnsureEnvironment();
    for (auto _ : state)
    {
        int report[2];
        if (::pipe2(report, O_CLOEXEC) != 0)
            std::abort();
        QString const logFile = Zorv::System::RuntimePaths::GetRoot() + "/limit.log";
        pid_t const listener = ::fork();
        if (listener == 0)
        {
            Zorv::System::Logger::GetInstance()->SetFilename(logFile);
            Zorv::System::Logger::GetInstance()->SetLogEnabled(true);
            rlimit const limit{static_cast<rlim_t>(ProcessStatus("VmSize:")) + 256u * 1024 * 1024, RLIM_INFINITY};
            ::setrlimit(RLIMIT_AS, &limit);
            int counts[2] = {0, 0};
            {
                Server server("HostileLimit");
                char byte = 0;
                ssize_t ignored = ::write(report[1], &byte, 1);
                // The peers are done when the benchmark writes back.
                Server::WaitFor([&server] { return server.accepted == 16; });
                server.WaitForDisposals();
                counts[0] = server.accepted;
                counts[1] = server.disposed;
                ignored = ::write(report[1], counts, sizeof counts);
                (void)ignored;
            }
            ::_exit(0);
        }
        ::close(report[1]);
        char byte = 0;
        ssize_t ignored = ::read(report[0], &byte, 1);
        {
            Peer peer([] {
                std::vector<std::thread> senders;
                for (int i = 0; i < 16; ++i)
                {
                    senders.emplace_back([] {
                        int const fd = PipeProtocol::ConnectSocket("HostileLimit");
                        QByteArray const chunk(1024 * 1024, 'm');
                        bool open = SendAll(fd, LengthField(FrameLimits::Largest));
                        for (int sent = 0; open && sent < 64; ++sent)
                            open = SendAll(fd, chunk);
                        ::close(fd);
                    });
                }
                for (std::thread& sender : senders)
                    sender.join();
            });
            peer.WaitReady();
        }
        int counts[2] = {0, 0};
        ignored = ::read(report[0], counts, sizeof counts);
        (void)ignored;
        int status = 0;
        ::waitpid(listener, &status, 0);
        ::close(report[0]);
        state.counters["accepted"] = counts[0];
        state.counters["ended"] = counts[1];
        state.counters["listener_exit_code"] = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
        QFile log(logFile);
        QByteArray const lines = log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
        state.counters["receives_out_of_memory"] = lines.count("Receiving failed (std::bad_alloc");
        state.counters["threads_not_started"] = lines.count("Cannot start a thread");
    }
}
BENCHMARK(Hostile_MemoryLimit)->Iterations(1)->Unit(benchmark::kMillisecond);

using Zorv::Bench::ServiceProgram;

namespace {

char const* const AgentPipe = Zorv::Bench::AgentHandshake::PipeName;
uid_t const Nobody = 65534;

// In a peer process: the stranger the service must expect (65534 or another
// uid without an account), when there is one to become.
void BecomeStranger(uid_t uid = Nobody)
{
    if (::geteuid() != 0)
        return;
    if (::setgroups(0, nullptr) != 0 || ::setgid(uid) != 0 || ::setuid(uid) != 0)
        std::abort();
}

// Milliseconds from a fresh connection's handshake request to its answer, or -1.
double TimeHandshake(Zorv::Bench::AgentHandshake& client)
{
    auto const start = std::chrono::steady_clock::now();
    if (client.Handshake() < 0)
        return -1;
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> values)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

// 32 connections repeat the handshake for 3 s: how many the service answers
// per second of its own processor time.
static void Hostile_ServiceRepeatedHandshakes(benchmark::State& state)
{
    EnsureEnvironment();
    for (auto _ : state)
    {
        ServiceProgram service;
        Zorv::Bench::AgentHandshake(60).Handshake();
        std::atomic<bool> stop{false};
        std::atomic<int> handshakes{0};
        double const cpuBefore = service.CpuSeconds();
        auto const start = std::chrono::steady_clock::now();
        std::vector<std::thread> clients;
        for (int i = 0; i < 32; ++i)
        {
            clients.emplace_back([&stop, &handshakes] {
                Zorv::Bench::AgentHandshake client;
                while (!stop && client.Handshake() >= 0)
                    ++handshakes;
            });
        }
        std::this_thread::sleep_for(std::chrono::seconds(3));
        stop = true;
        for (std::thread& client : clients)
            client.join();
        double const seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        double const cpu = service.CpuSeconds() - cpuBefore;
        state.counters["handshakes_per_s"] = handshakes / seconds;
        state.counters["service_cores_busy"] = cpu / seconds;
        state.counters["handshakes_per_core_s"] = cpu > 0 ? handshakes / cpu : 0;
    }
}
BENCHMARK(Hostile_ServiceRepeatedHandshakes)->Iterations(1)->Unit(benchmark::kMillisecond);

// A stranger opens and closes 10,000 connections as fast as it can while
// root's agent makes one handshake after another.
static void Hostile_ServiceConnectFlood(benchmark::State& state)
{
    EnsureEnvironment();
    for (auto _ : state)
    {
        ServiceProgram service;
        Zorv::Bench::AgentHandshake(60).Handshake();
        service.Record(state, "before");
        std::vector<double> during;
        int failed = 0;
        auto const start = std::chrono::steady_clock::now();
        {
            Peer flood([] {
                BecomeStranger();
                for (int i = 0; i < 10000; ++i)
                    ::close(PipeProtocol::ConnectSocket(AgentPipe));
            });
            std::atomic<bool> flooding{true};
            std::thread waiter([&flood, &flooding] {
                flood.WaitReady();
                flooding = false;
            });
            while (flooding)
            {
                Zorv::Bench::AgentHandshake client;
                double const milliseconds = TimeHandshake(client);
                if (milliseconds >= 0)
                    during.push_back(milliseconds);
                else
                    ++failed;
            }
            waiter.join();
        }
        state.counters["handshakes_failed"] = failed;
        state.counters["flood_s"] = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.counters["handshakes_during"] = static_cast<double>(during.size());
        state.counters["handshake_ms_median"] = Median(during);
        state.counters["handshake_ms_max"] = during.empty() ? -1 : *std::max_element(during.begin(), during.end());
        service.Settle();
        service.Record(state, "after");
    }
}
BENCHMARK(Hostile_ServiceConnectFlood)->Iterations(1)->Unit(benchmark::kMillisecond);

// 8 connections of a stranger announce a 64 MiB frame, send all but its last
// byte and hold it (8, not the 33 that pinned 2.7 GB, to spare a shared
// machine); then as many hold a frame of the largest length the service takes
// from a peer.
static void Hostile_ServiceHeldFrames(benchmark::State& state)
{
    EnsureEnvironment();
    for (auto _ : state)
    {
        ServiceProgram service;
        Zorv::Bench::AgentHandshake(60).Handshake();
        service.Record(state, "before");
        for (int const announced : {FrameLimits::Largest, FrameLimits::ToService})
        {
            Peer holder([announced] {
                BecomeStranger();
                std::vector<std::thread> senders;
                for (int i = 0; i < 8; ++i)
                {
                    senders.emplace_back([announced] {
                        int const fd = PipeProtocol::ConnectSocket(AgentPipe);
                        QByteArray const chunk(1024 * 1024, 'h');
                        bool open = SendAll(fd, LengthField(announced));
                        for (int left = announced - 1; open && left > 0; left -= chunk.size())
                            open = SendAll(fd, chunk.left(std::min(left, chunk.size())));
                        if (open)
                            WaitUntilTakenIn(fd);
                    });
                }
                for (std::thread& sender : senders)
                    sender.join();
            });
            holder.WaitReady();
            double const rss = service.Status("VmRSS:") / MiB;
            state.counters[announced == FrameLimits::Largest ? "rss_MiB_holding_64MiB" : "rss_MiB_holding_1MiB"] = rss;
        }
        service.Settle();
        service.Record(state, "after");
    }
}
BENCHMARK(Hostile_ServiceHeldFrames)->Iterations(1)->Unit(benchmark::kMillisecond);

namespace {

char const* const TroubleshooterPipe = Zorv::Bench::AgentHandshake::TroubleshooterPipeName;

// One way a stranger leaves answers unread: large echoes of the
// troubleshooter's text, or small answers pipelined on the agent pipe.
struct UnreadShape
{
    char const* pipe;
    char const* call;
    QString argument;
    int connections;
    int requests;
};

QByteArray HandshakeFrame()
{
    QSharedPointer<ProtocolMessage> const handshake = RemoteInvoker::CreateMessage(
        RemoteInvoker::Request, 1, "InitializeConnection", QString(Zorv::Bench::AgentHandshake::BuildTag), 0u,
        QString(), false);
    return LengthField(handshake->GetBufferLen()) + QByteArray(handshake->GetBuffer(), handshake->GetBufferLen());
}

// Each peer forked later holds the earlier ones' ends of their hold pipes:
// the last goes first.
void ReleaseInReverse(std::vector<std::unique_ptr<Peer>>& peers)
{
    while (!peers.empty())
        peers.pop_back();
}

// A service that neither took a peer's requests in nor closed its connection
// would hold the peer, and the benchmark, for good: a send gives up after
// this, well past the 10 s in which the service ends a frame that stalls.
timeval const SendGivesUpAfter{30, 0};

// In a peer process: each shape's connections make the handshake and ask, never reading.
void AskWithoutReading(QList<UnreadShape> const& shapes)
{
    QByteArray const handshake = HandshakeFrame();
    std::vector<std::thread> askers;
    for (UnreadShape const& shape : shapes)
    {
        QSharedPointer<ProtocolMessage> const request =
            RemoteInvoker::CreateMessage(RemoteInvoker::Request, 2, shape.call, shape.argument);
        QByteArray const frame =
            LengthField(request->GetBufferLen()) + QByteArray(request->GetBuffer(), request->GetBufferLen());
        for (int i = 0; i < shape.connections; ++i)
        {
            askers.emplace_back([&shape, handshake, frame] {
                int const fd = PipeProtocol::ConnectSocket(shape.pipe);
                ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &SendGivesUpAfter, sizeof SendGivesUpAfter);
                bool open = SendAll(fd, handshake);
                for (int sent = 0; open && sent < shape.requests; ++sent)
                    open = SendAll(fd, frame);
            });
            // Within the uid's share of new connections a second.
            if (i % 8 == 7)
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
        }
    }
    for (std::thread& asker : askers)
        asker.join();
}

} // namespace

// Connections make their handshake and ask without ever reading: 16 agents
// pipeline 40,000 small answers each and, with the second argument 1, 16
// troubleshooters echo 8 texts of 256 KiB each (4 MiB answers a connection).
// Those of as many strangers as the first argument says, each of its own uid,
// or of root (0), whose share is not bounded, so that its queues go only when
// it closes. The service's resident set before, while they are held and once
// they have closed. To compare builds (main, or one without the trim), name
// the service with HOSTILE_PEER_BENCH_SERVICE.
static void Hostile_ServiceUnreadQueues(benchmark::State& state)
{
    int const strangers = static_cast<int>(state.range(0));
    EnsureEnvironment();
    QList<UnreadShape> shapes{{AgentPipe, "GetCachedTargetingParameter", "cached_imsi", 16, 40000}};
    if (state.range(1) != 0)
        shapes.append({TroubleshooterPipe, "RequestForContext", QString(128 * 1024, 'e'), 16, 8});
    for (auto _ : state)
    {
        ServiceProgram service;
        Zorv::Bench::AgentHandshake(60).Handshake();
        service.Record(state, "before");
        {
            std::vector<std::unique_ptr<Peer>> askers;
            for (int user = 0; user < std::max(strangers, 1); ++user)
            {
                askers.push_back(std::make_unique<Peer>([&shapes, strangers, user] {
                    if (strangers > 0)
                        BecomeStranger(Nobody - static_cast<uid_t>(user));
                    AskWithoutReading(shapes);
                }));
            }
            for (auto const& asker : askers)
                asker->WaitReady();
            service.Settle();
            state.counters["rss_MiB_held"] = service.Status("VmRSS:") / MiB;
            state.counters["rss_MiB_peak"] = service.Status("VmHWM:") / MiB;
            ReleaseInReverse(askers);
        }
        service.Settle();
        service.Record(state, "after");
    }
}
BENCHMARK(Hostile_ServiceUnreadQueues)
    ->Args({1, 1})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({0, 0})
    ->Args({8, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

namespace {

// What a troubleshooter's echo of this text answers: 1,000 KiB, under the
// 1 MiB frame a peer may send the service.
QString const EchoOf1000KiB(500 * 1024, 'e');

// The floods whose cycles the kept memory is read after: every user's budget
// filled by both pipes' unread answers, or one user's 32 troubleshooter
// connections asking 60 echoes of 1,000 KiB each.
QList<UnreadShape> FloodShape(int shape)
{
    if (shape == 0)
        return {{AgentPipe, "GetCachedTargetingParameter", "cached_imsi", 16, 40000},
                {TroubleshooterPipe, "RequestForContext", QString(128 * 1024, 'e'), 16, 8}};
    return {{TroubleshooterPipe, "RequestForContext", EchoOf1000KiB, 32, 60}};
}

} // namespace

// As many strangers as the first argument says, each of its own uid, fill
// their budgets of unread answers and close, as many times over as the second
// says, in the shape the third names (FloodShape). The service's resident set
// idle, and kept once each cycle's connections have closed: what a flood
// leaves behind must not grow from cycle to cycle.
static void Hostile_ServiceFloodCycles(benchmark::State& state)
{
    int const strangers = static_cast<int>(state.range(0));
    int const cycles = static_cast<int>(state.range(1));
    QList<UnreadShape> const shapes = FloodShape(static_cast<int>(state.range(2)));
    EnsureEnvironment();
    for (auto _ : state)
    {
        ServiceProgram service;
        Zorv::Bench::AgentHandshake(60).Handshake();
        service.Settle();
        double const idle = service.Status("VmRSS:") / MiB;
        state.counters["rss_MiB_idle"] = idle;
        double const cpuBefore = service.CpuSeconds();
        double keptMost = 0;
        for (int cycle = 1; cycle <= cycles; ++cycle)
        {
            {
                std::vector<std::unique_ptr<Peer>> askers;
                for (int user = 0; user < strangers; ++user)
                {
                    askers.push_back(std::make_unique<Peer>([&shapes, user] {
                        BecomeStranger(Nobody - static_cast<uid_t>(user));
                        AskWithoutReading(shapes);
                    }));
                }
                for (auto const& asker : askers)
                    asker->WaitReady();
                service.Settle();
                ReleaseInReverse(askers);
            }
            service.Settle();
            double const kept = service.Status("VmRSS:") / MiB;
            state.counters["rss_MiB_kept_after_cycle_" + std::to_string(cycle)] = kept;
            keptMost = std::max(keptMost, kept);
        }
        state.counters["rss_MiB_kept_most_over_idle"] = keptMost - idle;
        state.counters["rss_MiB_peak"] = service.Status("VmHWM:") / MiB;
        // What the floods cost the service's processors, to weigh against what it keeps.
        state.counters["service_cpu_s"] = service.CpuSeconds() - cpuBefore;
    }
}
BENCHMARK(Hostile_ServiceFloodCycles)
    ->Args({8, 3, 0})
    ->Args({8, 8, 0})
    ->Args({1, 3, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

namespace {

// What the service gets from systemd without its unit's LimitNOFILE.
char const SoftDescriptorLimit[] = "--nofile=1024:";
int const ManyStrangers = 32;
int const ConnectionsPerPipe = 32;
int const HandshakeTries = 3;
int const HandshakeWaitMilliseconds = 10000;
int const HoldRounds = 4;

// Makes the handshake on new connections and keeps those answered within the
// wait, never reading on; closes the others. Returns how many it keeps.
int HoldAnswered(char const* pipe, int count)
{
    QByteArray const handshake = HandshakeFrame();
    std::vector<pollfd> waiting;
    for (int i = 0; i < count; ++i)
    {
        int const fd = PipeProtocol::ConnectSocket(pipe);
        if (fd >= 0 && SendAll(fd, handshake))
            waiting.push_back({fd, POLLIN, 0});
        else if (fd >= 0)
            ::close(fd);
    }
    int held = 0;
    auto const deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(HandshakeWaitMilliseconds);
    for (auto now = std::chrono::steady_clock::now(); !waiting.empty() && now < deadline;
         now = std::chrono::steady_clock::now())
    {
        int const left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count());
        if (::poll(waiting.data(), waiting.size(), left) <= 0)
            break;
        for (auto socket = waiting.begin(); socket != waiting.end();)
        {
            char byte = 0;
            if (socket->revents == 0)
            {
                ++socket;
                continue;
            }
            if (::recv(socket->fd, &byte, 1, 0) == 1)
                ++held;
            else
                ::close(socket->fd);
            socket = waiting.erase(socket);
        }
    }
    for (pollfd const& unanswered : waiting)
        ::close(unanswered.fd);
    return held;
}

// Tries again for what the service refused, a second apart (the uid's window
// of new connections), until it holds its connections on each pipe.
void HoldConnections()
{
    int held[2] = {0, 0};
    char const* const pipes[2] = {AgentPipe, TroubleshooterPipe};
    for (int round = 0; round < HoldRounds && held[0] + held[1] < 2 * ConnectionsPerPipe; ++round)
    {
        auto const started = std::chrono::steady_clock::now();
        for (int pipe = 0; pipe < 2; ++pipe)
            held[pipe] += HoldAnswered(pipes[pipe], ConnectionsPerPipe - held[pipe]);
        std::this_thread::sleep_until(started + std::chrono::seconds(1));
    }
}

// Root's handshakes on fresh connections to the pipe: how many were answered
// in time, and the median time of those.
void TimeHandshakes(benchmark::State& state, char const* pipe, std::string const& name)
{
    std::vector<double> answered;
    for (int i = 0; i < HandshakeTries; ++i)
    {
        Zorv::Bench::AgentHandshake client(0, pipe);
        auto const start = std::chrono::steady_clock::now();
        if (client.Handshake(HandshakeWaitMilliseconds) >= 0)
            answered.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters[name + "_answered_of_3"] = static_cast<double>(answered.size());
    state.counters[name + "_ms_median"] = Median(answered);
}

} // namespace

// 32 strangers, each of its own uid, try for 32 connections on each pipe with
// the handshake and hold what they get unread, against a service whose soft
// limit of descriptors is systemd's default; then root's agent and
// troubleshooter make their handshakes (root stands for the seat user: both
// have the room kept). The service's descriptors while they hold, the
// handshakes answered and their times, and the descriptor errors its log got.
static void Hostile_ServiceManyUsersConnections(benchmark::State& state)
{
    EnsureEnvironment();
    Zorv::System::Settings::InitializeSettings("com.zorv.VelantaInternet");
    Zorv::System::Settings::SetGlobalBoolean("LogEnabled", true);
    QString const log = Zorv::System::RuntimePaths::GetRoot() + "/var/log/velanta/VelantaInternetService.log";
    for (auto _ : state)
    {
        QFile::remove(log);
        ServiceProgram service({"/usr/bin/prlimit", SoftDescriptorLimit});
        Zorv::Bench::AgentHandshake(60).Handshake();
        service.Record(state, "before");
        {
            std::vector<std::unique_ptr<Peer>> holders;
            for (int user = 0; user < ManyStrangers; ++user)
            {
                holders.push_back(std::make_unique<Peer>([user] {
                    BecomeStranger(Nobody - static_cast<uid_t>(user));
                    HoldConnections();
                }));
            }
            for (auto const& holder : holders)
                holder->WaitReady();
            state.counters["fds_held"] = service.Descriptors();
            TimeHandshakes(state, AgentPipe, "agent");
            TimeHandshakes(state, TroubleshooterPipe, "troubleshooter");
            ReleaseInReverse(holders);
        }
        service.Settle();
        service.Record(state, "after");
        QFile file(log);
        QByteArray const lines = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        state.counters["descriptor_errors_in_log"] = lines.count("Too many open files");
    }
}
BENCHMARK(Hostile_ServiceManyUsersConnections)->Iterations(1)->Unit(benchmark::kMillisecond);

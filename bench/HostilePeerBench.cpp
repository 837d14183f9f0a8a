// What hostile local peers cost a listening process in the release build,
// with the connection limits in place: memory and threads, read from the
// process itself. Each case runs once; its figures are the counters. The
// last case runs the listener under a real address-space limit, which the
// sanitizer build cannot try.
#include "Basis/Communication/PipeProtocol.h"
#include "Basis/Communication/RemoteInvoker.h"
#include "Basis/System/Logger.h"
#include "Basis/System/RuntimePaths.h"
#include "bench/BenchProcess.h"

#include <QFile>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <linux/sockios.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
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
                    SendAll(sockets.back(), LengthField(FrameCutter::MaxFrameLength) + QByteArray(1000, 'x'));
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
                        bool open = SendAll(fd, LengthField(FrameCutter::MaxFrameLength));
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

// The optimised service at rest, connected: started through scripts/launch with
// the device emulator (and again with the serial modem on FakeModem), connected
// by an agent played in this program, then watched for a minute (--seconds=N
// for another window). Unlike the other benchmarks it prints absolute figures,
// beside the goals they are held to, and per thread the wake-ups measured beside
// those the periodic work of the system explains.
// Wake-ups are the threads' voluntary switches; the involuntary ones (another
// process took the core) are printed beside them. On the fake-modem road the
// modem then stores SMS one by one: the time until the agent has each.
// VELANTA_IDLE_PROGRAMS names another program folder (an older build) to compare.
#include "bench/BenchOptions.h"
#include "tools/FakeAgent/FakeAgentClient.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTextStream>
#include <QThread>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

using Zorv::Testing::FakeAgentClient;

namespace {

char programName[] = "ServiceIdleBench";

// The window the goals are stated for: long enough to hold many polls of every device.
int MeasuredSeconds = 60;
// Starting, the PIN and connecting take seconds; a loaded machine may take many more.
int const StepMilliseconds = 120000;
// The window opens after the connection's own start-up: its first address,
// statistics and pushes to the agent.
unsigned long const SettleSeconds = 10;

double const CpuPercentGoal = 0.2;
double const PrivateMegabytesGoal = 10.0;
// Beyond the periodic work: under one wake-up a second per device.
double const ExtraWakeUpsPerDeviceGoal = 1.0;

// The periodic work each thread has, in wake-ups a second, by the name of its
// queue (the kernel keeps the last 15 characters of it). A timer tick is one
// wake-up; a command to the modem is one more, for the wait for its reply.
struct ExpectedWork
{
    char const* thread;
    double perSecond;
    char const* work;
    // Every thread of the name has the work, or only one of them.
    bool eachThread;
    // Only where a serial modem is open; elsewhere the queue waits for nothing.
    bool serialModemOnly = false;
};
ExpectedWork const PeriodicWork[] = {
    {"MainService::Invoker", 1.0, "statistics timer, 1 s", true},
    // Four managers' queues share the name's last characters; one has a timer.
    {"ServiceStatisticsManager::Invoker", 1.0, "statistics update, 1 s (one of them)", false},
    // Every device's queue has this name: the kit-bound modem's presence check
    // runs every second, the serial and emulated devices poll every 2 s, the
    // Wi-Fi scan runs every 15 s: at most one a second each.
    {"Device::Invoker", 1.0, "device poll or presence check, <= 1 s", true},
    // The 1 s poll in the Ready state of the fake modem's family: signal, SMS
    // count, mode preference, radio technology, signal quality, registration
    // (two queries), operator (format and query).
    {"AtCommandController::Invoker", 1.0 + 9.0, "AT poll, 1 s, 9 commands", true, true},
    // The agent link's receiving thread shares the wait of its socket with the
    // sending side: the kernel wakes it each time the agent takes the statistics
    // pushed every second, though nothing came in.
    {"PipeProtocol::ReceiveThreadRoutine()", 1.0, "agent link, woken as the agent takes the 1 s push", false},
};

struct Road
{
    char const* name;
    QStringList programs;
    QStringList agentScript;
    int devices;
    // A serial modem (the fake one) is polled; it stores SMS after the window.
    bool serialModem = false;
};

struct ThreadFigures
{
    int count = 0;
    double wakeUps = 0;
    double preemptions = 0;
    double cpuTicks = 0;
};

struct Figures
{
    double cpuPercent = 0;
    double privateMegabytes = 0;
    double privateDirtyMegabytes = 0;
    double residentMegabytes = 0;
    int threads = 0;
    double wakeUpsPerSecond = 0;
    double preemptionsPerSecond = 0;
    // By thread name: wake-ups and CPU ticks over the window.
    QMap<QString, ThreadFigures> byThread;
};

QByteArray ReadProcFile(QString const& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A "Name: value" field of a /proc file, the first number of its value.
double Field(QByteArray const& text, char const* name)
{
    QRegularExpression const line(QString("^%1:\\s*(\\d+)").arg(name), QRegularExpression::MultilineOption);
    return line.match(QString::fromLatin1(text)).captured(1).toDouble();
}

// User and system time in clock ticks: fields 14 and 15 of /proc/PID/stat,
// counted after the command name, which may hold blanks.
double CpuTicks(qint64 pid)
{
    QByteArray const stat = ReadProcFile(QString("/proc/%1/stat").arg(pid));
    QList<QByteArray> const fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    return fields.value(11).toDouble() + fields.value(12).toDouble();
}

struct ThreadSample
{
    QString name;
    double wakeUps = 0;
    double preemptions = 0;
    double cpuTicks = 0;
};

// Voluntary (wake-ups) and involuntary context switches and CPU ticks of every thread, by thread id.
QMap<QString, ThreadSample> SampleThreads(qint64 pid)
{
    QMap<QString, ThreadSample> samples;
    QString const tasks = QString("/proc/%1/task").arg(pid);
    for (QString const& task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
    {
        QString const folder = tasks + "/" + task;
        QByteArray const status = ReadProcFile(folder + "/status");
        ThreadSample& sample = samples[task];
        sample.name = QString::fromUtf8(ReadProcFile(folder + "/comm")).trimmed();
        sample.wakeUps = Field(status, "voluntary_ctxt_switches");
        sample.preemptions = Field(status, "nonvoluntary_ctxt_switches");
        QByteArray const stat = ReadProcFile(folder + "/stat");
        QList<QByteArray> const fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
        sample.cpuTicks = fields.value(11).toDouble() + fields.value(12).toDouble();
    }
    return samples;
}

Figures Measure(qint64 pid)
{
    double const ticksBefore = CpuTicks(pid);
    QMap<QString, ThreadSample> const before = SampleThreads(pid);
    QThread::sleep(static_cast<unsigned long>(MeasuredSeconds));
    Figures figures;
    figures.cpuPercent = (CpuTicks(pid) - ticksBefore) * 100.0 / ::sysconf(_SC_CLK_TCK) / MeasuredSeconds;
    double wakeUps = 0;
    double preemptions = 0;
    QMap<QString, ThreadSample> const after = SampleThreads(pid);
    for (auto it = after.cbegin(); it != after.cend(); ++it)
    {
        // A thread started within the window counts from zero.
        ThreadSample const start = before.value(it.key(), ThreadSample{it->name, 0, 0, 0});
        ThreadFigures& thread = figures.byThread[it->name];
        ++thread.count;
        thread.wakeUps += it->wakeUps - start.wakeUps;
        thread.preemptions += it->preemptions - start.preemptions;
        thread.cpuTicks += it->cpuTicks - start.cpuTicks;
        wakeUps += it->wakeUps - start.wakeUps;
        preemptions += it->preemptions - start.preemptions;
    }
    figures.wakeUpsPerSecond = wakeUps / MeasuredSeconds;
    figures.preemptionsPerSecond = preemptions / MeasuredSeconds;
    QByteArray const memory = ReadProcFile(QString("/proc/%1/smaps_rollup").arg(pid));
    figures.privateMegabytes = (Field(memory, "Private_Clean") + Field(memory, "Private_Dirty")) / 1024.0;
    figures.privateDirtyMegabytes = Field(memory, "Private_Dirty") / 1024.0;
    figures.residentMegabytes = Field(memory, "Rss") / 1024.0;
    figures.threads = static_cast<int>(Field(ReadProcFile(QString("/proc/%1/status").arg(pid)), "Threads"));
    return figures;
}

// Thread names longer than the kernel keeps lose their start.
int const KernelThreadNameCharacters = 15;

ExpectedWork const* ExpectedFor(QString const& thread, bool serialModem)
{
    for (ExpectedWork const& work : PeriodicWork)
    {
        if (QString::fromLatin1(work.thread).right(KernelThreadNameCharacters) == thread &&
            (serialModem || !work.serialModemOnly))
            return &work;
    }
    return nullptr;
}

// One line per thread name: its wake-ups a second beside those its periodic work explains.
double PrintThreads(Figures const& figures, bool serialModem)
{
    double expectedTotal = 0;
    std::printf("  %-16s %3s %10s %10s %11s %8s  %s\n", "thread", "n", "wake-ups/s", "expected/s", "preempted/s",
                "CPU ms", "periodic work");
    for (auto it = figures.byThread.cbegin(); it != figures.byThread.cend(); ++it)
    {
        ExpectedWork const* const work = ExpectedFor(it.key(), serialModem);
        double const expected = !work ? 0 : work->eachThread ? work->perSecond * it->count : work->perSecond;
        expectedTotal += expected;
        std::printf("  %-16s %3d %10.2f %10.2f %11.2f %8.0f  %s\n", qPrintable(it.key()), it->count,
                    it->wakeUps / MeasuredSeconds, expected, it->preemptions / MeasuredSeconds,
                    it->cpuTicks * 1000.0 / ::sysconf(_SC_CLK_TCK), work ? work->work : "-");
    }
    return expectedTotal;
}

void Print(Road const& road, Figures const& figures)
{
    std::printf("ServiceIdle/%s over %d s:\n", road.name, MeasuredSeconds);
    double const expected = PrintThreads(figures, road.serialModem);
    double const extraWakeUps = (figures.wakeUpsPerSecond - expected) / road.devices;
    std::printf("  CPU               %6.2f %% of a core   (goal < %.1f %%)\n"
                "  private memory    %6.1f MB            (goal < %.0f MB), dirty %.1f MB; the rest is clean pages\n"
                "                    of the program's own files while no other process maps them\n"
                "  resident memory   %6.1f MB\n"
                "  threads           %6d\n"
                "  wake-ups          %6.1f /s, %.1f expected, %.1f /s a device beyond   (goal < %.0f /s a device)\n"
                "  preempted         %6.1f /s (not counted as wake-ups)\n",
                figures.cpuPercent, CpuPercentGoal, figures.privateMegabytes, PrivateMegabytesGoal,
                figures.privateDirtyMegabytes, figures.residentMegabytes, figures.threads, figures.wakeUpsPerSecond,
                expected, extraWakeUps, ExtraWakeUpsPerDeviceGoal, figures.preemptionsPerSecond);
    std::fflush(stdout);
}

QString ProgramFolder()
{
    QString const other = qEnvironmentVariable("VELANTA_IDLE_PROGRAMS");
    return other.isEmpty() ? QCoreApplication::applicationDirPath() : other;
}

// The launch script with its own run-time root; stopped like a user's Ctrl-C.
class Launch
{
public:
    explicit Launch(QStringList const& programs)
    {
        char root[] = "/tmp/vr.XXXXXX";
        if (::mkdtemp(root) != nullptr)
            root_ = QString::fromLocal8Bit(root);
        ::setenv("VELANTA_ROOT", root, 1);
        process_.setProcessChannelMode(QProcess::MergedChannels);
        process_.start(VELANTA_SOURCE_DIR "/scripts/launch", QStringList{ProgramFolder(), root_} + programs);
    }
    ~Launch()
    {
        if (process_.state() == QProcess::Running)
        {
            ::kill(static_cast<pid_t>(process_.processId()), SIGTERM);
            process_.waitForFinished(StepMilliseconds);
        }
        QDir(root_).removeRecursively();
    }

    // The service's process id from the script's report; 0 when it never started.
    qint64 ServicePid()
    {
        QRegularExpression const started("started VelantaInternetService \\(pid (\\d+)\\)");
        for (int waited = 0; waited < StepMilliseconds; waited += 100)
        {
            output_ += process_.readAll();
            QRegularExpressionMatch const match = started.match(QString::fromUtf8(output_));
            if (match.hasMatch())
                return match.captured(1).toLongLong();
            if (!process_.waitForReadyRead(100) && process_.state() != QProcess::Running)
                break;
        }
        return 0;
    }
    QString Output() { return QString::fromUtf8(output_ + process_.readAll()); }
    QString Root() const { return root_; }

private:
    QString root_;
    QProcess process_;
    QByteArray output_;
};

// Messages stored one by one, each after the last has reached the agent.
int const DeliveredSms = 20;
// The pause before each message moves it to another point of the 1 s poll.
int const DeliveryPhaseStepMilliseconds = 373;

// A new SMS from +491701234567, "Hello, world!"; the number sets its time
// stamp's minute and second (swapped semi-octets), so each one is new.
QString SmsPdu(int number)
{
    auto const swapped = [](int value) { return QString("%1%2").arg(value % 10).arg(value / 10); };
    return "06919471000000040C91947110325476000042202101" + swapped(number % 60) + swapped(number / 60 % 60) +
           "610DC8329BFD6681EE6F399B1C02";
}

// One line to the fake modem's control socket; true when it answers OK.
bool ControlFakeModem(QLocalSocket* socket, QString const& line)
{
    socket->write(line.toUtf8() + "\n");
    while (socket->waitForReadyRead(StepMilliseconds))
    {
        while (socket->canReadLine())
        {
            QByteArray const answer = socket->readLine().trimmed();
            if (answer == "OK")
                return true;
            if (answer.startsWith("ERROR"))
                return false;
        }
    }
    return false;
}

// Milliseconds from each message's storing to its push to the agent, sorted; empty on a failure.
QList<double> SmsLatencies(QString const& root, FakeAgentClient* agent)
{
    QLocalSocket socket;
    socket.connectToServer(root + "/fakemodem/control");
    if (!socket.waitForConnected(StepMilliseconds))
        return {};
    // The pushes of the messages the modem held at its start are met first.
    QString const push = "ProcessNetworkMessageAdded";
    QStringList const earlier = agent->GetSeen().filter(QRegularExpression("^" + push + "\\b"));
    for (int i = 0; i < earlier.size(); ++i)
        agent->RunLine("expect " + push);
    QList<double> latencies;
    for (int i = 0; i < DeliveredSms; ++i)
    {
        QThread::msleep(static_cast<unsigned long>(i * DeliveryPhaseStepMilliseconds % 1000));
        QElapsedTimer clock;
        clock.start();
        if (!ControlFakeModem(&socket, "sms add 0 " + SmsPdu(i)) || !agent->RunLine("expect " + push))
            return {};
        latencies.append(clock.nsecsElapsed() / 1e6);
    }
    std::sort(latencies.begin(), latencies.end());
    return latencies;
}

void ServiceIdle(benchmark::State& state, Road const& road)
{
    static int argc = 1;
    static char* argv[] = {programName, nullptr};
    static QCoreApplication* application = new QCoreApplication(argc, argv);
    (void)application;
    for (auto _ : state)
    {
        Launch launch(road.programs);
        qint64 const pid = launch.ServicePid();
        if (pid == 0)
        {
            state.SkipWithError(qPrintable("the service did not start: " + launch.Output()));
            return;
        }
        QString calls;
        QTextStream out(&calls);
        FakeAgentClient::Options options;
        options.pipeName = "Velanta_VelantaInternet_Service_Agent_Pipe";
        options.timeLimitMilliseconds = StepMilliseconds;
        FakeAgentClient agent(options, out);
        bool connected = agent.Connect();
        for (QString const& line : road.agentScript)
            connected = connected && agent.RunLine(line);
        if (!connected)
        {
            out.flush();
            state.SkipWithError(qPrintable("not connected: " + calls.right(2000) + launch.Output()));
            return;
        }
        QThread::sleep(SettleSeconds);
        Figures const figures = Measure(pid);
        Print(road, figures);
        state.counters["cpu_percent"] = figures.cpuPercent;
        state.counters["private_MB"] = figures.privateMegabytes;
        state.counters["private_dirty_MB"] = figures.privateDirtyMegabytes;
        state.counters["rss_MB"] = figures.residentMegabytes;
        state.counters["threads"] = figures.threads;
        state.counters["wakeups_per_s"] = figures.wakeUpsPerSecond;
        if (!road.serialModem)
            continue;
        QList<double> const latencies = SmsLatencies(launch.Root(), &agent);
        if (latencies.isEmpty())
        {
            out.flush();
            state.SkipWithError(qPrintable("an SMS did not reach the agent: " + calls.right(2000) + launch.Output()));
            return;
        }
        std::printf("  new SMS to agent  %6.0f ms median, %.0f min, %.0f max, over %d   (goal < the poll + 50 ms)\n",
                    latencies.at(latencies.size() / 2), latencies.first(), latencies.last(), DeliveredSms);
        std::fflush(stdout);
        state.counters["sms_median_ms"] = latencies.at(latencies.size() / 2);
        state.counters["sms_max_ms"] = latencies.last();
    }
}

Road const EmulatorRoad{"emulator",
                        {"emulator", "service"},
                        {"expect SetState(15)", "send EnterDevicePassword s:7359",
                         "expect ProcessEnterDevicePasswordSucceeded", "expect SetState(2)", "send StartConnecting",
                         "expect SetState(8)"},
                        // The emulated modem and the emulated Wi-Fi device.
                        2};
// Connects only as root: FakePppd's interface lives in the service's own network namespace.
Road const FakeModemRoad{
    "fakemodem", {"fakemodem", "service"}, {"expect SetState(2)", "send StartConnecting", "expect SetState(8)"}, 1, true};

BENCHMARK_CAPTURE(ServiceIdle, emulator, EmulatorRoad)
    ->Iterations(1)
    ->Repetitions(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(ServiceIdle, fakemodem, FakeModemRoad)
    ->Iterations(1)
    ->Repetitions(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

} // namespace

// "--seconds=N" sets the window (an hour for the memory goal); Google
// Benchmark's own options pass on.
int main(int argc, char** argv)
{
    int kept = 1;
    for (int i = 1; i < argc; ++i)
    {
        QString const argument = QString::fromLocal8Bit(argv[i]);
        bool valid = false;
        int const seconds = argument.startsWith("--seconds=") ? argument.mid(10).toInt(&valid) : 0;
        if (valid && seconds > 0)
            MeasuredSeconds = seconds;
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    if (!Zorv::Bench::ReadBenchmarkOptions(argc, argv))
        return 2;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

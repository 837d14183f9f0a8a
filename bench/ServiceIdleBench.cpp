// The optimised service at rest, connected: started through scripts/launch with
// the device emulator (and again with the serial modem on FakeModem), connected
// by an agent played in this program, then watched for a minute. Unlike the
// other benchmarks it prints absolute figures, beside the goals they are held to.
// VELANTA_IDLE_PROGRAMS names another program folder (an older build) to compare.
#include "tools/FakeAgent/FakeAgentClient.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTextStream>
#include <QThread>
#include <benchmark/benchmark.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

using Zorv::Testing::FakeAgentClient;

namespace {

char programName[] = "ServiceIdleBench";

// The window the goals are stated for: long enough to hold many polls of every device.
int const MeasuredSeconds = 60;
// Starting, the PIN and connecting take seconds; a loaded machine may take many more.
int const StepMilliseconds = 120000;

double const CpuPercentGoal = 0.2;
double const PrivateMegabytesGoal = 10.0;
// Beyond the devices' own poll: under one wake-up a second per device.
double const ExtraWakeUpsPerDeviceGoal = 1.0;
// ComPortDevice and the emulated device each poll every 2 s.
double const DevicePollsPerSecond = 0.5;

struct Road
{
    char const* name;
    QStringList programs;
    QStringList agentScript;
    int devices;
};

struct Figures
{
    double cpuPercent = 0;
    double privateMegabytes = 0;
    double residentMegabytes = 0;
    int threads = 0;
    double wakeUpsPerSecond = 0;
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

// Voluntary and involuntary context switches of every thread.
double WakeUps(qint64 pid)
{
    double total = 0;
    QString const tasks = QString("/proc/%1/task").arg(pid);
    for (QString const& task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
    {
        QByteArray const status = ReadProcFile(tasks + "/" + task + "/status");
        total += Field(status, "voluntary_ctxt_switches") + Field(status, "nonvoluntary_ctxt_switches");
    }
    return total;
}

Figures Measure(qint64 pid)
{
    double const ticksBefore = CpuTicks(pid);
    double const wakeUpsBefore = WakeUps(pid);
    QThread::sleep(MeasuredSeconds);
    Figures figures;
    figures.cpuPercent = (CpuTicks(pid) - ticksBefore) * 100.0 / ::sysconf(_SC_CLK_TCK) / MeasuredSeconds;
    figures.wakeUpsPerSecond = (WakeUps(pid) - wakeUpsBefore) / MeasuredSeconds;
    QByteArray const memory = ReadProcFile(QString("/proc/%1/smaps_rollup").arg(pid));
    figures.privateMegabytes = (Field(memory, "Private_Clean") + Field(memory, "Private_Dirty")) / 1024.0;
    figures.residentMegabytes = Field(memory, "Rss") / 1024.0;
    figures.threads = static_cast<int>(Field(ReadProcFile(QString("/proc/%1/status").arg(pid)), "Threads"));
    return figures;
}

void Print(Road const& road, Figures const& figures)
{
    double const extraWakeUps = figures.wakeUpsPerSecond / road.devices - DevicePollsPerSecond;
    std::printf("ServiceIdle/%s over %d s:\n"
                "  CPU               %6.2f %% of a core   (goal < %.1f %%)\n"
                "  private memory    %6.1f MB            (goal < %.0f MB)\n"
                "  resident memory   %6.1f MB\n"
                "  threads           %6d\n"
                "  wake-ups          %6.1f /s, %.1f /s a device beyond its poll   (goal < %.0f /s a device)\n",
                road.name, MeasuredSeconds, figures.cpuPercent, CpuPercentGoal, figures.privateMegabytes,
                PrivateMegabytesGoal, figures.residentMegabytes, figures.threads, figures.wakeUpsPerSecond, extraWakeUps,
                ExtraWakeUpsPerDeviceGoal);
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

private:
    QString root_;
    QProcess process_;
    QByteArray output_;
};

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
        Figures const figures = Measure(pid);
        Print(road, figures);
        state.counters["cpu_percent"] = figures.cpuPercent;
        state.counters["private_MB"] = figures.privateMegabytes;
        state.counters["rss_MB"] = figures.residentMegabytes;
        state.counters["threads"] = figures.threads;
        state.counters["wakeups_per_s"] = figures.wakeUpsPerSecond;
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
    "fakemodem", {"fakemodem", "service"}, {"expect SetState(2)", "send StartConnecting", "expect SetState(8)"}, 1};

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

#pragma once

// The service program a benchmark runs under its private root, with its
// figures read from /proc.
#include "Basis/System/RuntimePaths.h"
#include "bench/BenchProcess.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <benchmark/benchmark.h>
#include <chrono>
#include <csignal>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace Zorv {
namespace Bench {

// The service program under the benchmark's root, with its figures from /proc;
// a launcher (prlimit) runs it in its place.
class ServiceProgram
{
public:
    explicit ServiceProgram(QStringList const& launcher = {})
    {
        // Peers of another user reach the pipes through the root.
        ::chmod(QFile::encodeName(System::RuntimePaths::GetRoot()).constData(), 0755);
        QString const chosen = qEnvironmentVariable("HOSTILE_PEER_BENCH_SERVICE");
        QString const program =
            chosen.isEmpty() ? QCoreApplication::applicationDirPath() + "/VelantaInternetService" : chosen;
        InstallContent(QFileInfo(program).absolutePath() + "/Content");
        QStringList const command = launcher + QStringList{program};
        program_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program_.start(command.first(), command.mid(1));
        program_.waitForStarted(60000);
    }
    ~ServiceProgram()
    {
        // Once it has ended its id is 0, which would signal this whole group.
        if (program_.state() == QProcess::NotRunning)
            return;
        ::kill(Pid(), SIGTERM);
        program_.waitForFinished(120000);
    }

    pid_t Pid() const { return static_cast<pid_t>(program_.processId()); }

    // SIGTERM, then the milliseconds until the program ended (-1 past two minutes).
    double StopMilliseconds()
    {
        auto const start = std::chrono::steady_clock::now();
        ::kill(Pid(), SIGTERM);
        if (!program_.waitForFinished(120000))
            return -1;
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }

    // Starts the program's high-water mark of its resident set where it stands.
    void RestartPeak() const
    {
        QFile clearRefs(QString("/proc/%1/clear_refs").arg(Pid()));
        if (clearRefs.open(QIODevice::WriteOnly))
            clearRefs.write("5");
    }

    double Status(char const* field) const
    {
        return ProcessStatus(field, QString("/proc/%1/status").arg(Pid()));
    }
    int Descriptors() const { return QDir(QString("/proc/%1/fd").arg(Pid())).entryList(QDir::System).size(); }
    // User and system time so far.
    double CpuSeconds() const
    {
        QFile stat(QString("/proc/%1/stat").arg(Pid()));
        if (!stat.open(QIODevice::ReadOnly))
            return 0;
        QByteArray const line = stat.readAll();
        QList<QByteArray> const fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        return (fields.value(11).toDouble() + fields.value(12).toDouble()) / ::sysconf(_SC_CLK_TCK);
    }

    // Memory, threads and descriptors under the name of the moment ("before", "after").
    void Record(benchmark::State& state, char const* moment) const
    {
        state.counters[std::string("rss_MiB_") + moment] = Status("VmRSS:") / (1024.0 * 1024.0);
        state.counters[std::string("threads_") + moment] = Status("Threads:");
        state.counters[std::string("fds_") + moment] = Descriptors();
    }

    // Waits until the service's figures stop moving after a flood (at most 30 s).
    void Settle() const
    {
        int same = 0;
        for (int turn = 0; turn < 300 && same < 5; ++turn)
        {
            double const threads = Status("Threads:");
            int const fds = Descriptors();
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            same = threads == Status("Threads:") && fds == Descriptors() ? same + 1 : 0;
        }
    }

private:
    // The signed content the build made beside the program, where the
    // installed service finds it and checks it at its start.
    static void InstallContent(QString const& built)
    {
        QString const installed = System::RuntimePaths::GetGlobalDataDirectory();
        if (QFileInfo::exists(installed + "/Content") || !QFileInfo(built).isDir())
            return;
        QDir().mkpath(installed);
        QProcess copy;
        copy.start("/bin/cp", {"-R", built, installed + "/Content"});
        copy.waitForFinished(60000);
    }

    QProcess program_;
};

} // namespace Bench
} // namespace Zorv

// "AT" answered "OK" by the fake modem: through the transport's DoSimpleCmd, and
// as a bare write/poll/read of the same bytes on the same pseudo-terminal.
// Compare AtTransportBench/DoSimpleCmd with BarePtyBench/WritePollRead.
#include "ModemLink/Network/Private/Facilities/AtHelper.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

using Zorv::Network::Private::Facilities::AtHelper;

namespace {

char programName[] = "AtTransportBench";

// A private run-time root (for the port lock) and one fake modem for the run.
class Modem
{
public:
    static Modem& Get()
    {
        static Modem* modem = new Modem();
        return *modem;
    }
    QString const& GetPort() const { return port_; }

private:
    Modem()
    {
        static int argc = 1;
        static char* argv[] = {programName, nullptr};
        new QCoreApplication(argc, argv);
        static char root[] = "/tmp/vr.XXXXXX";
        if (::mkdtemp(root) != nullptr)
            ::setenv("VELANTA_ROOT", root, 1);
        std::atexit([] { QDir(QString::fromLocal8Bit(root)).removeRecursively(); });
        QString const folder = QString::fromLocal8Bit(root) + "/modem";
        process_.start(QCoreApplication::applicationDirPath() + "/FakeModem", {"--folder", folder});
        QByteArray output;
        while (!output.contains("ready\n") && process_.waitForReadyRead(10000))
            output += process_.readAll();
        port_ = folder + "/FakeModem-AT";
        // Registered after the root's removal, so it runs before it: the modem ends with the run.
        std::atexit([] { Get().Stop(); });
    }

    void Stop()
    {
        process_.terminate();
        if (!process_.waitForFinished(10000))
            process_.kill();
        process_.waitForFinished();
    }

    QProcess process_;
    QString port_;
};

void TransportBench_DoSimpleCmd(benchmark::State& state)
{
    AtHelper helper(Modem::Get().GetPort(), {}, {});
    if (!helper.IsPortOpen())
        state.SkipWithError("the fake modem's port did not open");
    for (auto _ : state)
    {
        if (!helper.DoSimpleCmd("AT", 5, AtHelper::AT_LOG_LEVEL_None))
            state.SkipWithError("no OK");
    }
}
BENCHMARK(TransportBench_DoSimpleCmd)->Name("AtTransportBench/DoSimpleCmd")->UseRealTime();

void BarePtyBench_WritePollRead(benchmark::State& state)
{
    int const fd = ::open(QFile::encodeName(Modem::Get().GetPort()).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    termios raw{};
    ::tcgetattr(fd, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(fd, TCSANOW, &raw);
    for (auto _ : state)
    {
        if (::write(fd, "AT\r\n", 4) != 4)
            state.SkipWithError("write failed");
        QByteArray received;
        while (!received.endsWith("OK\r\n"))
        {
            pollfd descriptor{fd, POLLIN, 0};
            char buffer[256];
            ssize_t const count = ::poll(&descriptor, 1, 5000) == 1 ? ::read(fd, buffer, sizeof buffer) : -1;
            if (count <= 0)
            {
                state.SkipWithError("no OK");
                break;
            }
            received.append(buffer, static_cast<int>(count));
        }
    }
    ::close(fd);
}
BENCHMARK(BarePtyBench_WritePollRead)->Name("BarePtyBench/WritePollRead")->UseRealTime();

} // namespace

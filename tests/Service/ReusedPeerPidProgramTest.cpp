// A reused process id on the real agent pipe: a client of uid 65534 connects
// from a process that ends at once, a root process then takes that pid, and
// only then does the client send its handshake. The service and its peers run
// in a PID namespace of their own, where the test places the pid through
// ns_last_pid.
#include "Basis/Communication/PeerCredentials.h"
#include "Service/Communication/AgentProxy.h"
#include "tests/Service/ServiceProgramFixture.h"
#include "tests/support/ForkedChild.h"
#include "tools/FakeAgent/FakeAgentClient.h"

#include <QFile>
#include <QTextStream>
#include <csignal>
#include <cstring>
#include <memory>
#include <sched.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

using namespace Zorv;
using Zorv::Testing::ChildChannel;
using Zorv::Testing::ForkedChild;
using Zorv::Testing::ServiceProgramForeignPeerTest;

namespace {

// The namespace could not be made here (no CAP_SYS_ADMIN, as in some containers).
constexpr int NoPidNamespace = 90;

// Makes the next fork in this process's PID namespace take the pid.
bool GiveNextForkThePid(pid_t pid)
{
    QFile lastPid("/proc/sys/kernel/ns_last_pid");
    return lastPid.open(QIODevice::WriteOnly) && lastPid.write(QByteArray::number(pid - 1)) > 0;
}

bool IsRootsProcess(pid_t pid)
{
    return Communication::PeerCredentials::ReadStartTime(pid, 0) != 0;
}

bool WaitForFile(QString const& path)
{
    for (int i = 0; i < 6000 && !QFile::exists(path); ++i)
        ::usleep(20000);
    return QFile::exists(path);
}

// The body as the first process of a new PID namespace with its own /proc.
int RunInPidNamespace(std::function<int()> const& body)
{
    if (::unshare(CLONE_NEWPID | CLONE_NEWNS) != 0)
        return NoPidNamespace;
    ForkedChild first([&body](ChildChannel&) {
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("proc", "/proc", "proc", MS_NOSUID | MS_NODEV | MS_NOEXEC, nullptr) != 0)
            return NoPidNamespace;
        return body();
    });
    return first.Wait(300000);
}

// Runs the service, hands the exited client's pid to a root process and makes
// the handshake on the client's connection; what the service sends is written
// to the output file.
int HandshakeFromAReusedPid(QString const& outputPath)
{
    QByteArray const program = QFile::encodeName(Testing::GetBuildBinaryDirectory() + "/VelantaInternetService");
    ForkedChild service([&program](ChildChannel&) {
        ::execl(program.constData(), program.constData(), static_cast<char*>(nullptr));
        return 127;
    });
    if (!WaitForFile(System::RuntimePaths::GetPipePath(Communication::TroubleshooterProxy::PIPE_NAME)))
        return 20;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    QByteArray const path = QFile::encodeName(System::RuntimePaths::GetPipePath(Communication::AgentProxy::PIPE_NAME));
    std::memcpy(address.sun_path, path.constData(), static_cast<size_t>(path.size()));
    int const socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ForkedChild client([socket, &address](ChildChannel&) {
        if (!Testing::DropToNobody())
            return 2;
        return ::connect(socket, reinterpret_cast<sockaddr const*>(&address), sizeof address) == 0 ? 0 : 3;
    });
    pid_t const reused = client.GetPid();
    if (client.Wait(60000) != 0)
        return 21;
    // A thread of the service may take the pid first, which serves as well.
    std::vector<std::unique_ptr<ForkedChild>> squatters;
    for (int tries = 0; tries < 20 && !IsRootsProcess(reused); ++tries)
    {
        if (!GiveNextForkThePid(reused))
            return 22;
        squatters.push_back(std::make_unique<ForkedChild>([](ChildChannel& channel) {
            channel.Receive(300000);
            return 0;
        }));
    }
    if (!IsRootsProcess(reused))
        return 23;

    QFile output(outputPath);
    if (!output.open(QIODevice::WriteOnly))
        return 24;
    QTextStream out(&output);
    Testing::FakeAgentClient::Options options;
    options.pipeName = Communication::AgentProxy::PIPE_NAME;
    options.connectedSocket = socket;
    bool ran = false;
    {
        Testing::FakeAgentClient agent(options, out);
        ran = agent.Connect() && agent.RunLine("expect NotifyNetworkProfileListUpdated") &&
              agent.RunLine("request SetLedTurnedOn b:false");
    }
    out.flush();
    ::kill(service.GetPid(), SIGTERM);
    int const stopped = service.Wait(120000);
    return !ran ? 25 : stopped != 0 ? 26 : 0;
}

// Before, the pid's session was read at the handshake: the root process's
// stand-in session passed the client as the user at the console.
TEST_F(ServiceProgramForeignPeerTest, AHandshakeAfterItsPidWentToARootProcessGetsNoPersonalDataAndNoControl)
{
    ASSERT_TRUE(Testing::StorePersonalData());
    QString const outputPath = root_.GetPath() + "/agent.out";
    ForkedChild space([&outputPath](ChildChannel&) {
        return RunInPidNamespace([&outputPath] { return HandshakeFromAReusedPid(outputPath); });
    });
    int const code = space.Wait(300000);
    if (code == NoPidNamespace)
        GTEST_SKIP() << "cannot make a PID namespace here";
    QFile output(outputPath);
    ASSERT_TRUE(output.open(QIODevice::ReadOnly));
    QString const received = QString::fromUtf8(output.readAll());
    ASSERT_EQ(code, 0) << qPrintable(received);
    EXPECT_TRUE(received.contains("UpdateNetworkMessages([])")) << qPrintable(received);
    EXPECT_TRUE(received.contains("\"Work\" user=\"\" password=\"\"")) << qPrintable(received);
    for (char const* value : {"+79001234567", "4711", "apn-user", "S3cret-APN-pass"})
        EXPECT_FALSE(received.contains(value)) << value;
    QString const log = ReadLog();
    EXPECT_TRUE(log.contains("WARN  AgentProxy: SetLedTurnedOn refused to uid 65534, whose session is not active on a "
                             "seat"))
        << qPrintable(log);
    EXPECT_TRUE(log.contains("Connected Agent with session id = 4294967295 and SID = 65534")) << qPrintable(log);
}

} // namespace

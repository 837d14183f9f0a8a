// Many users' connections on both pipes of the real service, run at systemd's
// default soft limit of descriptors: the pipes' one cap keeps the service's
// own files and room for root's and the seat user's agent and troubleshooter.
#include "Service/Communication/AgentProxy.h"
#include "Service/Communication/TroubleshooterProxy.h"
#include "tests/Service/Communication/StrangerPeers.h"
#include "tests/Service/ServiceProgramFixture.h"
#include "tests/support/ForkedChild.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <iostream>
#include <unistd.h>

using namespace Zorv;
using Communication::AgentProxy;
using Communication::TroubleshooterProxy;
using Testing::ServiceProgramFakeAgent;

namespace {

// What the service gets from systemd without the unit's LimitNOFILE.
char const SoftDescriptorLimit[] = "1024";

class ServiceProgramConnectionCapTest : public Testing::ServiceProgramForeignPeerTest
{
protected:
    void SetUp() override
    {
        ServiceProgramForeignPeerTest::SetUp();
        launcher_ = QStringList{"/usr/bin/prlimit", QString("--nofile=%1:").arg(SoftDescriptorLimit)};
    }
};

TEST_F(ServiceProgramConnectionCapTest, StrangersFillingBothPipesLeaveTheSeatUsersHandshakesAnswered)
{
    Testing::ConnectionHolders strangers;
    StartServing();
    int const held = strangers.Hold();
    // Strangers hold what the pipes admit in all, no more.
    EXPECT_EQ(held, Communication::ConnectionLimits().perListener);

    // The seat user (the service's own uid under its private root) on its first connection to each pipe.
    QElapsedTimer handshakes;
    handshakes.start();
    int exitCode = 0;
    QString const agent =
        ServiceProgramFakeAgent({}, "request SetLedTurnedOn b:false\nexpect SetSettings\n", &exitCode);
    EXPECT_EQ(exitCode, 0) << qPrintable(agent);
    QString const troubleshooter =
        ServiceProgramFakeAgent({"--troubleshooter"}, "send RequestForContext s:x\nexpect ProcessContext\n", &exitCode);
    EXPECT_EQ(exitCode, 0) << qPrintable(troubleshooter);
    std::cout << "strangers hold " << held << " connections; the seat user's agent and troubleshooter were served in "
              << handshakes.elapsed() << " ms" << std::endl;

    EXPECT_EQ(strangers.Release(), QString());
    Terminate();
    EXPECT_EQ(Finish(), 0);
    QString const log = ReadLog();
    EXPECT_FALSE(log.contains("Too many open files")) << qPrintable(log.right(4000));
    EXPECT_FALSE(log.contains("Cannot accept")) << qPrintable(log.right(4000));
    EXPECT_TRUE(log.contains(QRegularExpression("Refused a connection: [0-9]+ connections are open \\(the limit\\)")))
        << qPrintable(log.right(4000));
}

} // namespace

/*
 * Covers the scan for networks, the choice of one by its code and the return to automatic
 * selection. The tests give the fake modem a list, send requests to the controller and compare the
 * resulting events with the AT+COPS commands the modem received. A last case makes the same
 * requests while the SIM still waits for its PIN.
 */
#include "tests/ModemLink/Network/Private/Facilities/AtControllerMessagingFixture.h"

#include "ModemLink/Network/Private/Facilities/GsmUtils.h"
#include "tests/support/NetworkNamesUnloader.h"

#include <QBuffer>

using namespace Zorv::Network::Private::Facilities;
using namespace Zorv::Testing;

namespace {

TEST_F(AtMessagingTest, OperatorListNamesFromTheTableFirst)
{
    NetworkNamesUnloader const unloader;
    QByteArray names("<Networks><Network NetworkId=\"25099\" Name=\"Velanta Home\"/></Networks>");
    QBuffer buffer(&names);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    GsmUtils::LoadNetworkNames(buffer);
    // 25099 is in the loaded table, so "Velanta Home" replaces the modem's "Velanta". 01001 is
    // not, so the modem's name stays, cut at the @. The event has 1001 first although the modem
    // lists it second.
    ASSERT_TRUE(modem_.Do("set cops.list (2,\"Velanta\",\"VLNT\",\"25099\",7),(1,\"Other Net@roam\",\"OTHR\",\"01001\",0)"));
    ASSERT_TRUE(Open(AT_DEVICE_MODEL_Unknown));
    controller_->RetrieveNetworkList();
    ASSERT_TRUE(events_.Await("NetworkListRetrievalCompleted(true,1001=Other Net;25099=Velanta Home)"));
    // The code is a number: its leading zero is gone.
    controller_->SelectNetwork(1001);
    ASSERT_TRUE(events_.Await("NetworkSelectionCompleted(false)"));
    controller_->SelectNetwork(25099);
    ASSERT_TRUE(events_.Await("NetworkSelectionCompleted(true)"));
    controller_->SetAutoNetworkSelection();
    ASSERT_TRUE(modem_.Await("^AT\\+COPS=0$"));
    // [^3] leaves out the AT+COPS=3 commands, which are not among the requests made here.
    EXPECT_EQ(Sent("^AT\\+COPS=[^3]"),
              (QStringList{"AT+COPS=?", "AT+COPS=1,2,\"1001\"", "AT+COPS=1,2,\"25099\"", "AT+COPS=0"}));
}

TEST_F(AtMessagingTest, ASevenDigitCodeIsSelectedAsRead)
{
    ASSERT_TRUE(modem_.Do("set cops.list (2,\"\",\"\",\"3104100\",7)"));
    ASSERT_TRUE(Open(AT_DEVICE_MODEL_Unknown));
    controller_->RetrieveNetworkList();
    ASSERT_TRUE(events_.Await("NetworkListRetrievalCompleted(true,3104100=3104100)"));
    controller_->SelectNetwork(3104100);
    // The code must go out with its seven digits, neither cut nor padded.
    ASSERT_TRUE(modem_.Await("^AT\\+COPS=1,2,\"3104100\"$"));
}

TEST_F(AtMessagingTest, OperatorListEmptyOrFailed)
{
    ASSERT_TRUE(modem_.Do("set cops.list"));
    ASSERT_TRUE(Open(AT_DEVICE_MODEL_Unknown));
    controller_->RetrieveNetworkList();
    // An empty list is a success without networks; the error below gives false with the same empty
    // list.
    ASSERT_TRUE(events_.Await("NetworkListRetrievalCompleted(true,)"));
    ASSERT_TRUE(modem_.Do("fault AT+COPS=? error"));
    controller_->RetrieveNetworkList();
    ASSERT_TRUE(events_.Await("NetworkListRetrievalCompleted(false,)"));
}

TEST_F(AtMessagingTest, OperatorRequestsOutsideReady)
{
    ASSERT_TRUE(modem_.Do("set sim pin"));
    ASSERT_TRUE(Open(AT_DEVICE_MODEL_Unknown));
    controller_->RetrieveNetworkList();
    controller_->SelectNetwork(25099);
    controller_->SetAutoNetworkSelection();
    // Read without waiting, so the refusals must be raised before the calls return. Three requests
    // give two events: SetAutoNetworkSelection reports nothing.
    EXPECT_EQ(events_.Get().filter("Network"),
              (QStringList{"NetworkListRetrievalCompleted(false,)", "NetworkSelectionCompleted(false)"}));
    ASSERT_TRUE(modem_.Do("journal-clear"));
    // A fresh PIN query shows that the controller is still polling; even then no AT+COPS may have
    // followed the refused requests.
    ASSERT_TRUE(modem_.Await("^AT\\+CPIN\\?$"));
    EXPECT_TRUE(Sent("^AT\\+COPS").isEmpty());
}

} // namespace

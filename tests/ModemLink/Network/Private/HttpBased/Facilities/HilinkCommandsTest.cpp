// The HiLink connection, PIN, mode and operator commands against the real
// fake modem web server: the bodies as the modem receives them and what it
// makes of them.
#include "ModemLink/Network/Private/HttpBased/Facilities/HilinkCommands.h"
#include "tests/ModemLink/Network/Private/HttpBased/Facilities/HilinkFakeFixture.h"
#include "tests/support/AssertRecorder.h"
#include "tests/support/LogCapture.h"

#include <functional>
#include <gtest/gtest.h>

using namespace Zorv;
using namespace Zorv::Network;
using namespace Zorv::Network::Private::Facilities;
using Testing::HilinkCommandLine;

namespace {

class HilinkCommandsTest : public Testing::HilinkFakeFixture
{
protected:
    HilinkCommands commands_{requests_};
};

// The journal masks the three code elements, empty or not; what they held
// shows in whether the fake took the command.
QString PinBody(int type)
{
    return "<OperateType>" + QString::number(type) +
           "</OperateType><CurrentPin>***</CurrentPin><NewPin>***</NewPin><PukCode>***</PukCode>";
}

struct CommandCase
{
    char const* name;
    std::function<bool(HilinkCommands&, System::HttpTimeouts const&)> call;
    bool done;
    QString path;
    QString body; // empty: no command is sent
};

} // namespace

TEST_F(HilinkCommandsTest, EachCommandSendsItsBodyAndTheModemActsOnIt)
{
    using T = System::HttpTimeouts;
    CommandCase const cases[] = {
        {"connect", [](HilinkCommands& c, T const& t) { return c.TryStartConnecting(t); }, true, "dialup/dial",
         "<Action>1</Action>"},
        {"disconnect", [](HilinkCommands& c, T const& t) { return c.TryStartDisconnecting(t); }, true, "dialup/dial",
         "<Action>0</Action>"},
        {"enter PIN", [](HilinkCommands& c, T const& t) { return c.TryEnterPassword(t, "1234"); }, true, "pin/operate",
         PinBody(0)},
        {"wrong PIN", [](HilinkCommands& c, T const& t) { return c.TryEnterPassword(t, "9999"); }, false,
         "pin/operate", PinBody(0)},
        {"enable PIN", [](HilinkCommands& c, T const& t) { return c.TryEnablePassword(t, "1234"); }, true,
         "pin/operate", PinBody(1)},
        {"disable PIN", [](HilinkCommands& c, T const& t) { return c.TryDisablePassword(t, "1234"); }, true,
         "pin/operate", PinBody(2)},
        {"change PIN", [](HilinkCommands& c, T const& t) { return c.TryChangePassword(t, "1234", "4321"); }, true,
         "pin/operate", PinBody(3)},
        // The fake takes a reset only with the new PIN in both PIN elements.
        {"reset PIN", [](HilinkCommands& c, T const& t) { return c.TryResetPassword(t, "12345678", "5678"); }, true,
         "pin/operate", PinBody(4)},
        {"wrong PUK", [](HilinkCommands& c, T const& t) { return c.TryResetPassword(t, "87654321", "5678"); }, false,
         "pin/operate", PinBody(4)},
        {"select network", [](HilinkCommands& c, T const& t) { return c.TrySelectNetwork(t, 25001, 2); }, true,
         "net/register", "<Mode>1</Mode><Plmn>25001</Plmn><Rat>2</Rat>"},
        {"automatic selection", [](HilinkCommands& c, T const& t) { return c.TrySetAutoNetworkSelection(t); }, true,
         "net/register", "<Mode>0</Mode><Plmn></Plmn><Rat></Rat>"},
        {"PIN with a letter", [](HilinkCommands& c, T const& t) { return c.TryEnterPassword(t, "12a4"); }, false, "",
         ""},
        {"empty PIN", [](HilinkCommands& c, T const& t) { return c.TryDisablePassword(t, ""); }, false, "", ""},
        {"markup in a PIN", [](HilinkCommands& c, T const& t) { return c.TryEnablePassword(t, "1<2&3"); }, false, "",
         ""},
        {"short new PIN", [](HilinkCommands& c, T const& t) { return c.TryChangePassword(t, "1234", "12"); }, false,
         "", ""},
        {"short PUK", [](HilinkCommands& c, T const& t) { return c.TryResetPassword(t, "1234", "5678"); }, false, "",
         ""},
        {"unknown preference",
         [](HilinkCommands& c, T const& t) {
             return c.TrySetConnectionModePreference(t, DEVICE_CONNECTION_MODE_PREFERENCE_Unknown);
         },
         false, "", ""},
    };
    for (CommandCase const& testCase : cases)
    {
        SCOPED_TRACE(testCase.name);
        StartFake({});
        Testing::LogCapture log;
        EXPECT_EQ(testCase.call(commands_, timeouts_), testCase.done);
        QStringList const expected =
            testCase.body.isEmpty()
                ? QStringList()
                : QStringList{"request GET /api/user/state-login ", HilinkCommandLine(testCase.path, testCase.body)};
        EXPECT_EQ(Requests().join('\n').toStdString(), expected.join('\n').toStdString());
        if (testCase.body.isEmpty() && testCase.path.isEmpty() && QString(testCase.name) != "unknown preference")
        {
            EXPECT_TRUE(log.ReadAll().contains("WARN") && log.ReadAll().contains(" refused: "))
                << log.ReadAll().toStdString();
        }
        for (char const* code : {"12a4", "1<2&3", "87654321", "5678", "9999"})
            EXPECT_FALSE(log.ReadAll().contains(code)) << code;
    }
}

TEST_F(HilinkCommandsTest, PreferencesBecomeTheModemsNetworkModes)
{
    struct
    {
        DEVICE_CONNECTION_MODE_PREFERENCE preference;
        char const* mode;
    } const cases[] = {
        {DEVICE_CONNECTION_MODE_PREFERENCE_2gOnly, "1"},      {DEVICE_CONNECTION_MODE_PREFERENCE_3gOnly, "2"},
        {DEVICE_CONNECTION_MODE_PREFERENCE_LteOnly, "5"},     {DEVICE_CONNECTION_MODE_PREFERENCE_2gPreferred, "3"},
        {DEVICE_CONNECTION_MODE_PREFERENCE_3gPreferred, "4"}, {DEVICE_CONNECTION_MODE_PREFERENCE_LtePreferred, "0"},
    };
    StartFake({});
    for (auto const& testCase : cases)
    {
        SCOPED_TRACE(testCase.mode);
        EXPECT_TRUE(commands_.TrySetConnectionModePreference(timeouts_, testCase.preference));
        QString const body = QString("<NetworkMode>") + testCase.mode +
                             "</NetworkMode><NetworkBand>-1599902084</NetworkBand>";
        EXPECT_EQ(Requests().join('\n').toStdString(),
                  ("request GET /api/user/state-login \n" + HilinkCommandLine("net/network", body)).toStdString());
    }

    Testing::AssertRecorder recorder;
    EXPECT_THROW(commands_.TrySetConnectionModePreference(timeouts_, DEVICE_CONNECTION_MODE_PREFERENCE(7)), int);
    ASSERT_EQ(recorder.GetReports().size(), 1);
    EXPECT_TRUE(recorder.GetReports()[0].contains("Unexpected switch value: 7"));
    EXPECT_TRUE(Requests().isEmpty());
}

TEST_F(HilinkCommandsTest, ACommandOfAModemThatAsksForALoginGoesInsideASession)
{
    StartFake({R"({"modem": {"hilink": {"loginRequired": true}}})"});
    EXPECT_TRUE(commands_.TryEnterPassword(timeouts_, "1234"));
    QStringList const lines = Requests();
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[2].toStdString(), HilinkCommandLine("pin/operate", PinBody(0)).toStdString());
    EXPECT_TRUE(lines[3].startsWith("request POST /api/user/logout "));
}

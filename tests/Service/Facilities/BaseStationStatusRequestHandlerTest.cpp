/*
 * Tests the rules that choose the server address, the update interval and whether requests are
 * allowed after each outcome of a request. The handler keeps the values in use apart from the
 * stored settings: a success writes both, an authorization answer changes only those in use, and
 * the third failure in a row puts the defaults into both. The outcomes are handed in directly and
 * nothing is sent, so the addresses are only compared.
 */
#include "Service/Facilities/Private/BaseStationStatusRequestHandler.h"

#include "Basis/System/Settings.h"
#include "Service/ServiceSettings.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

namespace BaseStationStatusRequestHandlerTesting {

using namespace Zorv;
using Facilities::Private::BaseStationStatusRequestHandler;

QString const Server = "https://127.0.0.1:1/status/";
QString const Moved = "https://127.0.0.1:2/moved/";
QString const Fallback = "https://127.0.0.1:3/default/";

class BaseStationStatusRequestHandlerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ServiceSettings::InitializeSettings();
        ServiceSettings::SetNetworkStatusServerUrl(Server);
        // Differs from the default of 300, so a fallback can be told from an unchanged interval.
        ServiceSettings::SetNetworkStatusServerUpdateInterval(60);
    }
};

// Each step acts on one handler and shows what it uses next and what the settings hold.
TEST_F(BaseStationStatusRequestHandlerTest, FailuresFallBackAndSuccessesRecover)
{
    // Both settings are in place before the handler is created: with the server supported and a
    // default address present, the third failure has somewhere to go.
    System::Settings::SetGlobalBoolean("NetworkStatusServerSupported", true);
    System::Settings::SetGlobalString("DefaultNetworkStatusServerUrl", Fallback);
    enum Action
    {
        Success,
        Error,
        Authorization,
        Reset
    };
    struct Step
    {
        char const* name;
        Action action;
        int value; // interval or status code
        // Left empty for failures and resets, which take no address.
        QString url;
        QString usedUrl;
        int usedInterval;
        bool enabled;
        // The stored pair differs from the used one only while an authorization answer is in
        // force.
        QString storedUrl;
        uint32_t storedInterval;
    };
    // The rows depend on their order, as one handler runs through them all. An interval of -1
    // means none was given and keeps the 60, while 0 is taken as a real interval. Failures count
    // alike whatever their code: 404, -1 and 401 make three and bring the defaults, after which
    // the count starts over. Code 503 also switches requests off, and neither a success nor an
    // authorization answer switches them on again; Reset does. The 120 seconds of an authorization
    // last until the next failure or reset returns to the stored 45.
    Step const steps[] = {
        {"first failure counts", Error, -1, {}, Server, 60, true, Server, 60},
        {"second failure counts", Error, 500, {}, Server, 60, true, Server, 60},
        {"a success clears the count", Success, -1, Server, Server, 60, true, Server, 60},
        {"failure 1 again", Error, 404, {}, Server, 60, true, Server, 60},
        {"failure 2", Error, -1, {}, Server, 60, true, Server, 60},
        {"failure 3: the defaults", Error, 401, {}, Fallback, 300, true, Fallback, 300},
        {"a fourth counts from 1", Error, -1, {}, Fallback, 300, true, Fallback, 300},
        {"redirected success writes both", Success, 45, Moved, Moved, 45, true, Moved, 45},
        {"503 stops requests", Error, 503, {}, Moved, 45, false, Moved, 45},
        {"a success does not enable them", Success, 45, Moved, Moved, 45, false, Moved, 45},
        {"authorization with 120 s", Authorization, 120, Server, Server, 120, false, Moved, 45},
        {"a failure leaves the wait", Error, 500, {}, Moved, 45, false, Moved, 45},
        {"authorization again", Authorization, 120, Server, Server, 120, false, Moved, 45},
        {"reset: settings, enabled", Reset, 0, {}, Moved, 45, true, Moved, 45},
        {"0 is an interval", Success, 0, Moved, Moved, 0, true, Moved, 0},
    };
    BaseStationStatusRequestHandler handler;
    for (Step const& step : steps)
    {
        switch (step.action)
        {
        case Success:
            handler.ProcessSuccess(step.value, step.url);
            break;
        case Error:
            handler.ProcessError(step.value);
            break;
        case Authorization:
            handler.ProcessAuthorization(step.url, step.value);
            break;
        case Reset:
            handler.Reset();
            break;
        }
        EXPECT_EQ(handler.GetServerUrl(), step.usedUrl) << step.name;
        EXPECT_EQ(handler.GetUpdateInterval(), step.usedInterval) << step.name;
        EXPECT_EQ(handler.IsRequestsEnabled(), step.enabled) << step.name;
        EXPECT_EQ(ServiceSettings::GetNetworkStatusServerUrl(), step.storedUrl) << step.name;
        EXPECT_EQ(ServiceSettings::GetNetworkStatusServerUpdateInterval(), step.storedInterval) << step.name;
    }
}

TEST_F(BaseStationStatusRequestHandlerTest, FailuresAreLoggedWithTheirCountAndTheFallback)
{
    Testing::LogCapture log;
    BaseStationStatusRequestHandler handler;
    // The 503 counts as the first failure and also disables requests. The two plain failures after
    // it leave them disabled, so the line with the count of 3 still says False, and that third
    // failure triggers the switch to the defaults.
    handler.ProcessError(503);
    handler.ProcessError(-1);
    handler.ProcessError(-1);
    QString const text = log.ReadAll();
    EXPECT_TRUE(text.contains("BaseStationStatusRequestHandler: Base station status request failed. Number of fails = 1"
                              ", HTTP updates enabled = False"));
    EXPECT_TRUE(text.contains("Number of fails = 3, HTTP updates enabled = False"));
    EXPECT_TRUE(text.contains(
        "BaseStationStatusRequestHandler: Switching to default update base station settings: Url = , update_interval = "
        "300 sec"));
    // This edition's default is empty: the address goes, and requests fail until one is set.
    EXPECT_EQ(handler.GetServerUrl(), "");
    EXPECT_EQ(ServiceSettings::GetNetworkStatusServerUrl(), "");
}

TEST_F(BaseStationStatusRequestHandlerTest, AnEmptyAddressStaysEmptyUnlessTheServerIsSupported)
{
    ServiceSettings::SetNetworkStatusServerUrl("");
    System::Settings::SetGlobalString("DefaultNetworkStatusServerUrl", Fallback);
    // A default address exists, but without the support flag neither creating the handler nor
    // Reset may use it.
    BaseStationStatusRequestHandler unsupported;
    EXPECT_EQ(unsupported.GetServerUrl(), "");
    unsupported.Reset();
    EXPECT_EQ(unsupported.GetServerUrl(), "");

    // The flag is set before the second handler is created, which therefore starts with the
    // default address.
    System::Settings::SetGlobalBoolean("NetworkStatusServerSupported", true);
    BaseStationStatusRequestHandler supported;
    EXPECT_EQ(supported.GetServerUrl(), Fallback);
    // The default is used, not written.
    EXPECT_EQ(ServiceSettings::GetNetworkStatusServerUrl(), "");
}

} // namespace BaseStationStatusRequestHandlerTesting

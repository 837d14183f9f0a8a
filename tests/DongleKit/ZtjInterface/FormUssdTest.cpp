// The form variant's USSD service and firmware-update state, against the real
// fake modem web server.
#include "DongleKit/HttpAdapter/api_json/FormMessages.h"
#include "tests/DongleKit/ZtjInterface/FormVariantFixture.h"

#include <mutex>
#include <string>
#include <vector>

namespace Zorv {
namespace Testing {
namespace {

struct UssdEvent
{
    unsigned long kind;
    unsigned long length;
    std::string data;
    unsigned long coding;
};

std::mutex ussdEventsLock;
std::vector<UssdEvent> ussdEvents;
std::vector<unsigned long> firmwareEvents;

long OnUssd(unsigned long kind, unsigned long length, char const* data, unsigned long coding)
{
    std::lock_guard<std::mutex> guard(ussdEventsLock);
    ussdEvents.push_back({kind, length, data ? data : "", coding});
    return 0;
}

void OnFirmwareState(unsigned long state)
{
    std::lock_guard<std::mutex> guard(ussdEventsLock);
    firmwareEvents.push_back(state);
}

std::string Ucs2(std::wstring const& text)
{
    return DongleKit::ApiForm::encode_ucs2(text, 4096).value_or("?");
}

class FormUssdTest : public FormVariantTest
{
protected:
    void StartUssd()
    {
        ASSERT_EQ(OpenAndStart(), 0u);
        ASSERT_EQ(ZTJ_SetUSSDEventCallback(&OnUssd), 0u);
        ASSERT_EQ(ZTJ_InitUssdService(), 0u);
    }

    // Waits for the next USSD event.
    static UssdEvent NextEvent()
    {
        static size_t taken = 0;
        QDeadlineTimer const deadline(kEventWaitMilliseconds);
        for (;;)
        {
            {
                std::lock_guard<std::mutex> guard(ussdEventsLock);
                if (ussdEvents.size() > taken)
                    return ussdEvents[taken++];
            }
            if (deadline.hasExpired())
                return {0, 0, "none", 0};
            QThread::msleep(kLogCheckMilliseconds);
        }
    }

    void TearDown() override
    {
        if (modem_)
            ZTJ_UninitUssdService();
        FormVariantTest::TearDown();
    }
};

TEST_F(FormUssdTest, AnswersFailuresAndCancellationReachTheCallback)
{
    if (!EnterModemHost({R"({"ussd": {"*100#": "Balance 5", "*101#": "Ещё"}, "ussdDcs": 15})"}))
        return;
    EXPECT_EQ(ZTJ_USSDCancel(), 33u);
    EXPECT_EQ(ZTJ_USSDSendResponse(5, "*100#", 0, 0), 33u);
    ASSERT_NO_FATAL_FAILURE(StartUssd());
    EXPECT_EQ(ZTJ_InitUssdService(), 601u);

    ASSERT_EQ(ZTJ_USSDSendResponse(5, "*100#", 0, 0), 0u);
    UssdEvent event = NextEvent();
    EXPECT_EQ(event.kind, 1u);
    EXPECT_EQ(event.length, 1024u);
    EXPECT_EQ(event.data, Ucs2(L"Balance 5"));
    EXPECT_EQ(event.coding, 15u);
    // A reply carries the text as the reply number.
    ASSERT_EQ(ZTJ_USSDSendResponse(5, "*101#", 2, 0), 0u);
    EXPECT_EQ(NextEvent().data, Ucs2(L"Ещё"));
    // Operation 1 is no request.
    EXPECT_EQ(ZTJ_USSDSendResponse(5, "*100#", 1, 0), 1u);

    ASSERT_EQ(ZTJ_USSDCancel(), 0u);
    event = NextEvent();
    EXPECT_EQ(event.kind, 2u);
    EXPECT_EQ(event.length, 4096u);
    EXPECT_EQ(event.data, Ucs2(L"USSD_Cancel_OK"));
    EXPECT_EQ(event.coding, 72u);

    // The failures the modem names, and one it does not.
    struct Case
    {
        int flag;
        unsigned long kind;
        wchar_t const* text;
    } const cases[] = {
        {1, 3, L"USSD_NoNetworkService_Str"}, {4, 3, L"USSD_UnknowError_Str"}, {7, 5, L"USSD_UnknowError_Str"}};
    for (Case const& c : cases)
    {
        ChangeModem(QString(R"({"ussdFlag": %1})").arg(c.flag));
        ASSERT_EQ(ZTJ_USSDSendResponse(5, "*100#", 0, 0), 0u);
        event = NextEvent();
        EXPECT_EQ(event.kind, c.kind) << c.flag;
        EXPECT_EQ(event.data, Ucs2(c.text)) << c.flag;
        EXPECT_EQ(event.coding, 72u);
    }
    QStringList const commands = Commands();
    ASSERT_EQ(commands.size(), 6);
    EXPECT_TRUE(commands[0].startsWith("goformId=USSD_PROCESS&USSD_operator=ussd_send&USSD_send_number=<9 bytes>&"));
    EXPECT_TRUE(commands[1].startsWith("goformId=USSD_PROCESS&USSD_operator=ussd_reply&USSD_send_number="));
    EXPECT_TRUE(commands[1].endsWith("&USSD_reply_number=<9 bytes>"));
    EXPECT_TRUE(commands[2].startsWith("goformId=USSD_PROCESS&USSD_operator=ussd_cancel&"));
    // Neither the codes nor the answers reach the kit's trace.
    for (QString const& line : KitLogLines())
        EXPECT_FALSE(line.contains("*100#") || line.contains(QString::fromStdString(Ucs2(L"Balance 5"))))
            << line.toStdString();
}

TEST_F(FormUssdTest, AnAnswerThatNeverComesFailsAfterTheLastCheck)
{
    if (!EnterModemHost({R"({"ussdFlag": 15})"}))
        return;
    ASSERT_NO_FATAL_FAILURE(StartUssd());
    // The 40 kit seconds pass in 0.4 s.
    DongleKit::KitClock::SetSpeedUp(100);
    ASSERT_EQ(ZTJ_USSDSendResponse(5, "*100#", 0, 0), 0u);
    UssdEvent const event = NextEvent();
    EXPECT_EQ(event.kind, 5u);
    EXPECT_EQ(event.data, Ucs2(L"USSD_UnknowError_Str"));
    // 40 reads of the flag, the 41st check gives up without one.
    int const reads = Bodies("/goform/goform_get_cmd_process").filter("cmd=ussd_write_flag").size();
    EXPECT_LE(reads, 40);
    EXPECT_GE(reads, 20);
    EXPECT_EQ(ZTJ_UninitUssdService(), 0u);
    EXPECT_EQ(ZTJ_UninitUssdService(), 33u);
}

TEST_F(FormUssdTest, FirmwareStatesAfterEveryPoll)
{
    if (!EnterModemHost({R"({"values": {"new_version_state": "version_checking"}})"}))
        return;
    unsigned long state = 9;
    EXPECT_EQ(ZTJ_GetCheckVersionState(&state), 0u);
    EXPECT_EQ(state, 4u);
    EXPECT_EQ(ZTJ_GetCurrentUpgradeState(&state), 0u);
    EXPECT_EQ(state, 0u);
    EXPECT_EQ(ZTJ_GetUpdateResult(&state), 0u);
    EXPECT_EQ(state, 0u);
    EXPECT_EQ(ZTJ_GetUpdateResult(nullptr), 1u);

    DongleKit::Ztj::SetFirmwareStateCallback(&OnFirmwareState);
    ASSERT_EQ(ZTJ_SdkAttach(), 0u);
    ASSERT_EQ(ZTJ_OpenDevice("RNDIS"), 0u);
    auto lastEvent = [this](QString const& step) {
        ChangeModem(step);
        WaitForPolls();
        std::lock_guard<std::mutex> guard(ussdEventsLock);
        return firmwareEvents.empty() ? 99ul : firmwareEvents.back();
    };
    EXPECT_EQ(lastEvent("{}"), 1u);
    EXPECT_EQ(lastEvent(R"({"values": {"new_version_state": "version_idle"}})"), 0u);
    EXPECT_EQ(lastEvent(R"({"values": {"new_version_state": "version_no_new_software"}})"), 2u);
    // New firmware found: from then on the upgrade state counts.
    EXPECT_EQ(lastEvent(R"({"values": {"new_version_state": "version_has_new_optional_software",)"
                        R"( "current_upgrade_state": "downloading"}})"),
              3u);
    struct Case
    {
        char const* upgrade;
        unsigned long event;
    } const cases[] = {{"download_failed", 5}, {"low_battery", 6}, {"verify_failed", 7}, {"idle", 0}};
    for (Case const& c : cases)
        EXPECT_EQ(lastEvent(QString(R"({"values": {"current_upgrade_state": "%1"}})").arg(c.upgrade)), c.event)
            << c.upgrade;
    DongleKit::Ztj::SetFirmwareStateCallback(nullptr);
}

} // namespace
} // namespace Testing
} // namespace Zorv

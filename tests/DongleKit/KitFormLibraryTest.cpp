// The built kit library as the kit-bound device loads it, with "SdkType" 2:
// the device's whole road through the form variant, on a host where the kit
// finds its modem, against the real fake modem web server.
#include "DongleKit/DongleKitApi.h"
#include "tests/DongleKit/ZtjInterface/FormVariantFixture.h"

#include <QDir>
#include <atomic>
#include <dlfcn.h>
#include <memory>
#include <string>

namespace Zorv {
namespace Testing {
namespace {

using KitFormLibraryTest = FormVariantTest;

template <typename Function>
Function EntryOf(void* library, char const* name)
{
    return reinterpret_cast<Function>(dlsym(library, name));
}

// An entry point of the loaded library by its own name and type.
#define FORM_KIT_ENTRY(library, name) EntryOf<decltype(&name)>(library, #name)

// What the loaded kit reports through its callbacks.
std::atomic<unsigned long> roadSessionState{0};
std::atomic<unsigned long> roadMessageIndex{0};
std::atomic<unsigned long> roadUssdKind{0};

void OnRoadSession(unsigned long state, unsigned long)
{
    roadSessionState = state;
}

void OnRoadMessage(unsigned long, unsigned long, unsigned long index)
{
    roadMessageIndex = index;
}

long OnRoadUssd(unsigned long kind, unsigned long, char const*, unsigned long)
{
    roadUssdKind = kind;
    return 0;
}

int CountOwnThreads()
{
    return QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
}

// Waits for a callback's report; the callbacks run on the kit's threads.
template <typename Condition>
bool WaitForReport(Condition condition)
{
    QDeadlineTimer const deadline(60000);
    while (!condition() && !deadline.hasExpired())
        QThread::msleep(20);
    return condition();
}

TEST_F(KitFormLibraryTest, TheLoadedKitRunsTheDevicesRoadThroughTheFormVariant)
{
    AddConfiguration("SdkType=2\n");
    if (!EnterModemHost({R"({"values": {"modem_main_state": "modem_waitpin"}, "pin": "2468",)"
                         R"( "ussd": {"*100#": "12.50"}})"}))
        return;
    // The libraries beside the config.ini of the test's kit folder.
    for (QString const name : {"DongleKit.so", "DongleScan.so"})
        ASSERT_TRUE(QFile::copy(QString(DONGLEKIT_PACK_DIR) + "/" + name, folder_->GetPath() + name));
    int const threadsBefore = CountOwnThreads();
    void* kit = dlopen((folder_->GetPath() + "DongleKit.so").toUtf8().constData(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(kit, nullptr) << dlerror();
    unsigned long pinTries = 0, pukTries = 0, connectType = 1, failure = 9, size = 4, status = 0, one = 0;
    unsigned long indexes[4] = {};
    signed char signal = 0, unused = 0;
    unsigned long radio = 0;
    auto message = std::make_unique<sms_info>();
    wchar_t const* recipients[] = {L"+79001112233"};

    EXPECT_EQ(FORM_KIT_ENTRY(kit, ZT_SdkAttach)(), 0u);
    EXPECT_EQ(FORM_KIT_ENTRY(kit, ZT_SetSessionStateCallback)(&OnRoadSession), 0u);
    EXPECT_EQ(FORM_KIT_ENTRY(kit, ZT_SetNewSMSCallback)(&OnRoadMessage), 0u);
    EXPECT_EQ(FORM_KIT_ENTRY(kit, ZT_SetUSSDEventCallback)(&OnRoadUssd), 0u);
    EXPECT_EQ(FORM_KIT_ENTRY(kit, ZT_OpenDevice)("RNDIS"), 0u);
    EXPECT_EQ(FORM_KIT_ENTRY(kit, ZT_StartDevice)(), UNI_ERROR_SIM_PIN_REQUIRED);
    EXPECT_EQ(FORM_KIT_ENTRY(kit, ZT_VerifyPIN)(1, "2468", &pinTries, &pukTries), 0u);
    EXPECT_EQ(pinTries, 3u);
    EXPECT_EQ(FORM_KIT_ENTRY(kit, ZT_InitNetWorkService)(), 0u);
    EXPECT_EQ(FORM_KIT_ENTRY(kit, ZT_InitSmsService)(), 0u);
    EXPECT_EQ(FORM_KIT_ENTRY(kit, ZT_InitUssdService)(), 0u);
    EXPECT_EQ(FORM_KIT_ENTRY(kit, ZT_InitDataService)(1), 0u);
    EXPECT_EQ(FORM_KIT_ENTRY(kit, ZT_StartDataSession)(&connectType, nullptr, nullptr, nullptr, nullptr, "internet",
                                                       nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &failure),
              0u);
    EXPECT_EQ(failure, 0u);
    EXPECT_TRUE(WaitForReport([] { return roadSessionState == 2; }));
    EXPECT_EQ(FORM_KIT_ENTRY(kit, ZT_GetSignalStrength)(&signal, &unused, &radio), 0u);
    EXPECT_EQ(signal, 20);
    EXPECT_EQ(radio, 21u);

    ChangeModem(R"({"messages": [{"id": 7, "text": "hi"}]})");
    EXPECT_TRUE(WaitForReport([] { return roadMessageIndex == 7; }));
    EXPECT_EQ(FORM_KIT_ENTRY(kit, ZT_GetSMSIndexList)(1, &size, indexes), 0u);
    EXPECT_EQ(size, 1u);
    EXPECT_EQ(indexes[0], 7u);
    EXPECT_EQ(FORM_KIT_ENTRY(kit, ZT_GetSMS_Http)(1, 7, &status, &one, message.get()), 0u);
    EXPECT_EQ(std::wstring(message->text), L"hi");
    EXPECT_EQ(FORM_KIT_ENTRY(kit, ZT_SendSMS_Http)(nullptr, L"Thanks", recipients, 1, nullptr), 0u);
    EXPECT_EQ(FORM_KIT_ENTRY(kit, ZT_USSDSendResponse)(5, "*100#", 0, 0), 0u);
    EXPECT_TRUE(WaitForReport([] { return roadUssdKind == 1; }));

    EXPECT_EQ(FORM_KIT_ENTRY(kit, ZT_StopDataSession)(), 0u);
    EXPECT_TRUE(WaitForReport([] { return roadSessionState == 1; }));
    EXPECT_EQ(FORM_KIT_ENTRY(kit, ZT_UninitDataService)(), 0u);
    EXPECT_EQ(FORM_KIT_ENTRY(kit, ZT_UninitUssdService)(), 0u);
    EXPECT_EQ(FORM_KIT_ENTRY(kit, ZT_UninitSmsService)(), 0u);
    EXPECT_EQ(FORM_KIT_ENTRY(kit, ZT_UninitNetWorkService)(), 0u);
    EXPECT_EQ(FORM_KIT_ENTRY(kit, ZT_CloseDevice)(), 0u);
    EXPECT_EQ(FORM_KIT_ENTRY(kit, ZT_SdkDetach)(), 0u);
    // No kit thread is left behind.
    EXPECT_EQ(CountOwnThreads(), threadsBefore);
    EXPECT_EQ(dlclose(kit), 0);

    QStringList const commands = Commands();
    EXPECT_EQ(commands.filter("goformId=").size(), 6) << commands.join('\n').toStdString();
    for (char const* command : {"goformId=ENTER_PIN&PinNumber=***", "goformId=CONNECT_NETWORK",
                                "goformId=DELETE_SMS&msg_id=7;", "goformId=DISCONNECT_NETWORK"})
        EXPECT_TRUE(commands.contains(command)) << command;
    // The loaded kit's own trace, without the PIN.
    QStringList const lines = KitLogLines();
    EXPECT_FALSE(lines.filter("FUN:ZTJ_VerifyPIN Result:0,UNI_ERROR_SUCCESS").isEmpty());
    EXPECT_TRUE(lines.filter("2468").isEmpty());
}

} // namespace
} // namespace Testing
} // namespace Zorv

// The built libraries as the kit-bound device loads them: copied with a
// config.ini into a DongleKitPack folder of the test's root and opened by name.
#include "DongleKit/DongleKitApi.h"
#include "tests/support/FakeModemWebProcess.h"
#include "tests/support/ForkedChild.h"
#include "tests/support/TestFiles.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <dlfcn.h>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>

using Zorv::Testing::ChildChannel;
using Zorv::Testing::FakeModemWebProcess;
using Zorv::Testing::ForkedChild;

namespace {

class KitLibrariesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        root_ = qEnvironmentVariable("VELANTA_ROOT");
        pack_ = root_ + "/DongleKitPack/";
        ASSERT_TRUE(QDir().mkpath(pack_));
        for (QString const name : {"DongleKit.so", "DongleScan.so"})
            ASSERT_TRUE(QFile::copy(QString(DONGLEKIT_PACK_DIR) + "/" + name, pack_ + name));
    }

    void WriteConfiguration(QByteArray const& content)
    {
        ASSERT_TRUE(Zorv::Testing::WriteTestFile(pack_ + "config.ini", content));
    }

    // The system's log folder under the root, as the kit finds it itself.
    QStringList LogLines() const
    {
        QFile file(root_ + "/var/log/velanta/" + QDate::currentDate().toString("yyyy-MM-dd") + "ZtsInterface.txt");
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QStringList lines;
        for (QByteArray const& line : file.readAll().split('\n'))
        {
            if (!line.isEmpty())
                lines << QString::fromUtf8(line).section("] ", 1);
        }
        return lines;
    }

    QString root_;
    QString pack_;
};

template <typename Function>
Function Resolve(void* library, char const* name)
{
    return reinterpret_cast<Function>(dlsym(library, name));
}

// An entry point of the loaded library by its own name and type.
#define KIT_ENTRY(library, name) Resolve<decltype(&name)>(library, #name)

int CountThreads()
{
    return QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
}

// What the loaded kit reports through its callbacks, in the child.
std::atomic<unsigned long> lastSessionState{0};
std::atomic<unsigned long> newMessageIndex{0};
std::atomic<unsigned long> ussdKind{0};

void OnSessionState(unsigned long state, unsigned long)
{
    lastSessionState = state;
}

void OnNewMessage(unsigned long, unsigned long, unsigned long index)
{
    newMessageIndex = index;
}

long OnUssd(unsigned long kind, unsigned long, char const*, unsigned long)
{
    ussdKind = kind;
    return 0;
}

// Polls a condition for up to a minute of the real kit's time.
template <typename Condition>
bool WaitFor(Condition condition)
{
    for (int i = 0; i < 600 && !condition(); ++i)
        usleep(100000);
    return condition();
}

TEST_F(KitLibrariesTest, DongleScanKeepsItsOwnDeviceManagerStateAndTracesItsCalls)
{
    WriteConfiguration("[FEATURE]\nWriteLog=1\n");
    // A child process: the libraries load fresh and nothing may reach its standard output.
    ForkedChild child([&](ChildChannel&) {
        int output[2];
        if (pipe(output) != 0 || dup2(output[1], STDOUT_FILENO) < 0)
            return 100;
        void* scan = dlopen((pack_ + "DongleScan.so").toUtf8().constData(), RTLD_NOW | RTLD_LOCAL);
        void* kit = dlopen((pack_ + "DongleKit.so").toUtf8().constData(), RTLD_NOW | RTLD_LOCAL);
        if (!scan || !kit)
            return 101;
        using Call = ZtResult (*)();
        auto scanInit = Resolve<Call>(scan, "ZT_InitDeviceManager");
        auto scanUninit = Resolve<Call>(scan, "ZT_UninitDeviceManager");
        auto kitInit = Resolve<Call>(kit, "ZT_InitDeviceManager");
        auto name = Resolve<ZtResult (*)(unsigned long, char*, unsigned long)>(scan, "ZT_GetDeviceName");
        auto attach = Resolve<Call>(kit, "ZT_SdkAttach");
        auto errorName = Resolve<char const* (*)(int)>(kit, "ZT_GetErrorString");
        if (!scanInit || !scanUninit || !kitInit || !name || !attach || !errorName || dlsym(scan, "ZT_SdkAttach"))
            return 102;
        int failures = 0;
        failures += scanInit() == 0 ? 0 : 1;
        failures += scanInit() == 601 ? 0 : 2;
        // DongleKit's copy has a flag of its own.
        failures += kitInit() == 0 ? 0 : 4;
        failures += scanUninit() == 0 ? 0 : 8;
        failures += scanUninit() == 33 ? 0 : 16;
        char device[16] = {};
        failures += name(0, device, sizeof device - 1) == 5 ? 0 : 32;
        failures += name(0, nullptr, 8) == 13 ? 0 : 64;
        failures += attach() == 0 && attach() == 2 ? 0 : 128;
        failures += std::string(errorName(9999)) == "unkown error" ? 0 : 256;
        std::fflush(stdout);
        close(STDOUT_FILENO);
        close(output[1]);
        char leaked[64];
        return failures + (read(output[0], leaked, sizeof leaked) == 0 ? 0 : 512);
    });
    EXPECT_EQ(child.Wait(30000), 0);
    QStringList const lines = LogLines();
    EXPECT_TRUE(lines.contains("### P82C ## FUN:ZT_InitDeviceManager Result:601,UNI_ERROR_INITIALIZED"))
        << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.contains("### P82C ## FUN:ZT_UninitDeviceManager Result:33,UNI_ERROR_NOT_INITIALIZED"));
    EXPECT_TRUE(lines.contains("### P82C # FUN:ZT_GetDeviceName InParam:sDevIndex:0"));
    EXPECT_TRUE(lines.contains("### P82C ## FUN:ZT_GetDeviceName Result:5,UNI_ERROR_DEVICE_NOT_EXIST"));
    EXPECT_TRUE(lines.contains("### P82C ## FUN:ZTS_SdkAttach Result:2,UNI_ERROR_SDK_ATTAACHED"));
}

TEST_F(KitLibrariesTest, TheLoadedKitRunsTheDevicesRoadThroughTheXmlVariant)
{
    FakeModemWebProcess modem({R"({"modem": {"sim": "PinRequired", "pin": "2468", "ussd": {"*100#": "12.50"}, )"
                               R"("messages": [{"id": 7, "unread": true, "new": true, "content": "hi"}]}})"});
    ASSERT_TRUE(modem.IsListening());
    WriteConfiguration("[FEATURE]\nWriteLog=1\n[HTTPSERVER]\nSERVER_URL=" + modem.Url("/api/client/post").toUtf8() +
                       "\n");
    ForkedChild child([&](ChildChannel&) {
        int output[2];
        if (pipe(output) != 0 || dup2(output[1], STDOUT_FILENO) < 0)
            return 1;
        int const threadsBefore = CountThreads();
        void* kit = dlopen((pack_ + "DongleKit.so").toUtf8().constData(), RTLD_NOW | RTLD_LOCAL);
        if (!kit)
            return 2;
        unsigned long pinTries = 0, pukTries = 0, connectType = 1, failure = 0, size = 4;
        unsigned long indexes[4] = {};
        unsigned long tag = 0, one = 0;
        auto message = std::make_unique<sms_info>();
        // The exit code names the first step that failed.
        int step = 10;
        int failed = 0;
        auto run = [&](bool passed) {
            ++step;
            if (!passed && !failed)
                failed = step;
        };
        run(KIT_ENTRY(kit, ZT_SdkAttach)() == 0);
        run(KIT_ENTRY(kit, ZT_SetSessionStateCallback)(&OnSessionState) == 0);
        run(KIT_ENTRY(kit, ZT_SetNewSMSCallback)(&OnNewMessage) == 0);
        run(KIT_ENTRY(kit, ZT_SetUSSDEventCallback)(&OnUssd) == 0);
        run(KIT_ENTRY(kit, ZT_OpenDevice)("RNDIS") == 0);
        run(KIT_ENTRY(kit, ZT_StartDevice)() == UNI_ERROR_SIM_PIN_REQUIRED);
        run(KIT_ENTRY(kit, ZT_VerifyPIN)(0, "2468", &pinTries, &pukTries) == 0 && pinTries == 3);
        run(KIT_ENTRY(kit, ZT_InitNetWorkService)() == 0);
        run(KIT_ENTRY(kit, ZT_InitSmsService)() == 0);
        run(KIT_ENTRY(kit, ZT_InitUssdService)() == 0);
        run(KIT_ENTRY(kit, ZT_InitDataService)(1) == 0);
        run(KIT_ENTRY(kit, ZT_StartDataSession)(&connectType, nullptr, nullptr, nullptr, nullptr, "internet", nullptr,
                                                nullptr, nullptr, nullptr, nullptr, nullptr, &failure) == 0);
        run(WaitFor([] { return lastSessionState == 2; }));
        run(WaitFor([] { return newMessageIndex == 7; }));
        run(KIT_ENTRY(kit, ZT_GetSMSIndexList)(3, &size, indexes) == 0 && size == 1 && indexes[0] == 7);
        run(KIT_ENTRY(kit, ZT_GetSMS_Http)(3, 7, &tag, &one, message.get()) == 0 && message->text == std::wstring(L"hi"));
        run(KIT_ENTRY(kit, ZT_USSDSendResponse)(5, "*100#", 0, 0) == 0 && ussdKind == 1);
        run(KIT_ENTRY(kit, ZT_StopDataSession)() == 0);
        run(WaitFor([] { return lastSessionState == 1; }));
        run(KIT_ENTRY(kit, ZT_UninitDataService)() == 0);
        run(KIT_ENTRY(kit, ZT_UninitUssdService)() == 0);
        run(KIT_ENTRY(kit, ZT_UninitSmsService)() == 0);
        run(KIT_ENTRY(kit, ZT_CloseDevice)() == 0);
        // Detaching ends the network refresh too: no kit thread is left.
        run(KIT_ENTRY(kit, ZT_SdkDetach)() == 0);
        run(CountThreads() == threadsBefore);
        run(dlclose(kit) == 0);
        std::fflush(stdout);
        close(STDOUT_FILENO);
        close(output[1]);
        char leaked[64];
        run(read(output[0], leaked, sizeof leaked) == 0);
        return failed;
    });
    EXPECT_EQ(child.Wait(120000), 0);
    auto requests = [&] { return modem.GetLines("request POST /api/client/post"); };
    EXPECT_TRUE(modem.WaitUntil([&] { return !requests().filter("<Device><Request><Disconnect>").isEmpty(); }));
    EXPECT_FALSE(requests().filter("<SIM><Request><EnterPIN><PIN>***</PIN>").isEmpty());
    EXPECT_FALSE(requests().filter("<Device><Request><Connect>").isEmpty());
    EXPECT_FALSE(requests().filter("<USSD><Request><Send>").isEmpty());
    QStringList const lines = LogLines();
    EXPECT_TRUE(lines.contains("### P82C ## FUN:ZTS_VerifyPIN Result:0,UNI_ERROR_SUCCESS"));
    EXPECT_TRUE(lines.filter("2468").isEmpty());
}

TEST_F(KitLibrariesTest, ExitingWithTheDeviceOpenEndsTheKitsThreadsBeforeItsData)
{
    FakeModemWebProcess modem;
    ASSERT_TRUE(modem.IsListening());
    WriteConfiguration("[HTTPSERVER]\nSERVER_URL=" + modem.Url("/api/client/post").toUtf8() + "\n");
    ForkedChild child([&](ChildChannel& channel) {
        void* kit = dlopen((pack_ + "DongleKit.so").toUtf8().constData(), RTLD_NOW | RTLD_LOCAL);
        if (!kit || KIT_ENTRY(kit, ZT_SdkAttach)() != 0 || KIT_ENTRY(kit, ZT_OpenDevice)("RNDIS") != 0 ||
            KIT_ENTRY(kit, ZT_StartDevice)() != 0 || KIT_ENTRY(kit, ZT_InitNetWorkService)() != 0)
            return 1;
        channel.Send('r');
        channel.Receive(60000);
        std::exit(0);
    });
    ASSERT_EQ(child.GetChannel().Receive(60000), 'r');
    // Both threads are busy with the modem when the process ends.
    auto requests = [&](char const* family) { return modem.GetLines("request POST").filter(family).size(); };
    int const news = requests("<News>");
    int const refreshes = requests("<CurrentNetwork>");
    ASSERT_TRUE(modem.WaitUntil([&] { return requests("<News>") > news && requests("<CurrentNetwork>") > refreshes; }));
    child.GetChannel().Send('x');
    EXPECT_EQ(child.Wait(60000), 0);
}

} // namespace

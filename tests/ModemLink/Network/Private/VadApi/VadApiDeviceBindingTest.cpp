// The kit-bound device's binding, start and close, over the in-process fake
// kit and, for the loading itself, over a stub kit library opened by dlopen.
#include "Basis/System/RuntimePaths.h"
#include "tests/ModemLink/Network/Private/VadApi/VadApiFixture.h"
#include "tests/support/TestRoot.h"

#include <QDir>
#include <QFile>
#include <dlfcn.h>

using namespace Zorv;
using namespace Zorv::Network;
using namespace Zorv::Testing;
using Zorv::Network::Private::VadApiDevice;
using Zorv::Network::Private::VadApiKit;

namespace {

using VadApiBindingTest = VadApiFixture;

// The rows sit on both sides of where the named codes begin and end: 35 and 36, 599 and 600, 605
// and 606, 700 and 701, 814 and 815. A code added to the device's table just past one of these
// edges fails here until its row is changed. The names are compared letter for letter, odd
// spellings included.
TEST(VadApiResultTextTest, KnownCodesHaveTheirNamesAndEveryOtherValueIsUnknown)
{
    struct Case
    {
        // Wide enough to hold both -1 and a value above 32 bits. The last row is 4294967305; where
        // unsigned long has 64 bits the cast keeps the high bit, and the device has to drop it to
        // arrive at 9.
        long long result;
        char const* text;
    };
    Case const cases[] = {{0, "UNI_ERROR_SUCCESS"},
                          {2, "UNI_ERROR_SDK_ATTAACHED"},
                          {28, "UNI_ERROR_SETTING_CPIN_SIM_NOT_INSERTED"},
                          {35, "UNI_ERROR_NOT_STARTED"},
                          {36, "unknown"},
                          {599, "unknown"},
                          {600, "UNI_ERROR_GPS_DISABLE"},
                          {605, "UNI_ERROR_XTRA_INITIALIZED"},
                          {606, "unknown"},
                          {699, "unknown"},
                          {700, "UNI_ERROR_ONLY_EMERGENCT_CALL"},
                          {701, "unknown"},
                          {799, "unknown"},
                          {800, "UNI_ERROR_OTHER_TYPE_INITIALIZED"},
                          {802, "UNI_ERROR_SMS_INDEX_INVALID"},
                          {814, "UNI_ERROR_OTHERCLIENT_ISUSING"},
                          {815, "unknown"},
                          {-1, "unknown"},
                          // Only the low 32 bits carry the code.
                          {(1LL << 32) + 9, "UNI_ERROR_SIM_NOT_READY"}};
    for (Case const& c : cases)
        EXPECT_EQ(VadApiDevice::VadApiResultToString(static_cast<unsigned long>(c.result)), c.text) << c.result;
}

// The stub library copied into a kit folder of the test as DongleKit.so
// (kitLibrary) and DongleScan.so (the whole stub); empty names copy nothing.
class VadApiLoadingTest : public VadApiFixture
{
public:
    // Has to run before Start, since the device looks for its libraries while it is being
    // registered. A failed ASSERT leaves just this helper, not the calling test, and handle_ then
    // stays null.
    void MakeKitFolder(QString const& kitLibrary, QString const& scanLibrary)
    {
        // With a table still set the device would bind that and open no library at all.
        Private::VadApiKit::SetInProcessEntryPoints(nullptr);
        folder_ = System::RuntimePaths::GetRoot() + "/DongleKitPack";
        ASSERT_TRUE(QDir().mkpath(folder_));
        VadApiKit::SetDirectory(folder_);
        if (!kitLibrary.isEmpty())
        {
            ASSERT_TRUE(QFile::copy(GetBuildBinaryDirectory() + "/" + kitLibrary, folder_ + "/DongleKit.so"));
        }
        if (!scanLibrary.isEmpty())
        {
            ASSERT_TRUE(QFile::copy(GetBuildBinaryDirectory() + "/" + scanLibrary, folder_ + "/DongleScan.so"));
        }
        // Held open, so the counters outlive the device's own unloading.
        if (!kitLibrary.isEmpty())
            handle_ = ::dlopen(QFile::encodeName(folder_ + "/DongleKit.so").constData(), RTLD_NOW);
    }

    // The order matters: the manager stops first, so the device lets go of its libraries while the
    // test still holds the kit open. The directory is static state and would otherwise carry over
    // into the next test.
    ~VadApiLoadingTest() override
    {
        manager.Stop();
        VadApiKit::SetDirectory(QString());
        if (handle_ != nullptr)
            ::dlclose(handle_);
    }

    // Calls of the stub loaded as DongleKit.so.
    int KitCalls(char const* name)
    {
        // The lookup goes through handle_, so it reads the counters of the DongleKit.so copy.
        // DongleScan.so is a separate file with counters of its own, even when both were copied
        // from the same stub. A missing symbol gives -1, which matches no real count.
        auto const calls = reinterpret_cast<int (*)(char const*)>(::dlsym(handle_, "FakeDongleKit_Calls"));
        EXPECT_NE(calls, nullptr);
        return calls == nullptr ? -1 : calls(name);
    }

private:
    QString folder_;
    void* handle_ = nullptr;
};

// A failed load must leave a device object that can still be asked and polled without harm. The
// device goes on listing its own two paths, while the manager offers none for a device that is not
// initialised.
TEST_F(VadApiLoadingTest, WithoutTheKitFolderTheDeviceStaysUninitialisedAndNeverPolls)
{
    Private::VadApiKit::SetInProcessEntryPoints(nullptr);
    VadApiKit::SetDirectory(System::RuntimePaths::GetRoot() + "/no-such-folder");
    Start();
    ASSERT_NE(device, nullptr);
    EXPECT_FALSE(device->IsInitialized());
    EXPECT_FALSE(device->IsStarted());
    EXPECT_EQ(device->Invoker_RetrieveDeviceState(), DEVICE_STATE_Absent);
    EXPECT_TRUE(device->GetSupportedDevicePaths().size() == 2);
    EXPECT_TRUE(manager.GetSupportedDevicePaths().isEmpty());
    device->Poll();
    EXPECT_FALSE(device->TryClose());
    QString const text = log.ReadAll();
    // indexOf gives -1 for a missing text, so the first check proves the loader's line is there
    // and the second that the device's own error comes after it.
    int const holderLine = text.indexOf("Failed to load: ");
    EXPECT_GE(holderLine, 0);
    EXPECT_GT(text.indexOf("ERROR VadApiDevice: Could not load VadApi dll"), holderLine) << qPrintable(text);
    // The system's libcurl is DongleKit's own link: nothing of that name is looked for.
    EXPECT_FALSE(text.contains("curl"));
}

// Binding is all or nothing. The scan library is whole here, so the refusal comes from the kit
// library, and the attach count of 0 shows that no entry point is used before the full set has
// been found.
TEST_F(VadApiLoadingTest, AKitWithoutOneEntryPointIsNotBound)
{
    MakeKitFolder("libFakeDongleKitIncomplete.so", "libFakeDongleKit.so");
    Start();
    EXPECT_FALSE(device->IsInitialized());
    EXPECT_TRUE(log.ReadAll().contains("VadApiDevice: Could not load all VadApi functions"));
    EXPECT_EQ(KitCalls("ZT_SdkAttach"), 0);
}

// The kit library alone is not enough. The message differs from the one for a missing kit library,
// so the log tells which of the two files is absent.
TEST_F(VadApiLoadingTest, AMissingDeviceManagerLibraryIsNamed)
{
    MakeKitFolder("libFakeDongleKit.so", QString());
    Start();
    EXPECT_FALSE(device->IsInitialized());
    EXPECT_TRUE(log.ReadAll().contains("VadApiDevice: Could not load VadApiDevManager dll"));
}

TEST_F(VadApiLoadingTest, TheWholeKitIsBoundAttachedPolledAndDetached)
{
    MakeKitFolder("libFakeDongleKit.so", "libFakeDongleKit.so");
    Start();
    ASSERT_TRUE(device->IsInitialized());
    EXPECT_TRUE(device->IsStarted());
    EXPECT_EQ(manager.GetSupportedDevicePaths(),
              (QStringList{"USB\\VID_19D2&PID_1225", "USB\\VID_19D2&PID_1403"}));
    EXPECT_EQ(KitCalls("ZT_SdkAttach"), 1);
    // Taken after the start as a baseline; an equal count after two polls shows that polling made
    // no further calls into the DongleKit copy.
    int const otherCalls = KitCalls("");
    device->Poll();
    device->Poll();
    // No modem counted: the stub's DongleScan copy is asked, quietly.
    EXPECT_EQ(KitCalls(""), otherCalls);
    EXPECT_EQ(device->GetDeviceState(), DEVICE_STATE_Absent);
    manager.Stop();
    // The device has unloaded its libraries by now; the count can still be read because handle_
    // keeps the kit mapped.
    EXPECT_EQ(KitCalls("ZT_SdkDetach"), 1);
    EXPECT_TRUE(log.ReadAll().contains("VadApiDevice: ZT_SdkAttach returned 0 (UNI_ERROR_SUCCESS), invocation time: "));
}

// The result is queued before Start because the attach happens during registration. An attach that
// reports 2 counts as a failure like any other, so the call list ends after that one entry.
TEST_F(VadApiBindingTest, AKitAlreadyAttachedRegistersNoCallbackAndStaysUninitialised)
{
    kit.Queue("ZT_SdkAttach", UNI_ERROR_SDK_ATTAACHED);
    Start();
    EXPECT_FALSE(device->IsInitialized());
    EXPECT_EQ(kit.Calls(), QStringList{"ZT_SdkAttach"});
    EXPECT_TRUE(
        log.ReadAll().contains("ERROR VadApiDevice: ZT_SdkAttach returned an error: 2 (UNI_ERROR_SDK_ATTAACHED)"));
}

// Each pass lets one registration fail and expects the calls to end with it. For failing = 1 the
// list is the attach, ZT_SetSessionStateCallback and ZT_SetSessionStateCallbackIpv6, as mid(0, 2)
// gives the first two names.
TEST_F(VadApiBindingTest, AFailingCallbackRegistrationStopsTheSequence)
{
    QStringList const registrations{"ZT_SetSessionStateCallback", "ZT_SetSessionStateCallbackIpv6",
                                    "ZT_SetNewSMSCallback", "ZT_SetNewClass0SmsHttpCallback",
                                    "ZT_SetUSSDEventCallback"};
    for (int failing = 0; failing < registrations.size(); ++failing)
    {
        SCOPED_TRACE(qPrintable(registrations[failing]));
        // Drops the calls of the previous pass, which would otherwise stand in front of the
        // expected list.
        kit.Reset();
        kit.Queue(qPrintable(registrations[failing]), UNI_ERROR_NOT_ATTACHED);
        // A manager for this pass alone, since the fixture's one would keep its device across the
        // loop.
        Network::DeviceManager own(Network::DeviceManager::SignalThresholdsDelegate(
            [](DEVICE_MODEL) { return SignalThresholds(-124, -11); }));
        own.RegisterDevice(DEVICE_KIND_Vad);
        EXPECT_FALSE(VadApiDevice::GetInstance()->IsInitialized());
        EXPECT_EQ(kit.Calls(), QStringList{"ZT_SdkAttach"} + registrations.mid(0, failing + 1));
        EXPECT_TRUE(log.ReadAll().contains("ERROR VadApiDevice: " + registrations[failing] +
                                           " returned an error: 3 (UNI_ERROR_NOT_ATTACHED)"));
        // Destroys the device, so that the next pass creates a new one and goes through the attach
        // again instead of meeting the living instance.
        own.Stop();
    }
}

TEST_F(VadApiBindingTest, CreatingTwiceGivesTheSameDeviceAndDestructionForgetsIt)
{
    Start();
    // While a device lives, a second creation hands back the same pointer and does not attach the
    // kit twice.
    EXPECT_EQ(VadApiDevice::CreateInstance(&manager), device);
    manager.Stop();
    EXPECT_EQ(VadApiDevice::GetInstance(), nullptr);
    // A notice arriving after the device is gone does nothing.
    kit.RaiseSessionStateOnOwnThread(2, 0);
    EXPECT_FALSE(log.ReadAll().contains("Invoker_ProcessSessionStateChanged"));
}

TEST_F(VadApiBindingTest, AKitNoticeFromItsOwnThreadReachesTheLiveDevice)
{
    kit.pinStatus = 1;
    StartWithModem();
    // The call returns after the callback's thread has ended, so the notice has been delivered
    // before the events are read. State 2 becomes ObtainingIp, and the end reason 7 is merely
    // logged here.
    kit.RaiseSessionStateOnOwnThread(2, 7);
    EXPECT_EQ(TakeEvents(), QStringList{"ObtainingIp"});
    EXPECT_TRUE(log.ReadAll().contains(
        "VadApiDevice::Invoker_ProcessSessionStateChanged(family = IPv4, state = 2, sessionEndReason = 7)"));
}

// The device is first filled with values that differ from the cleared ones, such as a signal of
// -70 against 127, so that a field the close forgets to reset shows up.
TEST_F(VadApiBindingTest, TryCloseEmptiesTheDeviceAndStopsTheKitsServicesInOrder)
{
    kit.pinStatus = 1;
    kit.signalDetail.rssi = -70;
    kit.networkType = 21;
    StartWithModem();
    ASSERT_EQ(device->GetDeviceState(), DEVICE_STATE_Scanning);
    device->Poll();
    ASSERT_EQ(Statistics().signalStrength, -70);
    manager.AddExclusivePair(device, manager.GetDevice(DEVICE_KIND_Null));
    // Events and calls of the start and the poll are dropped here, so the lists below hold what
    // the close alone produced.
    TakeEvents();
    kit.ClearCalls();

    EXPECT_TRUE(device->TryClose());
    EXPECT_EQ(TakeEvents(), (QStringList{"info", "Absent"}));
    EXPECT_TRUE(device->GetDeviceInfo().imsi.isEmpty());
    EXPECT_TRUE(manager.GetExclusiveDevices(device).isEmpty());
    // The services stop one by one and the device is closed last; the comparison is exact, so a
    // changed order or an extra call fails.
    EXPECT_EQ(kit.Calls(), (QStringList{"ZT_UninitSmsService", "ZT_UninitUssdService", "ZT_UninitDataService",
                                        "ZT_UninitNetWorkService", "ZT_CloseDevice"}));
    NetworkStatistics const statistics = Statistics();
    EXPECT_EQ(statistics.signalStrength, 127);
    EXPECT_EQ(statistics.connectionMode, DEVICE_CONNECTION_MODE_Unknown);
    EXPECT_EQ(statistics.pinTriesRemained, NetworkStatistics::TRIES_REMAINED_UNDEFINED);
    EXPECT_EQ(statistics.networkId, 0u);
    // Protection survives a close.
    EXPECT_EQ(statistics.passwordProtectionMode, PASSWORD_PROTECTION_MODE_On);
}

// One service that refuses to stop must not keep the modem open: the failure is logged as a
// warning, ZT_CloseDevice is still reached and TryClose still reports true.
TEST_F(VadApiBindingTest, AFailingServiceStopIsWarnedAndTheCloseGoesOn)
{
    StartWithModem();
    kit.Queue("ZT_UninitUssdService", UNI_ERROR_NOT_INITIALIZED);
    EXPECT_TRUE(device->TryClose());
    EXPECT_EQ(kit.CountOf("ZT_CloseDevice"), 1);
    EXPECT_TRUE(log.ReadAll().contains("WARN  VadApiDevice: ZT_UninitUssdService failed"));
}

// The detach answers the attach made at registration and is owed in this state too, whereas the
// close of the modem is left out.
TEST_F(VadApiBindingTest, DeinitialisingWhilePermissionDeniedDetachesWithoutClosing)
{
    Start();
    device->SetDeviceState(DEVICE_STATE_PermissionDenied);
    manager.Stop();
    EXPECT_EQ(kit.CountOf("ZT_SdkDetach"), 1);
    EXPECT_EQ(kit.CountOf("ZT_CloseDevice"), 0);
}

// Registering without the fixture's Start leaves the device initialised but not started. The
// operations must then leave no trace in the kit: the list holds the attach and the five
// registrations. StartNetworkListRetrieval returns true all the same, so its result does not prove
// that a scan began.
TEST_F(VadApiBindingTest, OperationsQueuedBeforeTheStartDoNothing)
{
    manager.RegisterDevice(DEVICE_KIND_Vad);
    device = VadApiDevice::GetInstance();
    ASSERT_TRUE(device->IsInitialized());
    device->EnterPassword("1234");
    device->SetConnectionModePreference(DEVICE_CONNECTION_MODE_PREFERENCE_3gOnly);
    EXPECT_TRUE(device->StartNetworkListRetrieval());
    device->SetAutoNetworkSelection();
    device->Poll();
    EXPECT_EQ(kit.Calls(), (QStringList{"ZT_SdkAttach", "ZT_SetSessionStateCallback", "ZT_SetSessionStateCallbackIpv6",
                                        "ZT_SetNewSMSCallback", "ZT_SetNewClass0SmsHttpCallback",
                                        "ZT_SetUSSDEventCallback"}));
}

} // namespace

/*
 * Runs the HTTP-polled modem device under a device manager, with scripted controllers in place of
 * a modem, and checks its detection, attachment, description, stop and polling log. A test
 * registers the enabled models and the answers, starts the manager and reads the outcome from the
 * controllers' journals, the log and the events handed out by Take(). Polling runs beside the test
 * thread, so a test first waits for a journal line or a log text and only then compares. The
 * controllers come into being with the start, so hilink_ and maker_ are touched only after it.
 */
#include "tests/ModemLink/Network/Private/HttpBased/HttpBasedDeviceFixture.h"
#include "tests/support/FakeDevice.h"
#include "tests/support/KeptDeviceFactories.h"

#include <QFile>

namespace {

using Zorv::Testing::FakeDevice;
using Zorv::Testing::KeptDeviceFactories;


class HttpBasedDeviceStopTest : public HttpBasedDeviceTest
{
protected:
    void SubscribeToDevice()
    {
        // Empties the record of what attaching left behind, so that the next Take() holds only
        // what happens after the subscription.
        Take();
        device_->DeviceStateChanged.Add([this](DEVICE_KIND, DEVICE_STATE state) {
            // The prefix tells the device's own events from those the manager forwards:
            // DEVICE_STATE_Absent is recorded as "device Absent".
            Record("device " + DeviceStateHelper::DEVICE_STATE_ToString(state).remove("DEVICE_STATE_"));
        });
        device_->FirmwareUpdateCompleted.Add([this](DEVICE_KIND, FIRMWARE_UPDATE_RESULT result) {
            Record("device " + FIRMWARE_UPDATE_RESULT_ToString(result).remove("FIRMWARE_UPDATE_RESULT_"));
        });
    }
};

TEST_F(HttpBasedDeviceTest, OneInstanceWhoseKindAndInitialisationNeedNoStart)
{
    HttpBasedDevice* const first = HttpBasedDevice::CreateInstance(&manager_);
    // Once the instance exists the argument no longer matters: a null manager still yields the
    // same object.
    EXPECT_EQ(first, HttpBasedDevice::CreateInstance(nullptr));
    EXPECT_EQ(first, HttpBasedDevice::GetInstance());
    EXPECT_EQ(DEVICE_KIND_HttpBased, first->GetKind());
    EXPECT_TRUE(first->IsInitialized());
    EXPECT_FALSE(first->TryClose());
    // Never started: only the base runs, and no controller was made.
    first->Deinitialize();
    EXPECT_TRUE(maker_.isNull());
    EXPECT_TRUE(hilink_.isNull());
    // Deleting the object must also clear the pointer that GetInstance hands out, or later tests
    // in this process would be given a dangling one.
    delete first;
    EXPECT_EQ(nullptr, HttpBasedDevice::GetInstance());
}

TEST_F(HttpBasedDeviceTest, WithoutAnEnabledModelNoControllerIsMadeAndNothingAttaches)
{
    Register({});
    manager_.Start();
    // The switch to simple detection comes after the fast attempts, so the null controllers below
    // mean that none of those attempts made one, not that the check came too early.
    ASSERT_TRUE(WaitForLog("Invoker_SetDetectionState(detectionState = DETECTION_STATE_SimpleDetection)"));
    EXPECT_TRUE(maker_.isNull());
    EXPECT_TRUE(hilink_.isNull());
    EXPECT_EQ(DEVICE_STATE_Absent, device_->GetDeviceState());
}

// Both modems stay silent: at every attempt the maker's controller is asked
// first; the 21st attempt already follows the switch to the slow cadence.
TEST_F(HttpBasedDeviceTest, AggressiveDetectionAsksBothControllersTwentyOneTimesThenSlowly)
{
    Register({DEVICE_MODEL_Gct, DEVICE_MODEL_Huawei});
    manager_.Start();
    ASSERT_FALSE(maker_.isNull());
    ASSERT_FALSE(hilink_.isNull());
    QString const logPath = log_.GetPath();
    // The note is taken as the second controller's fetch begins, so the count of maker fetches in
    // it shows who was asked first: in attempt 1 it reads "after 1", and would read "after 0" if
    // the order were reversed.
    hilink_->SetFetchNote([this, logPath] {
        QFile file(logPath);
        file.open(QIODevice::ReadOnly);
        bool const isSlow = file.readAll().contains("DETECTION_STATE_SimpleDetection");
        return QString("after %1 %2").arg(maker_->Calls("fetch").size()).arg(isSlow ? "slow" : "fast");
    });
    ASSERT_TRUE(hilink_->WaitForCalls("fetch", 22));
    QStringList expected;
    // Attempt 20 must read "after 20 fast" and attempt 21 "after 21 slow"; attempt 22 shows that
    // the slow cadence still asks both controllers.
    for (int attempt = 1; attempt <= 22; ++attempt)
        expected << QString("fetch short quiet after %1 %2").arg(attempt).arg(attempt <= 20 ? "fast" : "slow");
    // Polling goes on during the comparison, so lines past the 22nd are cut off.
    EXPECT_EQ(expected, hilink_->Calls("fetch").mid(0, 22));
}

TEST_F(HttpBasedDeviceTest, AModemAnsweringOnlyTheSecondControllerIsAttachedToIt)
{
    // The script reaches the second controller only. The first has no answers, which makes each of
    // its fetches fail.
    Register({DEVICE_MODEL_ZjtQdl, DEVICE_MODEL_Huawei}, {LteReady});
    manager_.Start();
    // Detection fetches with the short time-outs and an attached device polls with the long ones,
    // so the first "fetch long" proves that attaching is over and the journals can be compared.
    ASSERT_TRUE(hilink_->WaitForCalls("fetch long", 1));
    EXPECT_EQ(QStringList({"fetch short quiet"}), hilink_->Calls("fetch short"));
    // Attached: the relaxation request went to the answering controller only.
    EXPECT_EQ(QStringList({"relax long"}), hilink_->Calls("relax"));
    EXPECT_TRUE(maker_->Calls("relax").isEmpty());
    EXPECT_EQ(1, maker_->Calls("fetch").size());
    EXPECT_EQ(DEVICE_STATE_Scanning, device_->GetDeviceState());
    EXPECT_EQ("Huawei E5", device_->GetDeviceName());
}

TEST_F(HttpBasedDeviceTest, HostNamesAreResolvedWithTheLongSetForEveryControllerUntilOneIsAttached)
{
    Register({DEVICE_MODEL_Gct, DEVICE_MODEL_Huawei});
    manager_.Start();
    for (auto* controller : {maker_.data(), hilink_.data()})
    {
        // Neither controller has a script, so no fetch succeeds and detection keeps asking both.
        // That is why a resolver set after the start is still used by a later attempt. It knows
        // only "router.test", the name the controller itself gives, so a lookup of another name
        // would not lead to this address.
        controller->SetHostResolver([](QString const& name) { return name == "router.test" ? "192.0.2.7" : ""; });
        ASSERT_TRUE(controller->WaitForCalls("check", 1));
        EXPECT_EQ("check 192.0.2.7 long", controller->Calls("check").first());
    }
}

TEST_F(HttpBasedDeviceTest, WhileAnotherMainDeviceIsCurrentNoRequestIsMade)
{
    KeptDeviceFactories const kept{DEVICE_KIND_Emulated};
    FakeDevice::RegisterKind(DEVICE_KIND_Emulated);
    manager_.RegisterDevice(DEVICE_KIND_Emulated);
    Register({DEVICE_MODEL_Huawei}, {LteReady});
    // Ready before the start, so that the other device is already current at the first attempt;
    // the journal must stay empty from then on.
    FakeDevice::Of(manager_, DEVICE_KIND_Emulated)->SetDeviceState(DEVICE_STATE_Ready);
    manager_.Start();
    ASSERT_EQ(DEVICE_KIND_Emulated, manager_.GetCurrentMainDevice()->GetKind());
    // With a name that resolves, an address check would leave a "check" line, so the empty journal
    // rules out checks as well as fetches.
    hilink_->SetHostResolver([](QString const&) { return QString("192.0.2.7"); });
    // Twenty-one attempts have come and gone without a word to the modem.
    ASSERT_TRUE(WaitForLog("DETECTION_STATE_SimpleDetection"));
    EXPECT_EQ(QStringList(), hilink_->Journal());
}

// The enabled models and the name the modem reports go in; the model and the name expected in the
// description come last.
struct ModelRow
{
    // The case's name in the test list.
    char const* name;
    QList<DEVICE_MODEL> enabled;
    QString deviceName;
    DEVICE_MODEL model;
    QString modelName;
};

class HttpBasedDeviceModelTest : public HttpBasedDeviceTest, public testing::WithParamInterface<ModelRow>
{
};

TEST_P(HttpBasedDeviceModelTest, TheDescriptionNamesTheModelByTheEnabledModelsAndTheDeviceName)
{
    ModelRow const& row = GetParam();
    // The controller splits each line at its first "=", so "3GPP.IMSI=26201" becomes the key
    // "3GPP.IMSI" with the value "26201", and a value may itself hold further "=" signs.
    Attach({LteModem + "State=Ready\nDeviceName=" + row.deviceName + "\nFirmwareVersion=21.110\n"
                       "WebGuiUrl=http://192.168.8.1/\n3GPP.UICC-ID=8949\n3GPP.IMSI=26201\n"},
           row.enabled);
    DeviceInfo const info = device_->GetDeviceInfo();
    EXPECT_EQ(row.model, info.deviceModel);
    EXPECT_EQ(row.modelName, info.modelName);
    EXPECT_EQ("CDC", info.driverVersion);
    EXPECT_EQ("21.110", info.firmwareVersion);
    EXPECT_EQ("http://192.168.8.1/", info.webGuiUrl);
    EXPECT_EQ(NETWORK_TECHNOLOGIES(NETWORK_TECHNOLOGY_Lte | NETWORK_TECHNOLOGY_2g | NETWORK_TECHNOLOGY_3g),
              info.supportedNetworkTechnologies);
    EXPECT_EQ("351234", info.imei);
    EXPECT_EQ("8949", info.iccid);
    EXPECT_EQ("26201", info.imsi);
    // An LTE description leaves the MAC empty and fills the IMEI; the WiMAX test below expects the
    // reverse.
    EXPECT_EQ("", info.macAddress);
}

// The enabled models take part in the choice: "huawei e5" yields Gct when only Gct is enabled. The
// reported name is kept as it came, mixed case included, except for "qdl router", which is
// replaced. GoogleTest needs the case names to be unique and free of spaces, hence the separate
// name field.
INSTANTIATE_TEST_SUITE_P(
    Models, HttpBasedDeviceModelTest,
    testing::Values(
        ModelRow{"HuaweiNameWithHuaweiEnabled", {DEVICE_MODEL_Huawei}, "HUAWEI E3372", DEVICE_MODEL_Huawei,
                 "HUAWEI E3372"},
        ModelRow{"HuaweiNameInMixedCase", {DEVICE_MODEL_Huawei}, "hUaWeI mobile", DEVICE_MODEL_Huawei, "hUaWeI mobile"},
        ModelRow{"HuaweiNameWithOnlyGctEnabled", {DEVICE_MODEL_Gct}, "huawei e5", DEVICE_MODEL_Gct, "huawei e5"},
        ModelRow{"QdlRouterTakesTheQuantaName", {DEVICE_MODEL_ZjtQdl}, "qdl router", DEVICE_MODEL_ZjtQdl,
                 "Mobile Router (Quanta)"},
        ModelRow{"UnknownNameStaysUnknown", {DEVICE_MODEL_Huawei}, "Other Stick", DEVICE_MODEL_Unknown, "Other Stick"}),
    [](testing::TestParamInfo<ModelRow> const& info) { return std::string(info.param.name); });

TEST_F(HttpBasedDeviceTest, AWimaxDescriptionCarriesTheMacInUpperCase)
{
    Attach({WimaxModem + "State=Ready\n"}, {DEVICE_MODEL_Gct});
    DeviceInfo const info = device_->GetDeviceInfo();
    EXPECT_EQ(NETWORK_TECHNOLOGIES(NETWORK_TECHNOLOGY_Wimax), info.supportedNetworkTechnologies);
    EXPECT_EQ("00:1A:2B:3C:4D:5E", info.macAddress);
    EXPECT_EQ("", info.imei);
}

// The manager stops forwarding as it stops: the device's own events are read.
TEST_F(HttpBasedDeviceStopTest, StoppingWhileAttachedReportsAbsentBeforeTheQueueGoes)
{
    Attach({LteReady});
    SubscribeToDevice();
    manager_.Stop();
    // The record may also hold events forwarded by the manager; the filter keeps those with the
    // device's prefix.
    EXPECT_EQ(QStringList({"device Absent"}), Take().filter("device "));
    // The controller is let go before the request could go out.
    EXPECT_TRUE(hilink_->Calls("unrelax").isEmpty());
}

TEST_F(HttpBasedDeviceStopTest, StoppingDuringADownloadReportsTheLostDownloadFirst)
{
    Attach({LteReady});
    device_->StartFirmwareUpdate();
    // A poll with the firmware time-outs shows that the update is under way. Stopping sooner could
    // find no download to lose.
    ASSERT_TRUE(hilink_->WaitForCalls("fetch firmware", 1));
    SubscribeToDevice();
    manager_.Stop();
    EXPECT_EQ(QStringList({"device DeviceLostOnDownload", "device Absent"}), Take().filter("device "));
    // A journal line is the operation followed by its time-out set, so the first word is the
    // update request and the second the set it was sent with.
    EXPECT_EQ("firmware firmware", hilink_->Calls("firmware").first());
}

TEST_F(HttpBasedDeviceTest, AFailedPollClosesAndDetectionStartsAgain)
{
    // The first answer attaches the device and the empty one fails the next poll. As the last
    // answer it is repeated, so the new detection finds nothing either and the device stays
    // absent.
    Attach({LteReady, ""});
    ASSERT_TRUE(WaitForEvent("Absent"));
    EXPECT_EQ(QStringList({"Scanning", "succeeded   0 0 0 0", "battery 0 -1", "Absent"}), Take());
    // The first such entry stems from the start, so only a second one proves that detection began
    // anew.
    ASSERT_TRUE(WaitForLog("Invoker_SetDetectionState(detectionState = DETECTION_STATE_AggressiveDetection)", 2));
    ASSERT_TRUE(hilink_->WaitForCalls("fetch short", 2));
}

struct PathRow
{
    QString path;
    bool supported;
};

TEST_F(HttpBasedDeviceTest, SupportedPathsBeginWithEitherPrefixInAnyCase)
{
    // The path check needs neither an enabled model nor a started manager.
    HttpBasedDevice* const device = Register({});
    // Whatever follows the prefix is ignored, such as "&REV_0001" or "\\x", but the prefix must
    // match to its last digit: PID_0045 fails where PID_0044 passes.
    for (PathRow const& row : {PathRow{"USB\\VID_1076&PID_7F00\\5&1", true}, PathRow{"usb\\vid_1076&pid_7f00", true},
                               PathRow{"USB\\VID_216F&PID_0044", true}, PathRow{"USB\\VID_216F&PID_0044&REV_0001", true},
                               PathRow{"usb\\vid_216f&pid_0044\\x", true}, PathRow{"USB\\VID_216F&PID_0045", false},
                               PathRow{"USB\\VID_1077&PID_7F00", false}, PathRow{"USBSTOR\\CDROM&Ven_QDL", false}})
        EXPECT_EQ(row.supported, device->IsSupportedDevice(row.path)) << row.path.toStdString();
}

TEST_F(HttpBasedDeviceTest, AnArrivalWhileDetectingSlowlyStartsTheFastCadenceAgain)
{
    Register({DEVICE_MODEL_Huawei});
    device_->SetPollingLogEnabled(true);
    manager_.Start();
    ASSERT_TRUE(WaitForLog("DETECTION_STATE_SimpleDetection"));
    // Counted once detection is slow, so that the wait below asks for a fetch made after this
    // point.
    int const before = hilink_->Calls("fetch").size();
    manager_.ProcessGlobalDeviceInserted("usb\\vid_1076&pid_7f00");
    ASSERT_TRUE(WaitForLog("DETECTION_STATE_AggressiveDetection", 2));
    ASSERT_TRUE(hilink_->WaitForCalls("fetch", before + 1));
    EXPECT_TRUE(log_.ReadAll().contains("HttpBasedDevice: Device inserted"));
    QFile file(device_->GetPollingLogFilePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains(": Device inserted</li>\n"));
}

TEST_F(HttpBasedDeviceTest, AnArrivalWhileAttachedOnlyLogsAndARemovalPollsAtOnce)
{
    Attach({LteReady});
    manager_.ProcessGlobalDeviceInserted("USB\\VID_216F&PID_0044");
    manager_.ProcessGlobalDeviceRemoved("USB\\VID_216F&PID_0044");
    ASSERT_TRUE(WaitForLog("HttpBasedDevice: Device removed"));
    QString const log = log_.ReadAll();
    EXPECT_TRUE(log.contains("HttpBasedDevice: Device inserted"));
    // The one entry is from the start: an arrival while attached must not restart detection,
    // whereas the same arrival during slow detection adds a second entry.
    EXPECT_EQ(1, log.count("DETECTION_STATE_AggressiveDetection"));
    // Off by default: the arrival wrote no polling-log file.
    EXPECT_FALSE(QFile::exists(device_->GetPollingLogFilePath()));
}

TEST_F(HttpBasedDeviceTest, ControllersWriteThroughTheDeviceIntoThePollingLog)
{
    Attach({LteReady});
    hilink_->LogPolling("GET /api/monitoring/status", "<State>ok</State>");
    EXPECT_FALSE(QFile::exists(device_->GetPollingLogFilePath()));
    // The manager's switch must reach the device: the same call that left no file a moment ago now
    // writes one.
    manager_.SetPollingLogEnabled(true);
    hilink_->LogPolling("GET /api/monitoring/status", "<State>ok</State>");
    QFile file(device_->GetPollingLogFilePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QString const text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.contains(": GET /api/monitoring/status &nbsp;")) << text.toStdString();
    // The polling log is HTML, so the modem's answer has to be escaped; a raw "<State>" would be
    // taken for markup and vanish from the page.
    EXPECT_TRUE(text.contains("&lt;State&gt;ok&lt;/State&gt;"));
}

} // namespace

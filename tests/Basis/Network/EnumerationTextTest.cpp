#include "Basis/Network/DeviceConnectionMode.h"
#include "Basis/Network/DeviceKind.h"
#include "Basis/Network/DeviceModel.h"
#include "Basis/Network/DeviceState.h"
#include "Basis/Network/FirmwareUpdateResult.h"
#include "Basis/Network/MessageKind.h"
#include "Basis/Network/State.h"
#include "Basis/Update/UpdateResult.h"
#include "tests/support/AssertRecorder.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace Zorv::Network;
using namespace Zorv::Update;

namespace {

// One strict text form: its function over an int, and every text in value order.
struct TextTable
{
    char const* name;
    std::function<QString(int)> toString;
    std::vector<char const*> texts;
};

std::vector<TextTable> StrictTables()
{
    return {
        {"DEVICE_STATE", [](int v) { return DeviceStateHelper::DEVICE_STATE_ToString(DEVICE_STATE(v)); },
         {"DEVICE_STATE_Absent", "DEVICE_STATE_SimAbsent", "DEVICE_STATE_PasswordRequired",
          "DEVICE_STATE_PasswordResetRequired", "DEVICE_STATE_CardUnlockCodeRequired", "DEVICE_STATE_HardwareOff",
          "DEVICE_STATE_SoftwareOff", "DEVICE_STATE_Ready", "DEVICE_STATE_Scanning", "DEVICE_STATE_WaitAutoconnect",
          "DEVICE_STATE_Connecting", "DEVICE_STATE_ObtainingIp", "DEVICE_STATE_Connected",
          "DEVICE_STATE_PermissionDenied"}},
        {"STATE", [](int v) { return STATE_ToString(STATE(v)); },
         {"STATE_DeviceAbsent", "STATE_Scanning", "STATE_ReadyToConnect", "STATE_NoNetwork", "STATE_Connecting",
          "STATE_ConnectionFail", "STATE_ObtainingIp", "STATE_ConnectionStatusCheck", "STATE_Connected",
          "STATE_Disconnecting", "STATE_TurningOff", "STATE_TurningOn", "STATE_SoftwareOff", "STATE_HardwareOff",
          "STATE_SimAbsent", "STATE_PasswordRequired", "STATE_PasswordResetRequired", "STATE_CardUnlockCodeRequired",
          "STATE_WaitAutoconnect", "STATE_PermissionDenied"}},
        {"WIFI_STATE", [](int v) { return WIFI_STATE_ToString(WIFI_STATE(v)); },
         {"WIFI_STATE_DeviceAbsent", "WIFI_STATE_ReadyToConnect", "WIFI_STATE_NoNetwork", "WIFI_STATE_Connected",
          "WIFI_STATE_TurningOff", "WIFI_STATE_TurningOn", "WIFI_STATE_SoftwareOff", "WIFI_STATE_HardwareOff"}},
        {"FIXED_STATE", [](int v) { return FIXED_STATE_ToString(FIXED_STATE(v)); },
         {"FIXED_STATE_DeviceAbsent", "FIXED_STATE_CableUnplugged", "FIXED_STATE_ObtainingIp",
          "FIXED_STATE_Connected", "FIXED_STATE_TurningOff", "FIXED_STATE_TurningOn", "FIXED_STATE_SoftwareOff"}},
        {"DEVICE_CONNECTION_MODE",
         [](int v) { return DeviceConnectionModeHelper::DEVICE_CONNECTION_MODE_ToString(DEVICE_CONNECTION_MODE(v)); },
         {"DEVICE_CONNECTION_MODE_Unknown", "DEVICE_CONNECTION_MODE_NoService",
          "DEVICE_CONNECTION_MODE_LimitedService", "DEVICE_CONNECTION_MODE_Gsm", "DEVICE_CONNECTION_MODE_Gprs",
          "DEVICE_CONNECTION_MODE_Edge", "DEVICE_CONNECTION_MODE_Umts", "DEVICE_CONNECTION_MODE_Hsdpa",
          "DEVICE_CONNECTION_MODE_Hsupa", "DEVICE_CONNECTION_MODE_Hspa", "DEVICE_CONNECTION_MODE_HspaPlus",
          "DEVICE_CONNECTION_MODE_Lte", "DEVICE_CONNECTION_MODE_Wimax", "DEVICE_CONNECTION_MODE_Cdma2000",
          "DEVICE_CONNECTION_MODE_Wifi", "DEVICE_CONNECTION_MODE_Ethernet"}},
        {"DEVICE_CONNECTION_MODE_PREFERENCE",
         [](int v) {
             return DeviceConnectionModeHelper::DEVICE_CONNECTION_MODE_PREFERENCE_ToString(
                 DEVICE_CONNECTION_MODE_PREFERENCE(v));
         },
         {"DEVICE_CONNECTION_MODE_PREFERENCE_Unknown", "DEVICE_CONNECTION_MODE_PREFERENCE_2gOnly",
          "DEVICE_CONNECTION_MODE_PREFERENCE_3gOnly", "DEVICE_CONNECTION_MODE_PREFERENCE_LteOnly",
          "DEVICE_CONNECTION_MODE_PREFERENCE_2gPreferred", "DEVICE_CONNECTION_MODE_PREFERENCE_3gPreferred",
          "DEVICE_CONNECTION_MODE_PREFERENCE_LtePreferred"}},
        {"DEVICE_MODEL", [](int v) { return DeviceModelHelper::DEVICE_MODEL_ToString(DEVICE_MODEL(v)); },
         {"DEVICE_MODEL_Unknown", "DEVICE_MODEL_Intel_5150", "DEVICE_MODEL_Intel_5350", "DEVICE_MODEL_Intel_6150",
          "DEVICE_MODEL_Intel_6250", "DEVICE_MODEL_Beceem", "DEVICE_MODEL_Samsung_E100", "DEVICE_MODEL_Samsung_U200",
          "DEVICE_MODEL_Gct", "DEVICE_MODEL_Huawei", "DEVICE_MODEL_Vad", "DEVICE_MODEL_VadIcera",
          "DEVICE_MODEL_PexaZjtMarlo", "DEVICE_MODEL_VelantaZjtMarlo", "DEVICE_MODEL_ZjtQdl",
          "DEVICE_MODEL_AlcatelLteOneTouch", "DEVICE_MODEL_AlcatelOneTouch", "DEVICE_MODEL_Mbn"}},
        {"model id", [](int v) { return DeviceModelHelper::GetDeviceModelId(DEVICE_MODEL(v)); },
         {"default", "intel_5150", "intel_5350", "intel_6150", "intel_6250", "beceem", "samsung_e100",
          "samsung_u200", "gct", "huawei", "vad", "vad_icera", "pexa_zjt_marlo", "velanta_zjt_marlo", "zjt_qdl",
          "alcatel_lte_onetouch", "alcatel_onetouch", "default"}},
        {"FIRMWARE_UPDATE_RESULT", [](int v) { return FIRMWARE_UPDATE_RESULT_ToString(FIRMWARE_UPDATE_RESULT(v)); },
         {"FIRMWARE_UPDATE_RESULT_Success", "FIRMWARE_UPDATE_RESULT_DownloadFail",
          "FIRMWARE_UPDATE_RESULT_InstallFail", "FIRMWARE_UPDATE_RESULT_DeviceLostOnDownload",
          "FIRMWARE_UPDATE_RESULT_DeviceLostOnInstall"}},
        {"MESSAGE_KIND", [](int v) { return MESSAGE_KIND_ToString(MESSAGE_KIND(v)); },
         {"MESSAGE_KIND_OutgoingSms", "MESSAGE_KIND_OutgoingPartialSms", "MESSAGE_KIND_IncomingSimpleSms",
          "MESSAGE_KIND_IncomingPartialSms", "MESSAGE_KIND_IncomingIncompleteSms",
          "MESSAGE_KIND_IncomingSmsStatusReport", "MESSAGE_KIND_OutgoingUssd", "MESSAGE_KIND_IncomingUssd",
          "MESSAGE_KIND_ChatUssd", "MESSAGE_KIND_CancelUssd", "MESSAGE_KIND_IncomingCustom"}},
        {"UPDATE_RESULT", [](int v) { return UPDATE_RESULT_ToString(UPDATE_RESULT(v)); },
         {"UPDATE_RESULT_CheckingUpdate", "UPDATE_RESULT_UpdateCheckFailed", "UPDATE_RESULT_UpdateActiveThisAgent",
          "UPDATE_RESULT_UpdateActiveAnotherAgent", "UPDATE_RESULT_NoSilentUpdate", "UPDATE_RESULT_UpdateAvailable",
          "UPDATE_RESULT_UpdateReadyToInstall", "UPDATE_RESULT_NoUpdate", "UPDATE_RESULT_DownloadError",
          "UPDATE_RESULT_UpdateDownloading", "UPDATE_RESULT_SetupFileError", "UPDATE_RESULT_FirmwareUpdateAvailable",
          "UPDATE_RESULT_FirmwareUpdateAvailableDeviceOff", "UPDATE_RESULT_FirmwareDownloading",
          "UPDATE_RESULT_FirmwareInstalling", "UPDATE_RESULT_FirmwareDownloadFail",
          "UPDATE_RESULT_FirmwareInstallFail", "UPDATE_RESULT_FirmwareDeviceLostOnDownload",
          "UPDATE_RESULT_FirmwareDeviceLostOnInstall", "UPDATE_RESULT_FirmwareUpdateSucceeded",
          "UPDATE_RESULT_Canceled", "UPDATE_RESULT_AccessDenied", "UPDATE_RESULT_FirmwareExternalInstalling",
          "UPDATE_RESULT_FirmwareUpdateAccessDenied", "UPDATE_RESULT_FirmwareExternalInstallFail"}},
        {"UPDATE_TYPE", [](int v) { return UPDATE_TYPE_ToString(UPDATE_TYPE(v)); },
         {"UPDATE_TYPE_Unknown", "UPDATE_TYPE_Application", "UPDATE_TYPE_Firmware"}},
    };
}

} // namespace

TEST(EnumerationTextTest, StrictFormsNameEveryValueAndRefuseTheNextOnesWithAReport)
{
    for (TextTable const& table : StrictTables())
    {
        SCOPED_TRACE(table.name);
        for (size_t value = 0; value < table.texts.size(); ++value)
            EXPECT_EQ(table.toString(int(value)), QString(table.texts[value])) << value;

        for (int outside : {int(table.texts.size()), -1})
        {
            Zorv::Testing::AssertRecorder recorder;
            EXPECT_THROW(
                try { table.toString(outside); } catch (int thrown) {
                    EXPECT_EQ(thrown, 0);
                    throw;
                },
                int);
            ASSERT_EQ(recorder.GetReports().size(), 1);
            EXPECT_TRUE(recorder.GetReports()[0].contains("Unexpected switch value: " + QString::number(outside)));
        }
    }
}

TEST(EnumerationTextTest, StrictFormsThrowAlsoWithAssertionsDisabled)
{
    EXPECT_THROW(UPDATE_TYPE_ToString(UPDATE_TYPE(3)), int);
    EXPECT_THROW(DeviceConnectionModeHelper::DEVICE_CONNECTION_MODE_To_NETWORK_TECHNOLOGY(DEVICE_CONNECTION_MODE(16)),
                 int);
}

TEST(EnumerationTextTest, DeviceKindTextIsLenient)
{
    char const* const texts[] = {"DEVICE_KIND_Null",     "DEVICE_KIND_Emulated", "DEVICE_KIND_EmulatedWifi",
                                 "DEVICE_KIND_Intel",    "DEVICE_KIND_Beceem",   "DEVICE_KIND_Samsung",
                                 "DEVICE_KIND_HttpBased", "DEVICE_KIND_ComPort", "DEVICE_KIND_Wlan",
                                 "DEVICE_KIND_Muroc",    "DEVICE_KIND_Airport",  "DEVICE_KIND_Mbn",
                                 "DEVICE_KIND_Ethernet", "DEVICE_KIND_Sierra",   "DEVICE_KIND_Vad"};
    for (int value = 0; value < 15; ++value)
        EXPECT_EQ(DeviceKindHelper::ToString(DEVICE_KIND(value)), QString(texts[value]));

    Zorv::Testing::AssertRecorder recorder;
    EXPECT_EQ(DeviceKindHelper::ToString(DEVICE_KIND(15)), "unknown");
    EXPECT_EQ(DeviceKindHelper::ToString(DEVICE_KIND(-1)), "unknown");
    EXPECT_TRUE(recorder.GetReports().isEmpty());
}

TEST(EnumerationTextTest, DeviceKindClasses)
{
    // value: main, Wi-Fi, fixed
    struct Row { int kind; bool main; bool wifi; bool fixed; };
    Row const rows[] = {{-1, false, false, false}, {0, false, false, false}, {1, true, false, false},
                        {2, false, true, false},   {3, true, false, false},  {4, true, false, false},
                        {5, true, false, false},   {6, true, false, false},  {7, true, false, false},
                        {8, false, true, false},   {9, false, true, false},  {10, false, true, false},
                        {11, true, false, false},  {12, false, false, true}, {13, true, false, false},
                        {14, true, false, false},  {15, false, false, false}};
    for (Row const& row : rows)
    {
        SCOPED_TRACE(row.kind);
        EXPECT_EQ(DeviceKindHelper::IsMainDeviceKind(DEVICE_KIND(row.kind)), row.main);
        EXPECT_EQ(DeviceKindHelper::IsWifiDeviceKind(DEVICE_KIND(row.kind)), row.wifi);
        EXPECT_EQ(DeviceKindHelper::IsFixedDeviceKind(DEVICE_KIND(row.kind)), row.fixed);
    }
}

TEST(EnumerationTextTest, DeviceStateClasses)
{
    struct Row { int state; bool initialized; bool off; bool sim; };
    Row const rows[] = {{-1, true, false, false}, {0, false, false, false}, {1, true, false, true},
                        {2, true, false, true},   {3, true, false, true},   {4, true, false, true},
                        {5, true, true, false},   {6, true, true, false},   {7, true, false, false},
                        {12, true, false, false}, {13, false, false, false}, {14, true, false, false}};
    for (Row const& row : rows)
    {
        SCOPED_TRACE(row.state);
        EXPECT_EQ(DeviceStateHelper::IsDeviceInitialized(DEVICE_STATE(row.state)), row.initialized);
        EXPECT_EQ(DeviceStateHelper::IsDeviceOff(DEVICE_STATE(row.state)), row.off);
        EXPECT_EQ(DeviceStateHelper::IsDeviceSimState(DEVICE_STATE(row.state)), row.sim);
    }
}

TEST(EnumerationTextTest, ConnectionModeTechnologies)
{
    int const expected[] = {0, 0, 0, 4, 4, 4, 8, 8, 8, 8, 8, 2, 1, 16, 32, 64};
    for (int mode = 0; mode < 16; ++mode)
        EXPECT_EQ(DeviceConnectionModeHelper::DEVICE_CONNECTION_MODE_To_NETWORK_TECHNOLOGY(DEVICE_CONNECTION_MODE(mode)),
                  expected[mode])
            << mode;
}

TEST(EnumerationTextTest, ModelServerNamesAreLenient)
{
    struct Row { int model; char const* pelmo; char const* vendor; char const* thresholdModel; };
    Row const rows[] = {{0, "default", "", ""},          {1, "intel_5150", "Intel", "EP"},
                        {2, "intel_5350", "Intel", "EP"}, {3, "intel_6150", "Intel", "KP"},
                        {4, "intel_6250", "Intel", "KP"}, {5, "beceem", "Beceem", ""},
                        {6, "samsung_e100", "Samsung", ""}, {7, "samsung_u200", "Samsung", ""},
                        {8, "gct", "Gct", ""},            {9, "default", "", ""},
                        {17, "default", "", ""},          {18, "default", "", ""},
                        {-1, "default", "", ""}};
    Zorv::Testing::AssertRecorder recorder;
    for (Row const& row : rows)
    {
        SCOPED_TRACE(row.model);
        EXPECT_EQ(DeviceModelHelper::GetDeviceModelIdPelmo(DEVICE_MODEL(row.model)), row.pelmo);
        EXPECT_EQ(DeviceModelHelper::GetThresholdVendorName(DEVICE_MODEL(row.model)), row.vendor);
        EXPECT_EQ(DeviceModelHelper::GetThresholdModelName(DEVICE_MODEL(row.model)), row.thresholdModel);
    }
    EXPECT_TRUE(recorder.GetReports().isEmpty());
}

TEST(EnumerationTextTest, FirmwareUpdateResults)
{
    for (int value = -1; value <= 25; ++value)
    {
        bool const expected = (value >= 11 && value <= 19) || (value >= 22 && value <= 24);
        EXPECT_EQ(IsFirmwareUpdateResult(UPDATE_RESULT(value)), expected) << value;
    }
}

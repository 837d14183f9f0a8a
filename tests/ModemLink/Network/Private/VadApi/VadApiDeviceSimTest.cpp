// The kit-bound device finding its modem, filling the device information and
// following the SIM card, its PIN and the network lock.
#include "tests/ModemLink/Network/Private/VadApi/VadApiFixture.h"

#include <functional>

using namespace Zorv;
using namespace Zorv::Network;
using namespace Zorv::Testing;

namespace {

using VadApiPresenceTest = VadApiFixture;
using VadApiSimTest = VadApiFixture;

TEST_F(VadApiPresenceTest, AFoundModemIsOpenedStartedDescribedAndItsSimRead)
{
    kit.texts["ZT_GetICCID"] = "8970?1012345?67890";
    Start();
    kit.ClearCalls();
    device->Poll();
    EXPECT_EQ(TakeEvents(), (QStringList{"Scanning", "info", "info"}));
    QStringList const opening = kit.Calls().mid(0, 12);
    EXPECT_EQ(opening, (QStringList{"ZT_GetDeviceCount", "ZT_GetDeviceName 0 256", "ZT_OpenDevice RNDIS",
                                    "ZT_StartDevice", "ZT_GetProductType", "ZT_GetSDKVersion", "ZT_GetIMEI",
                                    "ZT_GetManufacturer", "ZT_GetModelID", "ZT_GetFirmwareRevision",
                                    "ZT_GetPINStatus 1", "ZT_GetLockStatus"}));
    // The pass then goes on by the new state: the SIM check and the radio of Scanning.
    EXPECT_EQ(kit.Calls().mid(12, 10),
              (QStringList{"ZT_GetIMSI", "ZT_GetICCID", "ZT_InitDataService 2", "ZT_InitNetWorkService",
                           "ZT_InitUssdService", "ZT_InitSmsService", "ZT_GetAutoconnectState", "ZT_GetSMSConfig",
                           "ZT_GetSmsStorebility 3", "ZT_GetNetworkSelectionMode"}));
    DeviceInfo const info = device->GetDeviceInfo();
    EXPECT_EQ(info.supportedNetworkTechnologies,
              NETWORK_TECHNOLOGY_Lte | NETWORK_TECHNOLOGY_2g | NETWORK_TECHNOLOGY_3g);
    EXPECT_EQ(info.driverVersion, "2.1.7");
    EXPECT_EQ(info.modelName, "Maker MF833U");
    EXPECT_EQ(info.firmwareVersion, "BD_V1.0");
    EXPECT_EQ(info.imei, "861234567890123");
    EXPECT_EQ(info.imsi, "250110123456789");
    EXPECT_EQ(info.iccid, "8970101234567890");
    EXPECT_EQ(Statistics().passwordProtectionMode, PASSWORD_PROTECTION_MODE_Off);
    EXPECT_TRUE(log.ReadAll().contains("VadApiDevice: Device name: RNDIS"));
    EXPECT_TRUE(log.ReadAll().contains("VadApiDevice: VAD API SDK Version: 2.1.7"));

    // In use and still counted: one count per pass and nothing else but the SIM check of Scanning.
    kit.ClearCalls();
    device->Poll();
    EXPECT_EQ(kit.Calls().mid(0, 3), (QStringList{"ZT_GetDeviceCount", "ZT_GetPINStatus 1", "ZT_GetLockStatus"}));
    EXPECT_EQ(kit.CountOf("ZT_OpenDevice"), 0);
}

TEST_F(VadApiPresenceTest, APulledModemClosesTheDeviceOnceAndLaterPassesOnlyCount)
{
    StartWithModem();
    kit.deviceCount = 0;
    device->Poll();
    EXPECT_EQ(TakeEvents(), (QStringList{"Absent", "info"}));
    kit.ClearCalls();
    device->Poll();
    device->Poll();
    EXPECT_EQ(kit.Calls(), (QStringList{"ZT_GetDeviceCount", "ZT_GetDeviceCount"}));
}

TEST_F(VadApiPresenceTest, FailuresWhileFindingTheModem)
{
    struct Case
    {
        char const* entryPoint;
        ZtResult result;
        char const* line;
        bool isClosed;
    };
    Case const cases[] = {
        {"ZT_GetDeviceCount", 19, "ERROR VadApiDevice: ZT_GetDeviceCount returned an error: 19 (UNI_ERROR_BK_FAIL)",
         false},
        {"ZT_GetDeviceName", 5,
         "ERROR VadApiDevice: ZT_GetDeviceName returned an error: 5 (UNI_ERROR_DEVICE_NOT_EXIST)", false},
        {"ZT_OpenDevice", 4, "ERROR VadApiDevice: ZT_OpenDevice returned an error: 4 (UNI_ERROR_DEVICE_OPENED)", true},
        {"ZT_StartDevice", 1, "ERROR VadApiDevice: ZT_StartDevice returned an error: 1 (UNI_ERROR_FALSE)", true},
        {"ZT_StartDevice", 806, "ERROR VadApiDevice: ZT_StartDevice returned an error: 806 (UNI_ERROR_SIM_UNKNOWN)",
         true},
    };
    Start();
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.line);
        kit.ClearCalls();
        kit.Queue(c.entryPoint, c.result);
        device->Poll();
        EXPECT_EQ(device->GetDeviceState(), DEVICE_STATE_Absent);
        EXPECT_EQ(kit.CountOf("ZT_CloseDevice"), c.isClosed ? 1 : 0);
        EXPECT_EQ(kit.CountOf("ZT_GetProductType"), 0);
        EXPECT_TRUE(log.ReadAll().contains(c.line));
    }
}

// One pass over a freshly found modem whose kit is scripted by the case.
struct SimCase
{
    char const* name;
    std::function<void(FakeVadKit&)> script;
    DEVICE_STATE state;
    PASSWORD_PROTECTION_MODE mode;
    int pinTries;
    int pukTries;
    int unlockTries;
    char const* line;
};

// A pass from Absent runs the SIM check twice: once on attaching, once by the
// state it left; standing results keep both answers alike.
TEST_F(VadApiSimTest, TheSimsAnswersGiveTheState)
{
    auto const status = [](unsigned long value) { return [value](FakeVadKit& k) { k.pinStatus = value; }; };
    SimCase const cases[] = {
        {"PIN required", status(4), DEVICE_STATE_PasswordRequired, PASSWORD_PROTECTION_MODE_On, 3, 10, -1, nullptr},
        {"StartDevice 808 still attaches",
         [](FakeVadKit& k) {
             k.Queue("ZT_StartDevice", UNI_ERROR_SIM_PIN_REQUIRED);
             k.pinStatus = 4;
         },
         DEVICE_STATE_PasswordRequired, PASSWORD_PROTECTION_MODE_On, 3, 10, -1, nullptr},
        {"PUK required", status(5), DEVICE_STATE_PasswordResetRequired, PASSWORD_PROTECTION_MODE_On, 3, 10, -1,
         nullptr},
        {"SIM invalid", status(8), DEVICE_STATE_PasswordResetRequired, PASSWORD_PROTECTION_MODE_On, 3, 0, -1, nullptr},
        {"no SIM", status(3), DEVICE_STATE_SimAbsent, PASSWORD_PROTECTION_MODE_Unknown, 3, 10, -1, nullptr},
        {"SIM not inserted (28)", [](FakeVadKit& k) { k.SetResult("ZT_GetPINStatus", 28); }, DEVICE_STATE_SimAbsent,
         PASSWORD_PROTECTION_MODE_Unknown, -1, -1, -1, nullptr},
        {"28 with lock state 4",
         [](FakeVadKit& k) {
             k.SetResult("ZT_GetPINStatus", 28);
             k.lockState = 4;
         },
         DEVICE_STATE_CardUnlockCodeRequired, PASSWORD_PROTECTION_MODE_Unknown, -1, -1, 5, nullptr},
        {"usable, network-locked",
         [](FakeVadKit& k) {
             k.pinStatus = 1;
             k.lockState = 4;
             k.SetResult("ZT_GetLockLefttimes", 1);
         },
         DEVICE_STATE_CardUnlockCodeRequired, PASSWORD_PROTECTION_MODE_On, 3, 10, -1,
         "ERROR VadApiDevice: ZT_GetLockLefttimes returned an error: 1 (UNI_ERROR_FALSE)"},
        {"SIM failure", status(6), DEVICE_STATE_Absent, PASSWORD_PROTECTION_MODE_Unknown, -1, -1, -1,
         "WARN  VadApiDevice: SIM failure"},
        {"SIM busy", status(7), DEVICE_STATE_Absent, PASSWORD_PROTECTION_MODE_Unknown, -1, -1, -1,
         "WARN  VadApiDevice: SIM busy"},
        {"status 0: unknown, asked again",
         status(0), DEVICE_STATE_Absent, PASSWORD_PROTECTION_MODE_Unknown, -1, -1, -1,
         "WARN  VadApiDevice: PIN status unknown; asking again at the next poll"},
        {"status 0 with lock state 4",
         [](FakeVadKit& k) {
             k.pinStatus = 0;
             k.lockState = 4;
         },
         DEVICE_STATE_CardUnlockCodeRequired, PASSWORD_PROTECTION_MODE_Unknown, 3, 10, 5, nullptr},
        {"empty IMSI", [](FakeVadKit& k) { k.texts["ZT_GetIMSI"] = ""; }, DEVICE_STATE_Absent,
         PASSWORD_PROTECTION_MODE_Unknown, -1, -1, -1, "WARN  VadApiDevice: IMSI is empty"},
        {"IMSI unreadable",
         [](FakeVadKit& k) { k.SetResult("ZT_GetIMSI", 9); }, DEVICE_STATE_Absent, PASSWORD_PROTECTION_MODE_Unknown, -1,
         -1, -1, "WARN  VadApiDevice: Unexpected return value from GetIMSI: 9 (UNI_ERROR_SIM_NOT_READY)"},
        {"data service already initialised", [](FakeVadKit& k) { k.Queue("ZT_InitDataService", 601); },
         DEVICE_STATE_Scanning, PASSWORD_PROTECTION_MODE_Off, 3, 10, -1, nullptr},
        {"data service of another type",
         [](FakeVadKit& k) { k.Queue("ZT_InitDataService", 800); }, DEVICE_STATE_Absent,
         PASSWORD_PROTECTION_MODE_Unknown, -1, -1, -1,
         "ERROR VadApiDevice: ZT_InitDataService returned an error: 800 (UNI_ERROR_OTHER_TYPE_INITIALIZED)"},
        {"selection mode not supported goes on",
         [](FakeVadKit& k) { k.Queue("ZT_GetNetworkSelectionMode", UNI_ERROR_NOT_SUPPORTED); },
         DEVICE_STATE_Scanning, PASSWORD_PROTECTION_MODE_Off, 3, 10, -1,
         "VadApiDevice: the kit does not report the network selection mode; automatic assumed"},
        {"selection mode unreadable",
         [](FakeVadKit& k) { k.Queue("ZT_GetNetworkSelectionMode", 1); }, DEVICE_STATE_Absent,
         PASSWORD_PROTECTION_MODE_Unknown, -1, -1, -1,
         "ERROR VadApiDevice: ZT_GetNetworkSelectionMode returned an error: 1 (UNI_ERROR_FALSE)"},
        {"lock state unreadable",
         [](FakeVadKit& k) { k.Queue("ZT_GetLockStatus", 7); }, DEVICE_STATE_Absent,
         PASSWORD_PROTECTION_MODE_Unknown, -1, -1, -1,
         "ERROR VadApiDevice: ZT_GetLockStatus returned an error: 7 (UNI_ERROR_DEVICE_NOT_OPENED)"},
        {"PIN status unreadable",
         [](FakeVadKit& k) { k.Queue("ZT_GetPINStatus", 8); }, DEVICE_STATE_Absent,
         PASSWORD_PROTECTION_MODE_Unknown, -1, -1, -1,
         "ERROR VadApiDevice: ZT_GetPINStatus returned an error: 8 (UNI_ERROR_DEVICE_NOT_ONLINE)"},
    };
    Start();
    for (SimCase const& c : cases)
    {
        SCOPED_TRACE(c.name);
        device->TryClose();
        kit.Reset();
        c.script(kit);
        device->Poll();
        EXPECT_EQ(device->GetDeviceState(), c.state);
        NetworkStatistics const statistics = Statistics();
        if (c.state != DEVICE_STATE_Absent)
        {
            EXPECT_EQ(statistics.passwordProtectionMode, c.mode);
            EXPECT_EQ(statistics.pinTriesRemained, c.pinTries);
            EXPECT_EQ(statistics.pukTriesRemained, c.pukTries);
            EXPECT_EQ(statistics.cardUnlockTriesRemained, c.unlockTries);
        }
        if (c.line != nullptr)
        {
            EXPECT_TRUE(log.ReadAll().contains(c.line));
        }
    }
}

TEST_F(VadApiSimTest, AnEmptyImsiIsAskedForAgainEveryPass)
{
    kit.pinStatus = 3;
    StartWithModem();
    ASSERT_EQ(device->GetDeviceState(), DEVICE_STATE_SimAbsent);
    kit.pinStatus = 1;
    kit.texts["ZT_GetIMSI"] = "";
    device->Poll();
    device->Poll();
    EXPECT_EQ(device->GetDeviceState(), DEVICE_STATE_SimAbsent);
    EXPECT_EQ(log.ReadAll().count("WARN  VadApiDevice: IMSI is empty"), 2);
    EXPECT_EQ(kit.CountOf("ZT_InitDataService"), 0);
    kit.texts["ZT_GetIMSI"] = "250110123456789";
    device->Poll();
    EXPECT_EQ(device->GetDeviceState(), DEVICE_STATE_Scanning);
}

TEST_F(VadApiSimTest, TheModemsOwnAutomaticConnectionIsSwitchedOff)
{
    kit.autoconnect = 1;
    StartWithModem();
    EXPECT_TRUE(log.ReadAll().contains("VadApiDevice: SetEnhancedAutoconnect returned 0 (UNI_ERROR_SUCCESS)"));
}

TEST_F(VadApiSimTest, DeviceInformationEdgeCases)
{
    struct Case
    {
        char const* name;
        std::function<void(FakeVadKit&)> script;
        NETWORK_TECHNOLOGIES technologies;
        char const* model;
    };
    NETWORK_TECHNOLOGIES const withLte = NETWORK_TECHNOLOGY_Lte | NETWORK_TECHNOLOGY_2g | NETWORK_TECHNOLOGY_3g;
    NETWORK_TECHNOLOGIES const withoutLte = NETWORK_TECHNOLOGY_2g | NETWORK_TECHNOLOGY_3g;
    Case const cases[] = {
        {"lte in any case", [](FakeVadKit& k) { k.texts["ZT_GetProductType"] = "MF-lTe"; }, withLte, "Maker MF833U"},
        {"no lte", [](FakeVadKit& k) { k.texts["ZT_GetProductType"] = "MF-3G"; }, withoutLte, "Maker MF833U"},
        {"product type unwritten", [](FakeVadKit& k) { k.texts.remove("ZT_GetProductType"); }, withoutLte,
         "Maker MF833U"},
        {"product type failing", [](FakeVadKit& k) { k.Queue("ZT_GetProductType", 7); }, withLte, "Maker MF833U"},
        {"no manufacturer", [](FakeVadKit& k) { k.Queue("ZT_GetManufacturer", 7); }, withLte, "MF833U"},
        {"unterminated model", [](FakeVadKit& k) { k.texts["ZT_GetModelID"] = QByteArray(300, 'M'); }, withLte,
         nullptr},
    };
    Start();
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.name);
        device->TryClose();
        kit.Reset();
        c.script(kit);
        device->Poll();
        DeviceInfo const info = device->GetDeviceInfo();
        EXPECT_EQ(info.supportedNetworkTechnologies, c.technologies);
        if (c.model != nullptr)
            EXPECT_EQ(info.modelName, c.model);
        else
            EXPECT_EQ(info.modelName, "Maker " + QString(255, 'M'));
    }
    EXPECT_TRUE(log.ReadAll().contains("WARN  VadApiDevice: could not determine supported technologies"));
}

} // namespace

// The form variant's identity, power, PIN and network lock, against the real
// fake modem web server.
#include "tests/DongleKit/ZtjInterface/FormVariantFixture.h"

#include <cstring>

namespace Zorv {
namespace Testing {
namespace {

using FormSimTest = FormVariantTest;

QString const kGetPath = "/goform/goform_get_cmd_process";

// The modem in this main state, serving no network: no poll raises the level
// above PIN ready while a test reads it.
QString WithoutNetwork(char const* mainState)
{
    return QString(R"({"values": {"modem_main_state": "%1", "domain_stat": "UnknownState"}})").arg(mainState);
}

TEST_F(FormSimTest, IdentityGettersCopyTheirKeyWithoutATerminator)
{
    if (!EnterModemHost())
        return;
    char text[32];
    EXPECT_EQ(ZTJ_GetIMEI(sizeof text, text), 7u);
    ASSERT_EQ(ZTJ_SdkAttach(), 0u);
    ASSERT_EQ(ZTJ_OpenDevice("RNDIS"), 0u);
    EXPECT_EQ(ZTJ_GetIMEI(sizeof text, nullptr), 13u);
    EXPECT_TRUE(Bodies(kGetPath).filter("cmd=imei").isEmpty());

    struct Case
    {
        ZtResult (*get)(unsigned char, char*);
        char const* text;
    } const cases[] = {
        {&ZTJ_GetManufacturer, "Velanta Devices"}, {&ZTJ_GetProductType, "LTE"}, {&ZTJ_GetModelID, "VX-200"},
        {&ZTJ_GetFirmwareRevision, "VX200_FW_1.0.3"}, {&ZTJ_GetIMEI, "351234567890123"},
    };
    for (Case const& c : cases)
    {
        std::memset(text, 'x', sizeof text);
        ASSERT_EQ(c.get(sizeof text, text), 0u) << c.text;
        EXPECT_EQ(QByteArray(text, sizeof text), QByteArray(c.text).leftJustified(sizeof text, 'x')) << c.text;
    }
    // Five bytes of a longer text: no terminator.
    std::memset(text, 'x', sizeof text);
    ASSERT_EQ(ZTJ_GetManufacturer(5, text), 0u);
    EXPECT_EQ(QByteArray(text, 6), "Velanx");
    // One of the sixteen keys missing fails every getter.
    ChangeModem(R"({"values": {"modem_msn": null}})");
    EXPECT_EQ(ZTJ_GetManufacturer(sizeof text, text), 1u);
}

TEST_F(FormSimTest, SimIdentitiesWaitForAReadySim)
{
    if (!EnterModemHost({WithoutNetwork("modem_waitpin")}))
        return;
    EXPECT_EQ(OpenAndStart(), UNI_ERROR_SIM_PIN_REQUIRED);
    char imsi[20] = {};
    EXPECT_EQ(ZTJ_GetIMSI(sizeof imsi, imsi), 9u);
    unsigned long pinTries = 0, pukTries = 0;
    ASSERT_EQ(ZTJ_VerifyPIN(1, "1234", &pinTries, &pukTries), 0u);
    EXPECT_EQ(DongleKit::GetStateLevel(), DongleKit::kPinReady);
    EXPECT_EQ(ZTJ_GetIMSI(sizeof imsi, imsi), 0u);
    EXPECT_STREQ(imsi, "250991234567890");
    char iccid[25] = {};
    EXPECT_EQ(ZTJ_GetICCID(sizeof iccid, iccid), 0u);
    EXPECT_STREQ(iccid, "8970199123456789012");
    EXPECT_EQ(ZTJ_GetICCID(sizeof iccid, nullptr), 13u);
}

TEST_F(FormSimTest, PinEntryChecksItsTextsAndReadsTheTriesLeft)
{
    if (!EnterModemHost({WithoutNetwork("modem_waitpin")}))
        return;
    unsigned long pinTries = 9, pukTries = 9;
    EXPECT_EQ(ZTJ_VerifyPIN(1, "1234", &pinTries, &pukTries), 8u);
    EXPECT_EQ(OpenAndStart(), UNI_ERROR_SIM_PIN_REQUIRED);
    // Texts that are no PIN or PUK never reach the modem.
    for (char const* pin : {"", "123", "123456789", "12a4"})
        EXPECT_EQ(ZTJ_VerifyPIN(1, pin, &pinTries, &pukTries), 13u) << pin;
    EXPECT_EQ(ZTJ_VerifyPIN(1, nullptr, &pinTries, &pukTries), 13u);
    EXPECT_EQ(ZTJ_VerifyPIN(1, "1234", nullptr, &pukTries), 13u);
    EXPECT_EQ(ZTJ_UnblockPIN(1, "1234567", "1234", &pinTries, &pukTries), 13u);
    EXPECT_EQ(ZTJ_UnblockPIN(1, "12345678", "12", &pinTries, &pukTries), 13u);
    EXPECT_TRUE(Commands().isEmpty());

    EXPECT_EQ(ZTJ_VerifyPIN(1, "4321", &pinTries, &pukTries), 1u);
    EXPECT_EQ(pinTries, 2u);
    EXPECT_EQ(pukTries, 10u);
    EXPECT_EQ(DongleKit::GetStateLevel(), DongleKit::kDeviceOnline);
    EXPECT_EQ(ZTJ_ChangePIN(1, "1234", "5678", &pinTries, &pukTries), 9u);

    // The right PIN, but the tries cannot be read: 0, counters 0, and the level stays below PIN ready.
    modem_->Send(R"({"path": "/goform/goform_get_cmd_process", "fault": "empty", "always": true})");
    ASSERT_TRUE(modem_->WaitForLine("# fault empty /goform/goform_get_cmd_process"));
    EXPECT_EQ(ZTJ_VerifyPIN(1, "1234", &pinTries, &pukTries), 0u);
    EXPECT_EQ(pinTries, 0u);
    EXPECT_EQ(pukTries, 0u);
    EXPECT_EQ(DongleKit::GetStateLevel(), DongleKit::kDeviceOnline);
    modem_->Send(R"({"path": "/goform/goform_get_cmd_process", "clear": true})");
    ASSERT_TRUE(modem_->WaitForLine("# clear /goform/goform_get_cmd_process"));
    unsigned long status = 0;
    ASSERT_EQ(ZTJ_GetPINStatus(1, &status, &pinTries, &pukTries), 0u);
    EXPECT_EQ(status, 2u);
    EXPECT_EQ(DongleKit::GetStateLevel(), DongleKit::kPinReady);

    // A change the modem refuses: 1 with the tries, the level stays.
    EXPECT_EQ(ZTJ_ChangePIN(1, "9999", "5678", &pinTries, &pukTries), 1u);
    EXPECT_EQ(pinTries, 2u);
    EXPECT_EQ(DongleKit::GetStateLevel(), DongleKit::kPinReady);
    EXPECT_EQ(ZTJ_SetPINProtection("SC", 1, "1234", 0, 0, &pinTries, &pukTries), 0u);
    ASSERT_EQ(ZTJ_GetPINStatus(1, &status, &pinTries, &pukTries), 0u);
    EXPECT_EQ(status, 1u);
    EXPECT_EQ(ZTJ_SetPINProtection("SC", 1, "12", 0, 0, &pinTries, &pukTries), 13u);

    QStringList const commands = Commands();
    EXPECT_EQ(commands, QStringList({"goformId=ENTER_PIN&PinNumber=***", "goformId=ENTER_PIN&PinNumber=***",
                                     "goformId=ENABLE_PIN&OldPinNumber=***&NewPinNumber=***",
                                     "goformId=ENABLE_PIN&OldPinNumber=***"}));
    // Neither the PINs nor the PUK reach the kit's trace.
    for (QString const& line : KitLogLines())
    {
        EXPECT_FALSE(line.contains("1234")) << line.toStdString();
        EXPECT_FALSE(line.contains("4321")) << line.toStdString();
    }
}

TEST_F(FormSimTest, ThreeWrongPinsNeedThePuk)
{
    if (!EnterModemHost({WithoutNetwork("modem_waitpin")}))
        return;
    EXPECT_EQ(OpenAndStart(), UNI_ERROR_SIM_PIN_REQUIRED);
    unsigned long pinTries = 0, pukTries = 0;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(ZTJ_VerifyPIN(1, "0000", &pinTries, &pukTries), 1u);
    unsigned long status = 0;
    ASSERT_EQ(ZTJ_GetPINStatus(1, &status, &pinTries, &pukTries), 0u);
    EXPECT_EQ(status, 5u);
    EXPECT_EQ(ZTJ_UnblockPIN(1, "87654321", "4321", &pinTries, &pukTries), 1u);
    EXPECT_EQ(pukTries, 9u);
    EXPECT_EQ(ZTJ_UnblockPIN(1, "12345678", "4321", &pinTries, &pukTries), 0u);
    EXPECT_EQ(pinTries, 3u);
    EXPECT_EQ(pukTries, 10u);
    EXPECT_EQ(DongleKit::GetStateLevel(), DongleKit::kPinReady);
}

TEST_F(FormSimTest, PowerAndNetworkLock)
{
    if (!EnterModemHost({WithoutNetwork("modem_imsi_waitnck")}))
        return;
    EXPECT_EQ(ZTJ_SetPower(1), 7u);
    ASSERT_EQ(OpenAndStart(), 0u);
    EXPECT_EQ(DongleKit::GetStateLevel(), DongleKit::kPinReady);
    int state = 0;
    EXPECT_EQ(ZTJ_GetLockStatus(&state, nullptr), 0u);
    EXPECT_EQ(state, 4);
    EXPECT_EQ(ZTJ_SetLockCode("00000000"), 1u);
    int tries = 0;
    EXPECT_EQ(ZTJ_GetLockLefttimes(&tries), 0u);
    EXPECT_EQ(tries, 4);
    EXPECT_EQ(ZTJ_SetLockCode("11112222"), 0u);
    EXPECT_EQ(ZTJ_GetLockStatus(&state, nullptr), 0u);
    EXPECT_EQ(state, 1);
    EXPECT_EQ(ZTJ_GetLockStatus(nullptr, nullptr), 13u);
    ChangeModem(R"({"values": {"unlock_nck_time": null}})");
    EXPECT_EQ(ZTJ_GetLockLefttimes(&tries), 1u);
    EXPECT_EQ(tries, 4);
    // Radio off from PIN ready: the level drops to opened.
    EXPECT_EQ(ZTJ_SetPower(0), 0u);
    EXPECT_EQ(DongleKit::GetStateLevel(), DongleKit::kDeviceOpened);
    for (QString const& line : KitLogLines())
        EXPECT_FALSE(line.contains("11112222")) << line.toStdString();
}

} // namespace
} // namespace Testing
} // namespace Zorv

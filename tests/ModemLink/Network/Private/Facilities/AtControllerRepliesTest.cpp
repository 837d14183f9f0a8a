#include "ModemLink/Network/Private/Facilities/AtControllerReplies.h"
#include "ModemLink/Network/Private/Facilities/AtSimCodes.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace Zorv::Network;
using namespace Zorv::Network::Private::Facilities;
using namespace Zorv::Network::Private::Facilities::AtControllerReplies;

namespace {

struct CpinReplyCase
{
    int errorCode;
    char const* remainder;
    SimReading::Kind kind;
    int cardUnlockTries;
    char const* note;
};

TEST(AtControllerRepliesTest, SimStateFromCpin)
{
    CpinReplyCase const cases[] = {
        {10, "", SimReading::Missing, -1, "SIM is missing"},
        {13, "", SimReading::Missing, -1, "SIM is missing"},
        {15, "", SimReading::Missing, -1, "SIM is missing"},
        {14, "", SimReading::Busy, -1, "SIM is busy"},
        // The codes the modem waits for, given as errors: the SIM is there and asks.
        {11, "", SimReading::PinRequired, -1, "SIM PIN required (error 11)"},
        {12, "", SimReading::PukRequired, -1, "SIM PUK required (error 12)"},
        {100, "", SimReading::Undetermined, -1, "Unknown CPIN failure: 100"},
        {3, "", SimReading::Undetermined, -1, "Unknown CPIN failure: 3"},
        {0, "READY", SimReading::Usable, -1, ""},
        {0, "ready  ", SimReading::Usable, -1, ""},
        {0, "SIM PIN", SimReading::PinRequired, -1, ""},
        {0, "SIM PUK", SimReading::PukRequired, -1, ""},
        {0, "PH-NET PIN", SimReading::CardLocked, 0, ""},
        {0, "SIM PIN2", SimReading::CardLocked, 0, ""},
        {0, "ph-corp puk", SimReading::CardLocked, 0, ""},
        {0, "", SimReading::Undetermined, -1, "Strange response for +CPIN: "},
        {0, "READY,1", SimReading::Undetermined, -1, "Strange response for +CPIN: READY,1"},
    };
    for (CpinReplyCase const& c : cases)
    {
        SCOPED_TRACE(QString("%1 \"%2\"").arg(c.errorCode).arg(c.remainder).toStdString());
        SimReading const reading = ReadCpin(c.errorCode, c.remainder);
        EXPECT_EQ(reading.kind, c.kind);
        EXPECT_EQ(reading.cardUnlockTries, c.cardUnlockTries);
        EXPECT_EQ(reading.note.text, QString(c.note));
    }
}

TEST(AtControllerRepliesTest, HuaweiCardLock)
{
    CpinReplyCase const cases[] = {
        {0, "1,3,0", SimReading::CardLocked, 3, ""},
        {0, "1,x,0", SimReading::CardLocked, -1, ""},
        {0, "2,10,0", SimReading::Usable, -1, ""},
        {0, "3,0,0", SimReading::CardLocked, 0, ""},
        {0, "4,10,0", SimReading::Undetermined, -1, "Unknown ^CARDLOCK status value: 4"},
        {0, "2,10", SimReading::Undetermined, -1, "Strange response for ^CARDLOCK: 2; 10"},
        {0, "", SimReading::Undetermined, -1, "Strange response for ^CARDLOCK: "},
        {0, "a,10,0", SimReading::Undetermined, -1, "Conversion to int for ^CARDLOCK value failed: a; 10; 0"},
    };
    for (CpinReplyCase const& c : cases)
    {
        SCOPED_TRACE(c.remainder);
        SimReading const reading = ReadCardLock(c.remainder);
        EXPECT_EQ(reading.kind, c.kind);
        EXPECT_EQ(reading.cardUnlockTries, c.cardUnlockTries);
        EXPECT_EQ(reading.note.text, QString(c.note));
    }
}

struct TriesReplyCase
{
    char const* name;
    TriesReading reading;
    bool isRead;
    int pin;
    int puk;
    char const* note;
};

TEST(AtControllerRepliesTest, TriesPerFamily)
{
    TriesReplyCase const cases[] = {
        {"huawei", ReadHuaweiTries("SIM PIN,3,10,3,10,3"), true, 3, 10, ""},
        {"huawei ready", ReadHuaweiTries("READY,,10,3,10,3"), true, 3, 10, ""},
        {"huawei short", ReadHuaweiTries("READY,,10"), false, -1, -1, "Strange response for ^CPIN: READY; ; 10"},
        {"huawei text", ReadHuaweiTries("READY,,x,3"), true, 3, -1, ""},
        {"alcatel", ReadAlcatelTries("3,10"), true, 3, 10, ""},
        {"alcatel short", ReadAlcatelTries("3"), false, -1, -1, "Strange response for +PNNM?: 3"},
        {"cpinr", ReadCpinrTries({"+CPINR: SIM PIN,2,3", "+CPINR: SIM PUK,10,10"}), true, 2, 10, ""},
        // A PIN2 line is no PIN line.
        {"cpinr pin2 first", ReadCpinrTries({"+CPINR: SIM PIN2,1,3", "+CPINR: SIM PIN,3,3"}), true, 3, -1, ""},
        {"cpinr pin only", ReadCpinrTries({"+CPINR: SIM PIN,3,3"}), true, 3, -1, ""},
        {"cpinr none", ReadCpinrTries({}), true, -1, -1, ""},
        {"cpinr short", ReadCpinrTries({"+CPINR: SIM PIN,"}), true, -1, -1, ""},
    };
    for (TriesReplyCase const& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.reading.isRead, c.isRead);
        EXPECT_EQ(c.reading.pinTries, c.pin);
        EXPECT_EQ(c.reading.pukTries, c.puk);
        EXPECT_EQ(c.reading.note.text, QString(c.note));
    }
}

TEST(AtControllerRepliesTest, IccidFromItsFile)
{
    struct Case
    {
        char const* remainder;
        char const* iccid;
        char const* error;
    } const cases[] = {
        {"144,0,\"980701214365870921F3\"", "8970101234567890123", ""},
        {"144,0,\"123\"", "2130", ""},
        {"144,0,98101430121181157002", "89014103211118510720", ""},
        {"148,4", "", "Can't get ICCID, size: 2, response: 148; 4"},
        {"144,1,\"98\"", "", "Can't get ICCID, size: 3, response: 144; 1; \"98\""},
        {"", "", "Can't get ICCID, size: 1, response: "},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.remainder);
        Note note;
        EXPECT_EQ(ReadIccid(c.remainder, &note), QString(c.iccid));
        EXPECT_EQ(note.text, QString(c.error));
        EXPECT_EQ(note.level, *c.error ? Note::Error : Note::None);
    }
}

TEST(AtControllerRepliesTest, PinProtection)
{
    Note note;
    EXPECT_EQ(ReadPinProtection("1", &note), PASSWORD_PROTECTION_MODE_On);
    EXPECT_EQ(ReadPinProtection("0,7", &note), PASSWORD_PROTECTION_MODE_Off);
    EXPECT_EQ(note.level, Note::None);
    EXPECT_EQ(ReadPinProtection("", &note), PASSWORD_PROTECTION_MODE_Unknown);
    EXPECT_EQ(note.text, QString("Possible bad response from AT+CLCK: "));
    EXPECT_EQ(note.level, Note::Warning);
}

TEST(AtControllerRepliesTest, ModelNames)
{
    struct Case
    {
        char const* manufacturer;
        char const* model;
        char const* name;
    } const cases[] = {
        {"VAD Incorporated", "VM-220", "VAD VM-220"},
        {"huawei", "E3372", "HUAWEI E3372"},
        {"Made by Quanta Computer", "VI-310", "Quanta VI-310"},
        {"LLC Pexa Devices", "Pexa 4G", "Pexa 4G"},
        {"tct mobile international limited", "OneTouch L100V", "OneTouch L100V"},
        {"Standard Modem Works", "SM-27", "Standard Modem Works SM-27"},
        {"", "", " "},
    };
    for (Case const& c : cases)
        EXPECT_EQ(ComposeModelName(c.manufacturer, c.model), QString(c.name)) << c.manufacturer;
}

TEST(AtControllerRepliesTest, FirmwareLineChoice)
{
    EXPECT_EQ(ChooseFirmwareLine({"Revision text"}), QString("Revision text"));
    EXPECT_EQ(ChooseFirmwareLine({"Revision text", "V2.0.1", "OK"}), QString("V2.0.1"));
    EXPECT_EQ(ChooseFirmwareLine({"first", "second"}), QString("first"));
    EXPECT_EQ(ChooseFirmwareLine({"OK"}), QString());
}

TEST(AtControllerRepliesTest, DialModeAndNetworkState)
{
    EXPECT_FALSE(IsNdisDialMode("0"));
    EXPECT_TRUE(IsNdisDialMode("1"));
    EXPECT_TRUE(IsNdisDialMode("2,1"));
    EXPECT_FALSE(IsNdisDialMode("3"));
    EXPECT_FALSE(IsNdisDialMode(""));
    EXPECT_EQ(TranslateConnectionMode_VadIcera("2g"), DEVICE_CONNECTION_MODE_Gsm);
    EXPECT_EQ(TranslateConnectionMode_VadIcera("2G"), DEVICE_CONNECTION_MODE_Unknown);
    EXPECT_EQ(TranslateConnectionMode_VadIcera("3G-HSDPA"), DEVICE_CONNECTION_MODE_Hsdpa);
    EXPECT_EQ(TranslateConnectionMode_VadIcera("HSDPA-HSUPA"), DEVICE_CONNECTION_MODE_Hspa);
}

TEST(AtControllerRepliesTest, SimCodeForms)
{
    EXPECT_TRUE(AtSimCodes::IsValidPin("1234"));
    EXPECT_TRUE(AtSimCodes::IsValidPin("12345678"));
    for (char const* pin : {"123", "123456789", "12a4", "12\"4", "", "1234\r", "١٢٣٤"})
        EXPECT_FALSE(AtSimCodes::IsValidPin(QString::fromUtf8(pin))) << pin;
    EXPECT_TRUE(AtSimCodes::IsValidPuk("12345678"));
    EXPECT_FALSE(AtSimCodes::IsValidPuk("1234567"));
    EXPECT_FALSE(AtSimCodes::IsValidPuk("123456789"));
    EXPECT_TRUE(AtSimCodes::IsValidUnlockCode("1"));
    EXPECT_TRUE(AtSimCodes::IsValidUnlockCode("1234567890123456"));
    EXPECT_FALSE(AtSimCodes::IsValidUnlockCode("12345678901234567"));
    EXPECT_FALSE(AtSimCodes::IsValidUnlockCode(""));
    EXPECT_FALSE(AtSimCodes::IsValidUnlockCode("12,3"));
}

TEST(AtControllerRepliesTest, UnsolicitedLinesByTheirFirstCode)
{
    struct Case
    {
        char const* line;
        ComString::Kind kind;
        char const* remainder;
    } const cases[] = {
        {"+CUSD: 0,\"x\",15", ComString::Ussd, " 0,\"x\",15"},
        {"+CBM: 88", ComString::CellBroadcastHeader, " 88"},
        {"+cds: 25", ComString::StatusReportHeader, " 25"},
        {"^LTERSRP: -95,-10.5", ComString::LteRsrp, " -95,-10.5"},
        {"^HCSQ: \"LTE\",60", ComString::Hcsq, " \"LTE\",60"},
        {"%NWSTATE: 1,2,3G", ComString::NetworkState, "1,2,3G"},
        {"*QRMNET: 1 ", ComString::QrmnetZjt, "1"},
        {"0011000A", ComString::Other, "0011000A"},
        {"AT+CSQ", ComString::Other, "AT+CSQ"},
        {" +CUSD: 1", ComString::Other, " +CUSD: 1"},
    };
    for (Case const& c : cases)
    {
        ComString const code = ClassifyComString(c.line);
        EXPECT_EQ(code.kind, c.kind) << c.line;
        EXPECT_EQ(code.remainder, QString(c.remainder)) << c.line;
    }
}

} // namespace

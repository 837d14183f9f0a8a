/*
 * Compares the frames of remote calls with the same frames put together by hand, and checks the
 * catalogue of call names. OneWayFrame has RemoteInvoker build the message, while CallHeader
 * writes the leading fields through WireBytes and the test adds the arguments. Both must agree
 * byte for byte, so a changed order, width or name shows up as a difference in the hex text. The
 * last test looks up the catalogue's entries by name and pins its size.
 */
#include "Basis/Communication/RemoteInvoker.h"
#include "Basis/Network/DeviceConnectionMode.h"
#include "Basis/Network/DeviceModel.h"
#include "Basis/Network/LinkEnums.h"
#include "Basis/Network/Messages/UssdStatus.h"
#include "ModemLink/Network/Private/Facilities/DeviceEmulatorCalls.h"
#include "tests/support/WireBytes.h"

#include <gtest/gtest.h>

using namespace Zorv::Network;
using namespace Zorv::Network::Private::Facilities;
using Zorv::Communication::ProtocolMessage;
using Zorv::Communication::RemoteInvoker;
using Zorv::Testing::WireBytes;

namespace EmulatorCallsTestHelpers {

// The frame of a one-way call as the emulator sends it.
template <typename... A>
QByteArray OneWayFrame(QString const& name, A const&... args)
{
    QSharedPointer<ProtocolMessage> const message =
        RemoteInvoker::CreateMessage(RemoteInvoker::OneWayCall, 0, name, args...);
    // The message's own length does not count the four bytes that are put in front of it here.
    int const length = message->GetBufferLen();
    return WireBytes().I32(length).Get() + QByteArray(message->GetBuffer(), length);
}

// Length, channel, kind 0, id 0 and the name, as the wire has them.
WireBytes CallHeader(QString const& name, int argumentBytes)
{
    // "RemoteInvoker" takes 4 bytes of length and 13 * 2 = 26 of text, the two integers 4 each,
    // and the name 4 plus two bytes a character. With the 24 characters of
    // SupportsLed_ValueChanged and one argument byte that is 42 + 48 + 1 = 91. The caller has to
    // count the argument bytes itself; they are not checked against what it appends.
    int const payload = 4 + 26 + 4 + 4 + 4 + name.size() * 2 + argumentBytes;
    WireBytes bytes;
    bytes.I32(payload).Str("RemoteInvoker").I32(0).I32(0).Str(name);
    return bytes;
}

} // namespace EmulatorCallsTestHelpers

using namespace EmulatorCallsTestHelpers;

TEST(DeviceEmulatorCallsTest, WorkedExampleIsAFrameOfLength91)
{
    QByteArray const frame = OneWayFrame("SupportsLed_ValueChanged", true);
    EXPECT_EQ(frame.toHex(), CallHeader("SupportsLed_ValueChanged", 1).Bool(true).Get().toHex());
    // 91 is 0x5b, sent with the lowest byte first.
    EXPECT_EQ(frame.left(4).toHex(), QByteArray("5b000000"));
}

TEST(DeviceEmulatorCallsTest, EachArgumentShapeHasItsWireForm)
{
    // Text outside Latin and outside the 16-bit range: size() counts UTF-16 units, so the emoji
    // counts as two and the whole as 9, or 18 bytes.
    QString const text = QString::fromUtf8("Привет 😀");
    struct Case
    {
        QByteArray frame;
        QByteArray expected;
    };
    // A string is a four-byte length and its characters, and a null string just a zero length. A
    // list is a count and its strings, here 12 bytes for "Auth" and 10 for "DSx"; an empty list is
    // the count 0. Enumerations and flags travel as four-byte integers and a double takes eight
    // bytes, so a renumbered enumeration value would change the frame.
    Case const cases[] = {
        {OneWayFrame("DoHardReset"), CallHeader("DoHardReset", 0)},
        {OneWayFrame("SmsReceived", QString("+79001234567"), text),
         CallHeader("SmsReceived", 4 + 24 + 4 + text.size() * 2).Str("+79001234567").Str(text)},
        {OneWayFrame("WifiBssid_ValueChanged", QString()), CallHeader("WifiBssid_ValueChanged", 4).I32(0)},
        {OneWayFrame("SupportedConnectingPhases_ValueChanged", QStringList{"Auth", "DSx"}),
         CallHeader("SupportedConnectingPhases_ValueChanged", 4 + 12 + 10).I32(2).Str("Auth").Str("DSx")},
        {OneWayFrame("SupportedConnectingPhases_ValueChanged", QStringList()),
         CallHeader("SupportedConnectingPhases_ValueChanged", 4).I32(0)},
        {OneWayFrame("WifiSignalStrength_ValueChanged", -60), CallHeader("WifiSignalStrength_ValueChanged", 4).I32(-60)},
        {OneWayFrame("TransmitPower_ValueChanged", 23.5), CallHeader("TransmitPower_ValueChanged", 8).F64(23.5)},
        {OneWayFrame("DeviceModel_ValueChanged", DEVICE_MODEL_Intel_6150),
         CallHeader("DeviceModel_ValueChanged", 4).I32(3)},
        {OneWayFrame("ConnectionMode_ValueChanged", DEVICE_CONNECTION_MODE_Lte),
         CallHeader("ConnectionMode_ValueChanged", 4).I32(11)},
        {OneWayFrame("RegistrationStatus_ValueChanged", DEVICE_REGISTRATION_STATUS_Roaming),
         CallHeader("RegistrationStatus_ValueChanged", 4).I32(5)},
        {OneWayFrame("UssdSendingResult_ValueChanged", Messages::USSD_STATUS_ActionRequired),
         CallHeader("UssdSendingResult_ValueChanged", 4).I32(1)},
        {OneWayFrame("SupportedNetworkTechnologies_ValueChanged",
                     NETWORK_TECHNOLOGIES(NETWORK_TECHNOLOGY_3g | NETWORK_TECHNOLOGY_Wifi)),
         CallHeader("SupportedNetworkTechnologies_ValueChanged", 4).I32(40)},
    };
    for (Case const& c : cases)
        EXPECT_EQ(c.frame.toHex(), c.expected.toHex());

    // A technology value outside the enumeration passes unchanged.
    ProtocolMessage message;
    // Written as a plain integer, which has the same four-byte form as the flags read back below.
    message << 0x4000;
    NETWORK_TECHNOLOGIES read;
    message >> read;
    EXPECT_EQ(static_cast<int>(read), 0x4000);
}

TEST(DeviceEmulatorCallsTest, CatalogueNamesEveryCallOnceWithItsDevice)
{
    QList<DeviceEmulatorCall> const& calls = DeviceEmulatorCalls::GetIncomingCalls();
    // The counts are fixed on purpose: a call added to the catalogue or taken out has to be
    // matched here.
    EXPECT_EQ(calls.size(), 84);
    QStringList wifi;
    QStringList both;
    for (DeviceEmulatorCall const& call : calls)
    {
        // Comparing addresses also proves that the name is unique: of two entries with one name,
        // the lookup could return only one.
        EXPECT_EQ(DeviceEmulatorCalls::FindIncomingCall(call.name), &call) << call.name.toStdString();
        if (call.target == EmulatedTarget::WifiDevice)
            wifi << call.name;
        if (call.target == EmulatedTarget::BothDevices)
            both << call.name;
    }
    EXPECT_EQ(wifi.size(), 15);
    EXPECT_EQ(both, QStringList({"DoHardReset", "SupportsExclusiveDevices_ValueChanged"}));
    // Lookup heeds the letter case and gives null for a name it does not know.
    EXPECT_EQ(DeviceEmulatorCalls::FindIncomingCall("supportsled_valuechanged"), nullptr);
    EXPECT_EQ(DeviceEmulatorCalls::FindIncomingCall("SupportsLed_ValueChanged")->arguments, EmulatorArguments::Bool);
    EXPECT_EQ(DeviceEmulatorCalls::GetOutgoingCallNames().size(), 12);
    EXPECT_EQ(DeviceEmulatorCalls::GetStateText(DEVICE_STATE_Ready), QString("Ready"));
    EXPECT_EQ(DeviceEmulatorCalls::GetStateText(DEVICE_STATE_PasswordResetRequired), QString("PasswordResetRequired"));
}

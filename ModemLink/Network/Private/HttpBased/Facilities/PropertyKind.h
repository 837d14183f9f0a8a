/*
 * Numbers the property keys that controllers report, from 0 to 52 without a gap. Each value is
 * also the index of its key text in the PropertyNames table, so an entry changed here has to be
 * matched there. A new kind goes at the end, together with its text and the static assertion that
 * names the last kind.
 */
#pragma once

namespace Zorv {
namespace Network {
namespace Private {
namespace Facilities {

// The keys under which a command controller reports polled values; the values
// are fixed because the device reads the keys by these numbers.
enum PROPERTY_KIND : int
{
    PROPERTY_KIND_InterfaceType = 0,
    PROPERTY_KIND_Mac = 1,
    PROPERTY_KIND_DeviceName = 2,
    PROPERTY_KIND_RfVersion = 3,
    PROPERTY_KIND_AsicVersion = 4,
    PROPERTY_KIND_FirmwareVersion = 5,
    // An address check of the HTTP API controller needs this and the device name to be non-empty.
    PROPERTY_KIND_State = 6,
    PROPERTY_KIND_NetworkName = 7,
    PROPERTY_KIND_Nspid = 8,
    PROPERTY_KIND_ConnectedTime = 9,
    PROPERTY_KIND_Bsid = 10,
    PROPERTY_KIND_CenterFreq = 11,
    PROPERTY_KIND_Cinr = 12,
    PROPERTY_KIND_Rssi = 13,
    PROPERTY_KIND_TxPwr = 14,
    PROPERTY_KIND_ReceivedBytes = 15,
    PROPERTY_KIND_SentBytes = 16,
    PROPERTY_KIND_Ip = 17,
    PROPERTY_KIND_DefaultGateway = 18,
    PROPERTY_KIND_NextConnectTime = 19,
    PROPERTY_KIND_SessionId = 20,
    PROPERTY_KIND_IsReadyForUpdate = 21,
    PROPERTY_KIND_UpdateState = 22,
    PROPERTY_KIND_UpdateProgress = 23,
    // From here to PROPERTY_KIND_Plmn the key texts begin with "3GPP.", which keeps 3GPP.RSSI
    // apart from the plain RSSI of kind 13.
    PROPERTY_KIND_Imei = 24,
    PROPERTY_KIND_UiccId = 25,
    PROPERTY_KIND_Imsi = 26,
    PROPERTY_KIND_Cgi = 27,
    PROPERTY_KIND_GppCenterFreq = 28,
    PROPERTY_KIND_GppSinr = 29,
    PROPERTY_KIND_GppRssi = 30,
    PROPERTY_KIND_GppRsrp = 31,
    PROPERTY_KIND_GppRsrq = 32,
    PROPERTY_KIND_GppTxPwr = 33,
    PROPERTY_KIND_Spn = 34,
    PROPERTY_KIND_Plmn = 35,
    PROPERTY_KIND_BatteryState = 36,
    PROPERTY_KIND_BatteryLevel = 37,
    PROPERTY_KIND_WifiSecurityMode = 38,
    PROPERTY_KIND_WebGuiUrl = 39,
    PROPERTY_KIND_ConnectingPhase = 40,
    PROPERTY_KIND_SupportsConnectDisabling = 41,
    PROPERTY_KIND_SupportsReadyToConnect = 42,
    PROPERTY_KIND_PinTries = 43,
    PROPERTY_KIND_PukTries = 44,
    PROPERTY_KIND_PinEnabled = 45,
    PROPERTY_KIND_Supports2g3g = 46,
    PROPERTY_KIND_SupportsLte = 47,
    PROPERTY_KIND_ConnectionMode = 48,
    PROPERTY_KIND_ConnectionModePreference = 49,
    PROPERTY_KIND_NewSmsAvailable = 50,
    PROPERTY_KIND_IsRoaming = 51,
    // The static assertion on the table takes its size from this entry, as 52 + 1.
    PROPERTY_KIND_IsAutoNetworkSelection = 52
};

} // namespace Facilities
} // namespace Private
} // namespace Network
} // namespace Zorv

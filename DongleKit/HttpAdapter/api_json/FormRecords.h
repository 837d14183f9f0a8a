#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What the modem's form API replies hold, as the form variant reads them.
// Texts are cut to the sizes of the modem's fields.
namespace DongleKit {
namespace ApiForm {

// Field sizes in bytes, the terminating byte included: a longer text is cut.
constexpr size_t kResultBytes = 20;
constexpr size_t kNumberTextBytes = 50;
constexpr size_t kPollTextBytes = 40;
constexpr size_t kSimTextBytes = 50;
constexpr size_t kImeiBytes = 20;
constexpr size_t kVersionBytes = 30;
constexpr size_t kDeviceTextBytes = 50;
constexpr size_t kWifiKeyBytes = 20;
constexpr size_t kAddressBytes = 64;
constexpr size_t kSmsContentBytes = 13440;
constexpr size_t kSmsNumberBytes = 41;
constexpr size_t kSmsCentreBytes = 20;
constexpr size_t kNetworkListBytes = 2048;
constexpr size_t kNetworkCodeBytes = 16;
constexpr size_t kNetworkNameBytes = 64;
constexpr size_t kUssdDataBytes = 1024;
constexpr size_t kFirmwareStateBytes = 100;
// The modem's message indexes have at most 7 digits.
constexpr size_t kSmsIdDigits = 7;
// A message without a class is none of the classes 0 to 3.
constexpr int kSmsWithoutClass = 4;

enum class FirmwareQuery
{
    NewVersion,
    UpgradeState,
    UpdateResult
};

struct PollingInfo
{
    long signalbar = 0;
    long wan_csq = 0;
    std::string network_type;
    std::string network_provider;
    int ppp_status = 0;
    int modem_main_state = 0;
    std::string rmcc;
    std::string rmnc;
    int domain_stat = 0;
    std::string cell_id;
    std::string lac_code;
    long rssi = 0;
    long rscp = 0; // twice the device's value
    long lte_rssi = 0;
    long lte_rsrq = 0;
    long lte_rsrp = 0;
    long lte_snr = 0;
    std::string ecio;
    long sms_received_flag = 0;
    long sts_received_flag = 0;
    int simcard_roam = 0;
    long cbm_received_flag = 0;
};

struct PinCounters
{
    long pinTries = 0;
    long pinStatus = 0;
    long pukTries = 0;
};

struct DeviceInfo
{
    std::string imei;
    std::string web_version;
    std::string wa_inner_version;
    std::string hardware_version;
    long MAX_Access_num = 0;
    std::string SSID1;
    int AuthMode = 0; // 1 WPA/WPA2 personal, 2 anything else
    std::string WPAPSK1;
    std::string lan_ipaddr;
    std::string wan_ipaddr;
    std::string ipv6_wan_ipaddr;
    std::string LocalDomain;
    std::string model_name;
    std::string manufacturer;
    std::string modem_highest_net_tech;
    std::string modem_msn;
};

struct SimInfo
{
    std::string hplmn;
    std::string msisdn;
    std::string hmcc;
    std::string hmnc;
    std::string sim_imsi;
    std::string sim_iccid;
};

struct SmsDate
{
    int year = 0; // minus 2000
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int zoneQuarters = 0;
};

struct SmsRecord
{
    long index = 0;
    long reportReference = 0;
    long submitReference = 0;
    long tag = 0;
    std::string content; // UCS-2 hexadecimal
    std::string number;
    long receivedAllConcat = 0;
    long concatTotal = 0;
    long concatReceived = 0;
    long smsClass = kSmsWithoutClass;
    SmsDate date;
};

struct SmsSettings
{
    std::string centre;
    long validityPeriod = 0;
    long statusReport = 0;
    long memStore = 0;
};

struct SmsConfig
{
    int saveTime = 0; // sms_save_time position
    std::string centre;
    bool keepStatus = false;
    int saveLocation = 0; // sms_save_location position
};

struct SmsCount
{
    long deviceUsed = 0;
    long deviceTotal = 0;
    long simUsed = 0;
    long simTotal = 0;
};

struct TrafficInfo
{
    uint64_t total_tx_bytes = 0;
    uint64_t total_rx_bytes = 0;
    int64_t total_time = 0;
    uint32_t realtime_tx_bytes = 0;
    uint32_t realtime_rx_bytes = 0;
    uint32_t realtime_time = 0;
    uint32_t realtime_tx_thrpt = 0;
    uint32_t realtime_rx_thrpt = 0;
};

struct NetworkEntry
{
    long state = 0;
    long accessTechnology = 0;
    std::string code;
    std::string name;
};

// A profile as the form variant hands it over; the numbers are table positions.
struct Profile
{
    long index = 0;
    std::string profileName;
    std::string wanDial;
    int pdpType = 0;
    std::string pdpAddress;
    std::string apn;
    int dnsMode = 0;
    std::string preferDns;
    std::string standbyDns;
    int authMode = 0;
    std::string userName;
    std::string password;
    std::string ipv6Apn;
    int ipv6DnsMode = 0;
    std::string ipv6PreferDns;
    std::string ipv6StandbyDns;
    int ipv6AuthMode = 0;
    std::string ipv6UserName;
    std::string ipv6Password;
};

struct UssdData
{
    std::string text; // UCS-2 hexadecimal
    long action = 0;
    long dcs = 0;
};

} // namespace ApiForm
} // namespace DongleKit

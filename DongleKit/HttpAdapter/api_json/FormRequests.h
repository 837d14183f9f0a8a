#pragma once

#include "DongleKit/HttpAdapter/api_json/FormRecords.h"

#include <string>
#include <vector>

// One function per request of the form API: build the body, post it, read
// the reply. Commands return 0 or 1001 from the reply's "result", 9999 when
// the post fails and 1001 without a request when the body would not fit its
// buffer. Queries return true when the keys they need were found; their
// records are untouched by a failed post.
namespace DongleKit {
namespace ApiForm {

enum class Store
{
    Sim = 0,
    Device = 1
};

// The box tags of the modem's message store.
enum class Box
{
    Unread = 1,
    Sent = 2,
    Drafts = 11,
    Inbox = 12
};

// Device and SIM.
bool GetModemMainState(int& state);
bool GetPinPukInfo(PinCounters& counters);
int EnablePin(std::string const& pin);
int DisablePin(std::string const& pin);
int ChangePin(std::string const& oldPin, std::string const& newPin);
int EnterPin(std::string const& pin);
int EnterPuk(std::string const& puk, std::string const& newPin);
bool GetDeviceInfo(DeviceInfo& device);
bool GetSimInfo(SimInfo& sim);
int SetUnlockNetworkCode(std::string const& code);
bool GetUnlockNckTime(long& tries);

// SMS.
bool ReadSmsBox(Store store, Box box, bool reportIndex, std::vector<SmsRecord>& messages);
bool ReadSmsReports(bool reportIndex, std::vector<SmsRecord>& reports);
int DeleteSms(std::vector<long> const& indexes);
int MarkSmsAsRead(std::vector<long> const& indexes);
// dateText: "MM.DD.YYYY hh:mm:ss Z", Z the zone in quarter hours with its sign.
int SendSms(std::wstring const& text, std::vector<std::wstring> const& recipients, std::string const& dateText,
            bool reportIndex);
bool GetSmsSettings(SmsSettings& settings);
bool GetSmsCount(SmsCount& count);
int SetSmsConfig(SmsConfig const& config);
bool GetSmsOperateResult(int operation, long& state);

// Network and profiles.
int ConnectNetwork();
// A session that is up is disconnected, one still dialling is cancelled.
int DisconnectNetwork(bool connected);
bool GetAutoconnectState(int& mode);
int SetAutoconnectState(int mode);
bool GetConnectionInfo(TrafficInfo& traffic);
int SetNetworkMode(int mode);
bool GetNetworkMode(int& mode);
// 0 automatic, 5 manual; another text leaves the mode.
bool GetNetworkSelectionMode(long& mode);
// 0 also when the post fails: the scan's outcome is read from its status.
int ScanNetwork();
bool GetScanStatus(int& status);
bool GetScanResult(std::vector<NetworkEntry>& networks);
int SetNetwork(std::string const& code, long accessTechnology);
bool GetSetNetworkResult(int& result);
int SaveApn(Profile const& profile);
int SetDefaultProfile(Profile const& profile);

// The polling request.
bool GetPolling(PollingInfo& polling);

// USSD: 0 also when the post fails, the outcome is read from the write flag.
int UssdOperate(int operation, std::string const& number, std::string const& replyNumber);
bool GetUssdResponse(UssdData& data);
bool GetUssdWriteFlag(long& flag);

// Firmware-update state: the state is written when the key was found.
bool GetFirmwareState(FirmwareQuery query, int& state);

} // namespace ApiForm
} // namespace DongleKit

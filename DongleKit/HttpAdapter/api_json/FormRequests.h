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

// Device and SIM.
bool ja_dev_rr_get_modem_main_state(int& state);
bool ja_dev_rr_get_pin_puk_info(PinCounters& counters);
int ja_dev_rr_enable_pin(std::string const& pin);
int ja_dev_rr_disable_pin(std::string const& pin);
int ja_dev_rr_change_pin(std::string const& oldPin, std::string const& newPin);
int ja_dev_rr_enter_pin(std::string const& pin);
int ja_dev_rr_enter_puk(std::string const& puk, std::string const& newPin);
bool ja_dev_rr_get_device_info(DeviceInfo& device);
bool ja_dev_rr_get_sim_info(SimInfo& sim);
int ja_dev_rr_set_unlock_network_code(std::string const& code);
bool ja_dev_rr_get_unlock_nck_time(long& tries);

// SMS.
// The boxes of the modem's message store, on the device or on the SIM.
bool ja_sms_rr_inbox_sms_at_device(bool reportIndex, std::vector<SmsRecord>& messages);
bool ja_sms_rr_inbox_sms_at_sim(bool reportIndex, std::vector<SmsRecord>& messages);
bool ja_sms_rr_sentbox_sms_at_device(bool reportIndex, std::vector<SmsRecord>& messages);
bool ja_sms_rr_sentbox_sms_at_sim(bool reportIndex, std::vector<SmsRecord>& messages);
bool ja_sms_rr_draftbox_sms_at_device(bool reportIndex, std::vector<SmsRecord>& messages);
bool ja_sms_rr_draftbox_sms_at_sim(bool reportIndex, std::vector<SmsRecord>& messages);
bool ja_sms_rr_unread_sms_at_device(bool reportIndex, std::vector<SmsRecord>& messages);
bool ja_sms_rr_unread_sms_at_sim(bool reportIndex, std::vector<SmsRecord>& messages);
bool ja_sms_rr_sms_report(bool reportIndex, std::vector<SmsRecord>& reports);
int ja_sms_rr_delete_sms(std::vector<long> const& indexes);
int ja_sms_rr_mark_sms_as_read(std::vector<long> const& indexes);
// dateText: "MM.DD.YYYY hh:mm:ss Z", Z the zone in quarter hours with its sign.
int ja_sms_rr_send_sms(std::wstring const& text, std::vector<std::wstring> const& recipients,
                       std::string const& dateText, bool reportIndex);
bool ja_sms_rr_sms_details(SmsSettings& settings);
bool ja_sms_rr_sms_count(SmsCount& count);
int ja_sms_rr_sms_set_config(SmsConfig const& config);
bool ja_sms_rr_sms_operate_result(int operation, long& state);

// Network and profiles.
int ja_net_rr_connect_network();
// A session that is up is disconnected, one still dialling is cancelled.
int ja_net_rr_disconnect_network(bool connected);
bool ja_net_rr_get_autoconnect_state(int& mode);
int ja_net_rr_set_autoconnect_state(int mode);
bool ja_net_rr_get_connection_info(TrafficInfo& traffic);
int ja_net_rr_set_network_mode(int mode);
bool ja_net_rr_get_network_mode(int& mode);
// 0 automatic, 5 manual; another text leaves the mode.
bool ja_net_rr_get_network_selection_mode(long& mode);
// 0 also when the post fails: the scan's outcome is read from its status.
int ja_net_rr_scan_network();
bool ja_net_rr_get_scan_network_status(int& status);
bool ja_net_rr_scan_network_result(std::vector<NetworkEntry>& networks);
int ja_net_rr_set_network(std::string const& code, long accessTechnology);
bool ja_net_rr_set_network_result(int& result);
int ja_net_rr_save_apn(Profile const& profile);
int ja_net_rr_set_default_profile(Profile const& profile);

// The polling request.
bool ja_get_polling(PollingInfo& polling);

// USSD: 0 also when the post fails, the outcome is read from the write flag.
int ja_ussd_rr_ussd_operate(int operation, std::string const& number, std::string const& replyNumber);
bool ja_ussd_rr_ussd_response(UssdData& data);
bool ja_ussd_rr_ussd_operate_result(long& flag);

// Firmware-update state: the state is written when the key was found.
bool ja_fota_rr_new_version_state(int& state);
bool ja_fota_rr_current_upgrade_state(int& state);
bool ja_fota_rr_update_result(int& state);

} // namespace ApiForm
} // namespace DongleKit

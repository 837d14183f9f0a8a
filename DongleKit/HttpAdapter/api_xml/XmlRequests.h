#pragma once

#include "DongleKit/HttpAdapter/api_xml/XmlRecords.h"

#include <string>
#include <vector>

// One function per operation of the XML client API: build the request, post
// it, read the reply. Each returns 9999 when the post fails (the records are
// then untouched), else the reply's result (0 success).
namespace DongleKit {
namespace ApiXml {

enum class Store
{
    Device,
    Sim
};

enum class Folder
{
    Inbox,
    Sent,
    Drafts
};

int rr_network_search_available();
int rr_network_list_all_available(std::vector<NetworkEntry>& networks);
int rr_network_request_current(CurrentNetwork& network);
int rr_network_set_operator(int networkId);
int get_polling(PollingInfo& polling);
int update_profile(Profile const& profile);
int rr_sim_get_status(SimInfo& sim);
int rr_sim_enter_pin(std::string const& pin);
int rr_sim_enter_puk(std::string const& puk, std::string const& newPin);
int rr_sim_change_pin(std::string const& newPin, std::string const& currentPin);
// State 1 enables the PIN, any other disables it.
int rr_sim_change_pin_ope_state(int state, std::string const& pin);
int request_sms_inbox_at_device(std::vector<SmsMessage>& messages);
int request_sms_sentbox_at_device(std::vector<SmsMessage>& messages);
int request_sms_draftsbox_at_device(std::vector<SmsMessage>& messages);
int request_sms_inbox_at_sim(std::vector<SmsMessage>& messages);
int request_sms_sentbox_at_sim(std::vector<SmsMessage>& messages);
int request_sms_draftsbox_at_sim(std::vector<SmsMessage>& messages);
int request_delete_sms_at_device(std::vector<long> const& indexes);
int request_delete_sms_at_sim(std::vector<long> const& indexes);
int request_send_sms(std::string const& text, std::vector<std::string> const& phones, std::string const& date);
int request_mark_sms_as_read(std::vector<long> const& indexes);
// The command, then (when the modem took it) the answer.
int request_send_ussd_cmd(std::string const& command, UssdResult& result);
int get_dev_info(DeviceInfo& device);
int set_dev_properties(DeviceUpdate const& update);
int dev_connect();
int dev_disconnect();

// The request documents: root / family / "Request" / operation, the operation
// empty, with one child's text, one child's attribute, or two children's texts.
std::string simple_request(char const* family, char const* operation);
std::string single_parameter_request(char const* family, char const* operation, char const* child,
                                     std::string const& value);
std::string single_attribute_request(char const* family, char const* operation, char const* child,
                                     char const* attribute, std::string const& value);
std::string two_parameter_request(char const* family, char const* operation, char const* firstChild,
                                  std::string const& firstValue, char const* secondChild,
                                  std::string const& secondValue);

// The request documents, for the tests: what the functions above post.
std::string DeleteSmsRequest(Store store, std::vector<long> const& indexes);
std::string MarkSmsAsReadRequest(std::vector<long> const& indexes);
std::string SendSmsRequest(std::string const& text, std::vector<std::string> const& phones, std::string const& date);
std::string ProfileRequest(Profile const& profile);
std::string DeviceUpdateRequest(DeviceUpdate const& update);

} // namespace ApiXml
} // namespace DongleKit

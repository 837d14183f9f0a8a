#include "DongleKit/HttpAdapter/api_json/FormRequests.h"

#include "DongleKit/DongleKitApi.h"
#include "DongleKit/HttpAdapter/HttpPost.h"
#include "DongleKit/HttpAdapter/api_json/FormMessages.h"

#include <memory>

namespace DongleKit {
namespace ApiForm {

namespace {

// The SIM takes longer over a PIN than the modem over anything else.
constexpr int kPinEntryTimeoutSeconds = 20;

constexpr int kNotPosted = ZT_RESULT_NOT_POSTED;
constexpr int kNoSuccess = ZT_RESULT_REPLY_WITHOUT_SUCCESS;

// Posts a body that fits; false when it does not or nothing (or no JSON) came back.
bool Exchange(FormBody const& body, size_t capacity, int kind, std::string& reply, int timeoutSeconds = 0)
{
    if (!body.Fits(capacity)) {
        return false;
    }
    auto buffer = std::make_unique<_MemoryStruct>();
    bool const posted = timeoutSeconds > 0
                            ? PostJsonEx(body.Text().c_str(), buffer.get(), kind, timeoutSeconds)
                            : PostJson_Check(body.Text().c_str(), buffer.get(), kind);
    if (posted) {
        reply.assign(buffer->data, buffer->size);
    }
    return posted;
}

int Command(FormBody const& body, size_t capacity = kBodyCapacity, int notPosted = kNotPosted,
            int timeoutSeconds = 0)
{
    if (!body.Fits(capacity)) {
        return kNoSuccess;
    }
    std::string reply;
    if (!Exchange(body, capacity, kFormSetting, reply, timeoutSeconds)) {
        return notPosted;
    }
    return FormReply(reply).ja_get_return_code();
}

template <typename Read>
bool Query(FormBody const& body, Read read, size_t capacity = kBodyCapacity)
{
    std::string reply;
    return Exchange(body, capacity, kFormQuery, reply) && read(reply);
}

template <typename Read>
bool QueryReply(FormBody const& body, Read read, size_t capacity = kBodyCapacity)
{
    return Query(body, [&](std::string const& reply) { return read(FormReply(reply)); }, capacity);
}

template <typename T>
bool QueryNumber(char const* keys, char const* key, T& value)
{
    return Query(FormBody::Query(keys), [&](std::string const& reply) {
        auto const number = ja_get_number_by_key_from_simple_string(reply, key);
        if (number) {
            value = static_cast<T>(*number);
        }
        return number.has_value();
    });
}

template <typename T>
bool QueryPosition(char const* keys, char const* key, std::vector<char const*> const& table, T& value)
{
    return QueryReply(FormBody::Query(keys),
                      [&](FormReply const& reply) { return reply.ReadPosition(key, table, value); });
}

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

FormBody SmsRead(Store store, Box box)
{
    return FormBody::Query("sms_data_total")
        .Add("page", "0")
        .Add("data_per_page", "500")
        .Add("mem_store", std::to_string(static_cast<int>(store)))
        .Add("tags", std::to_string(static_cast<int>(box)))
        .Add("order_by", "order by id desc");
}

bool ReadSmsBox(Store store, Box box, bool reportIndex, std::vector<SmsRecord>& messages)
{
    return Query(
        SmsRead(store, box),
        [&](std::string const& reply) { return ja_sms_response_read_sms(reply, reportIndex, messages); },
        kSmsReadCapacity);
}

bool GetFirmwareState(FirmwareQuery query, int& state)
{
    char const* const keys[] = {"new_version_state", "current_upgrade_state&multi_data=1", "upgrade_result"};
    char const* const names[] = {"new_version_state", "current_upgrade_state", "upgrade_result"};
    auto const which = static_cast<size_t>(query);
    return Query(FormBody::Query(keys[which]), [&](std::string const& reply) {
        auto text = ja_get_value_by_key_from_simple_string(reply, names[which], kFirmwareStateBytes);
        if (text) {
            state = FirmwareStateValue(query, *text);
        }
        return text.has_value();
    });
}

} // namespace

bool ja_dev_rr_get_modem_main_state(int& state)
{
    return QueryReply(FormBody::Query("modem_main_state&multi_data=1"), [&](FormReply const& reply) {
        auto text = reply.ja_get_value_by_key_from_object("modem_main_state", kNumberTextBytes);
        if (text) {
            state = ModemMainStateValue(*text);
        }
        return text.has_value();
    });
}

bool ja_dev_rr_get_pin_puk_info(PinCounters& counters)
{
    return QueryReply(FormBody::Query("pinnumber,pin_status,puknumber&multi_data=1"), [&](FormReply const& reply) {
        bool found = reply.ReadNumber("pinnumber", counters.pinTries);
        found &= reply.ReadNumber("pin_status", counters.pinStatus);
        found &= reply.ReadNumber("puknumber", counters.pukTries);
        return found;
    });
}

int ja_dev_rr_enable_pin(std::string const& pin)
{
    return Command(FormBody::Command("ENABLE_PIN").Add("OldPinNumber", pin));
}

int ja_dev_rr_disable_pin(std::string const& pin)
{
    return Command(FormBody::Command("DISABLE_PIN").Add("OldPinNumber", pin));
}

int ja_dev_rr_change_pin(std::string const& oldPin, std::string const& newPin)
{
    return Command(FormBody::Command("ENABLE_PIN").Add("OldPinNumber", oldPin).Add("NewPinNumber", newPin));
}

int ja_dev_rr_enter_pin(std::string const& pin)
{
    return Command(FormBody::Command("ENTER_PIN").Add("PinNumber", pin), kBodyCapacity, kNotPosted,
                   kPinEntryTimeoutSeconds);
}

int ja_dev_rr_enter_puk(std::string const& puk, std::string const& newPin)
{
    return Command(FormBody::Command("ENTER_PUK").Add("PUKNumber", puk).Add("PinNumber", newPin));
}

bool ja_dev_rr_get_device_info(DeviceInfo& device)
{
    return Query(FormBody::Query("imei,web_version,wa_inner_version,hardware_version,modem_highest_net_tech,"
                                 "MAX_Access_num,SSID1,AuthMode,WPAPSK1,lan_ipaddr,wan_ipaddr,ipv6_wan_ipaddr,"
                                 "LocalDomain,model_name,manufacturer,modem_msn&multi_data=1"),
                 [&](std::string const& reply) { return ParseDeviceInfo(reply, device); });
}

bool ja_dev_rr_get_sim_info(SimInfo& sim)
{
    return Query(FormBody::Query("hplmn,msisdn,hmcc,hmnc,sim_imsi,sim_iccid&multi_data=1"),
                 [&](std::string const& reply) { return ParseSimInfo(reply, sim); });
}

int ja_dev_rr_set_unlock_network_code(std::string const& code)
{
    return Command(FormBody::Command("UNLOCK_NETWORK").Add("unlock_network_code", code));
}

bool ja_dev_rr_get_unlock_nck_time(long& tries)
{
    return QueryNumber("unlock_nck_time", "unlock_nck_time", tries);
}

bool ja_sms_rr_inbox_sms_at_device(bool reportIndex, std::vector<SmsRecord>& messages)
{
    return ReadSmsBox(Store::Device, Box::Inbox, reportIndex, messages);
}

bool ja_sms_rr_inbox_sms_at_sim(bool reportIndex, std::vector<SmsRecord>& messages)
{
    return ReadSmsBox(Store::Sim, Box::Inbox, reportIndex, messages);
}

bool ja_sms_rr_sentbox_sms_at_device(bool reportIndex, std::vector<SmsRecord>& messages)
{
    return ReadSmsBox(Store::Device, Box::Sent, reportIndex, messages);
}

bool ja_sms_rr_sentbox_sms_at_sim(bool reportIndex, std::vector<SmsRecord>& messages)
{
    return ReadSmsBox(Store::Sim, Box::Sent, reportIndex, messages);
}

bool ja_sms_rr_draftbox_sms_at_device(bool reportIndex, std::vector<SmsRecord>& messages)
{
    return ReadSmsBox(Store::Device, Box::Drafts, reportIndex, messages);
}

bool ja_sms_rr_draftbox_sms_at_sim(bool reportIndex, std::vector<SmsRecord>& messages)
{
    return ReadSmsBox(Store::Sim, Box::Drafts, reportIndex, messages);
}

bool ja_sms_rr_unread_sms_at_device(bool reportIndex, std::vector<SmsRecord>& messages)
{
    return ReadSmsBox(Store::Device, Box::Unread, reportIndex, messages);
}

bool ja_sms_rr_unread_sms_at_sim(bool reportIndex, std::vector<SmsRecord>& messages)
{
    return ReadSmsBox(Store::Sim, Box::Unread, reportIndex, messages);
}

bool ja_sms_rr_sms_report(bool reportIndex, std::vector<SmsRecord>& reports)
{
    return Query(
        FormBody::Query("sms_status_rpt_data").Add("page", "0").Add("data_per_page", "20"),
        [&](std::string const& reply) { return ja_sms_response_read_sms(reply, reportIndex, reports); },
        kSmsReadCapacity);
}

int ja_sms_rr_delete_sms(std::vector<long> const& indexes)
{
    return Command(FormBody::Command("DELETE_SMS").AddEncoded("msg_id", IndexList(indexes)), kSmsCommandCapacity);
}

int ja_sms_rr_mark_sms_as_read(std::vector<long> const& indexes)
{
    return Command(FormBody::Command("SET_MSG_READ").AddEncoded("msg_id", IndexList(indexes)).Add("tag", "0"),
                   kSmsCommandCapacity);
}

int ja_sms_rr_send_sms(std::wstring const& text, std::vector<std::wstring> const& recipients,
                       std::string const& dateText, bool reportIndex)
{
    auto body = SendSmsBody(text, recipients, dateText, reportIndex);
    if (!body) {
        return kNoSuccess;
    }
    return Command(*body, kSmsReadCapacity);
}

bool ja_sms_rr_sms_details(SmsSettings& settings)
{
    return QueryReply(FormBody::Query("sms_parameter_info"), [&](FormReply const& reply) {
        bool found = reply.ReadText("sms_para_sca", kSmsCentreBytes, settings.centre);
        found &= reply.ReadNumber("sms_para_validity_period", settings.validityPeriod);
        found &= reply.ReadNumber("sms_para_status_report", settings.statusReport);
        found &= reply.ReadNumber("sms_para_mem_store", settings.memStore);
        return found;
    });
}

bool ja_sms_rr_sms_count(SmsCount& count)
{
    return QueryReply(FormBody::Query("sms_capacity_info"), [&](FormReply const& reply) {
        char const* const keys[] = {"sms_nv_total",          "sms_sim_total",         "sms_nv_rev_total",
                                    "sms_sim_rev_total",     "sms_nv_send_total",     "sms_sim_send_total",
                                    "sms_nv_draftbox_total", "sms_sim_draftbox_total"};
        long values[8] = {};
        for (size_t i = 0; i < 8; ++i) {
            if (!reply.ReadNumber(keys[i], values[i])) {
                return false;
            }
        }
        count.deviceTotal = values[0];
        count.simTotal = values[1];
        count.deviceUsed = values[2] + values[4] + values[6];
        count.simUsed = values[3] + values[5] + values[7];
        return true;
    });
}

int ja_sms_rr_sms_set_config(SmsConfig const& config)
{
    return Command(FormBody::Command("SET_MESSAGE_CENTER")
                       .Add("save_time", TextAt(sms_save_time, config.saveTime))
                       .Add("MessageCenter", config.centre)
                       .Add("status_save", config.keepStatus ? "1" : "0")
                       .Add("save_location", TextAt(sms_save_location, config.saveLocation)),
                   kSmsCommandCapacity);
}

bool ja_sms_rr_sms_operate_result(int operation, long& state)
{
    return QueryReply(FormBody::Query("sms_cmd_status_info").Add("sms_cmd", std::to_string(operation)),
                      [&](FormReply const& reply) { return reply.ReadNumber("sms_cmd_status_result", state); });
}

int ja_net_rr_connect_network()
{
    return Command(FormBody::Command("CONNECT_NETWORK"));
}

int ja_net_rr_disconnect_network(bool connected)
{
    return Command(FormBody::Command(connected ? "DISCONNECT_NETWORK" : "CANCEL_CONNECT_NETWORK"));
}

bool ja_net_rr_get_autoconnect_state(int& mode)
{
    return QueryPosition("dial_mode&multi_data=1", "dial_mode", dial_mode, mode);
}

int ja_net_rr_set_autoconnect_state(int mode)
{
    if (mode < 0 || static_cast<size_t>(mode) >= dial_mode.size()) {
        return kNoSuccess;
    }
    return Command(FormBody::Command("SET_CONNECTION_MODE").Add("ConnectionMode", TextAt(dial_mode, mode)));
}

bool ja_net_rr_get_connection_info(TrafficInfo& traffic)
{
    return Query(FormBody::Query("total_tx_bytes,total_rx_bytes,total_time,realtime_tx_bytes,realtime_rx_bytes,"
                                 "realtime_time,realtime_tx_thrpt,realtime_rx_thrpt&multi_data=1"),
                 [&](std::string const& reply) { return ParseTrafficInfo(reply, traffic); });
}

int ja_net_rr_set_network_mode(int mode)
{
    return Command(FormBody::Command("SET_BEARER_PREFERENCE").Add("BearerPreference", TextAt(network_mode, mode)));
}

bool ja_net_rr_get_network_mode(int& mode)
{
    return QueryPosition("net_select&multi_data=1", "net_select", network_mode, mode);
}

bool ja_net_rr_get_network_selection_mode(long& mode)
{
    constexpr long kManualSelection = 5;
    return QueryReply(FormBody::Query("net_select_mode&multi_data=1"), [&](FormReply const& reply) {
        auto text = reply.ja_get_value_by_key_from_object("net_select_mode", kNumberTextBytes);
        if (text && *text == "auto_select") {
            mode = 0;
        } else if (text && *text == "manual_select") {
            mode = kManualSelection;
        }
        return text.has_value();
    });
}

int ja_net_rr_scan_network()
{
    return Command(FormBody::Command("SCAN_NETWORK"), kBodyCapacity, 0);
}

bool ja_net_rr_get_scan_network_status(int& status)
{
    return QueryPosition("m_netselect_status&multi_data=1", "m_netselect_status", net_select_status, status);
}

bool ja_net_rr_scan_network_result(std::vector<NetworkEntry>& networks)
{
    return QueryReply(FormBody::Query("m_netselect_contents&multi_data=1"), [&](FormReply const& reply) {
        auto text = reply.ja_get_value_by_key_from_object("m_netselect_contents", kNetworkListBytes);
        if (text) {
            networks = ParseNetworkList(*text);
        }
        return text.has_value();
    });
}

int ja_net_rr_set_network(std::string const& code, long accessTechnology)
{
    return Command(
        FormBody::Command("SET_NETWORK").Add("NetworkNumber", code).Add("Rat", std::to_string(accessTechnology)));
}

bool ja_net_rr_set_network_result(int& result)
{
    return QueryPosition("m_netselect_result&multi_data=1", "m_netselect_result", net_select_result, result);
}

int ja_net_rr_save_apn(Profile const& profile)
{
    return Command(ProfileBody(profile));
}

int ja_net_rr_set_default_profile(Profile const& profile)
{
    return Command(FormBody::Command("APN_PROC_EX")
                       .Add("apn_mode", TextAt(apn_mode, 0))
                       .Add("apn_action", "set_default")
                       .Add("set_default_flag", "1")
                       .Add("pdp_type", TextAt(pdp_type, profile.pdpType))
                       .Add("index", std::to_string(profile.index)));
}

bool ja_get_polling(PollingInfo& polling)
{
    return Query(FormBody::Query("signalbar,wan_csq,network_type,network_provider,ppp_status,modem_main_state,rmcc,"
                                 "rmnc,domain_stat,cell_id,lac_code,rssi,rscp,lte_rssi,lte_rsrq,lte_rsrp,lte_snr,"
                                 "ecio,sms_received_flag,sts_received_flag,simcard_roam,cbm_received_flag"
                                 "&multi_data=1&sms_received_flag_flag=0&sts_received_flag_flag=0"
                                 "&cbm_received_flag_flag=0"),
                 [&](std::string const& reply) { return ParsePolling(reply, polling); });
}

int ja_ussd_rr_ussd_operate(int operation, std::string const& number, std::string const& replyNumber)
{
    return Command(FormBody::Command("USSD_PROCESS")
                       .Add("USSD_operator", TextAt(ussd_operator, operation))
                       .Add("USSD_send_number", number)
                       .Add("USSD_reply_number", replyNumber),
                   kBodyCapacity, 0);
}

bool ja_ussd_rr_ussd_response(UssdData& data)
{
    return QueryReply(FormBody::Query("ussd_data_info"), [&](FormReply const& reply) {
        bool found = reply.ReadText("ussd_data", kUssdDataBytes, data.text);
        found &= reply.ReadNumber("ussd_action", data.action);
        found &= reply.ReadNumber("ussd_dcs", data.dcs);
        return found;
    });
}

bool ja_ussd_rr_ussd_operate_result(long& flag)
{
    return QueryNumber("ussd_write_flag", "ussd_write_flag", flag);
}

bool ja_fota_rr_new_version_state(int& state)
{
    return GetFirmwareState(FirmwareQuery::NewVersion, state);
}

bool ja_fota_rr_current_upgrade_state(int& state)
{
    return GetFirmwareState(FirmwareQuery::UpgradeState, state);
}

bool ja_fota_rr_update_result(int& state)
{
    return GetFirmwareState(FirmwareQuery::UpdateResult, state);
}

} // namespace ApiForm
} // namespace DongleKit

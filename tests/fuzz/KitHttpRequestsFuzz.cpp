// The modem kit's requests of both dialects through the kit's own transport,
// against a loopback server whose answers are the input: each request builds
// its body from an argument the input chooses, posts it and reads the reply.
// Nothing may crash, and every text read stays within its record's cap.
#include "DongleKit/HttpAdapter/HttpPost.h"
#include "DongleKit/HttpAdapter/api_json/FormRequests.h"
#include "DongleKit/HttpAdapter/api_xml/XmlRequests.h"
#include "tests/DongleKit/KitTestFolder.h"
#include "tests/fuzz/LoopbackAnswerServer.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Form = DongleKit::ApiForm;
namespace Xml = DongleKit::ApiXml;

namespace {

// A reply above the kit's reply buffer fails its request; a few of them
// fill an input.
size_t const MaxInputBytes = 4 * (kHttpReplyCapacity + 1);
// Above what the kit counts for the headers of one reply.
uint64_t const kMaxReplyHeaderBytes = 4096;

void Check(bool promise)
{
    if (!promise)
        std::abort();
}

void CheckMessages(std::vector<Form::SmsRecord> const& messages)
{
    for (Form::SmsRecord const& message : messages)
        Check(message.content.size() <= Form::kSmsContentBytes && message.number.size() <= Form::kSmsNumberBytes);
}

void CheckMessages(std::vector<Xml::SmsMessage> const& messages)
{
    for (Xml::SmsMessage const& message : messages)
        Check(message.Content.size() <= Xml::kSmsContentBytes && message.Phone.size() <= Xml::kSmsPhoneBytes);
}

using Request = std::function<void(std::string const& argument)>;
using FormBox = bool (*)(bool, std::vector<Form::SmsRecord>&);
using XmlBox = int (*)(std::vector<Xml::SmsMessage>&);

Request ReadingFormBox(FormBox box)
{
    return [box](std::string const& a) {
        std::vector<Form::SmsRecord> messages;
        box(!a.empty(), messages);
        CheckMessages(messages);
    };
}

Request ReadingXmlBox(XmlBox box)
{
    return [box](std::string const&) {
        std::vector<Xml::SmsMessage> messages;
        box(messages);
        CheckMessages(messages);
    };
}

std::vector<Request> const& Requests()
{
    static std::vector<Request> requests;
    if (!requests.empty())
        return requests;
    for (FormBox box : {&Form::ja_sms_rr_inbox_sms_at_device, &Form::ja_sms_rr_inbox_sms_at_sim,
                      &Form::ja_sms_rr_sentbox_sms_at_device, &Form::ja_sms_rr_unread_sms_at_device,
                      &Form::ja_sms_rr_sms_report})
        requests.push_back(ReadingFormBox(box));
    for (XmlBox box : {&Xml::request_sms_inbox_at_device, &Xml::request_sms_sentbox_at_sim,
                         &Xml::request_sms_draftsbox_at_device})
        requests.push_back(ReadingXmlBox(box));
    std::vector<Request> const others{
        // The form dialect.
        [](std::string const&) {
            int state = 0;
            Form::ja_dev_rr_get_modem_main_state(state);
            Form::PinCounters counters;
            Form::ja_dev_rr_get_pin_puk_info(counters);
        },
        [](std::string const& a) { Form::ja_dev_rr_enter_pin(a); },
        [](std::string const& a) { Form::ja_dev_rr_enter_puk(a, a); },
        [](std::string const& a) { Form::ja_dev_rr_change_pin(a, a); },
        [](std::string const& a) {
            Form::ja_dev_rr_enable_pin(a);
            Form::ja_dev_rr_disable_pin(a);
            Form::ja_dev_rr_set_unlock_network_code(a);
        },
        [](std::string const&) {
            Form::DeviceInfo device;
            Form::ja_dev_rr_get_device_info(device);
            Form::SimInfo sim;
            Form::ja_dev_rr_get_sim_info(sim);
            long tries = 0;
            Form::ja_dev_rr_get_unlock_nck_time(tries);
        },
        [](std::string const& a) {
            Form::ja_sms_rr_delete_sms({1, 2, static_cast<long>(a.size())});
            Form::ja_sms_rr_mark_sms_as_read({static_cast<long>(a.size())});
        },
        [](std::string const& a) {
            Form::ja_sms_rr_send_sms(std::wstring(a.begin(), a.end()), {L"+4915112345678", std::wstring(a.begin(), a.end())},
                                     "03.04.2026 05:06:07 +4", !a.empty());
            long state = 0;
            Form::ja_sms_rr_sms_operate_result(0, state);
        },
        [](std::string const& a) {
            Form::SmsSettings settings;
            Form::ja_sms_rr_sms_details(settings);
            Form::SmsCount count;
            Form::ja_sms_rr_sms_count(count);
            Form::SmsConfig config;
            config.centre = a;
            Form::ja_sms_rr_sms_set_config(config);
        },
        [](std::string const&) {
            Form::ja_net_rr_connect_network();
            Form::ja_net_rr_disconnect_network(true);
            int mode = 0;
            Form::ja_net_rr_get_autoconnect_state(mode);
            Form::ja_net_rr_set_autoconnect_state(mode);
        },
        [](std::string const&) {
            Form::TrafficInfo traffic;
            Form::ja_net_rr_get_connection_info(traffic);
            int mode = 0;
            Form::ja_net_rr_get_network_mode(mode);
            Form::ja_net_rr_set_network_mode(mode);
            long selection = 0;
            Form::ja_net_rr_get_network_selection_mode(selection);
        },
        [](std::string const& a) {
            Form::ja_net_rr_scan_network();
            int status = 0;
            Form::ja_net_rr_get_scan_network_status(status);
            std::vector<Form::NetworkEntry> networks;
            Form::ja_net_rr_scan_network_result(networks);
            for (Form::NetworkEntry const& network : networks)
                Check(network.code.size() < Form::kNetworkCodeBytes && network.name.size() < Form::kNetworkNameBytes);
            Form::ja_net_rr_set_network(a, 7);
            int result = 0;
            Form::ja_net_rr_set_network_result(result);
        },
        [](std::string const& a) {
            Form::Profile profile;
            profile.profileName = a;
            profile.apn = a;
            profile.password = a;
            Form::ja_net_rr_save_apn(profile);
            Form::ja_net_rr_set_default_profile(profile);
        },
        [](std::string const&) {
            Form::PollingInfo polling;
            Form::ja_get_polling(polling);
        },
        [](std::string const& a) {
            Form::ja_ussd_rr_ussd_operate(1, a, a);
            Form::UssdData data;
            Form::ja_ussd_rr_ussd_response(data);
            long flag = 0;
            Form::ja_ussd_rr_ussd_operate_result(flag);
        },
        [](std::string const&) {
            int state = 0;
            Form::ja_fota_rr_new_version_state(state);
            Form::ja_fota_rr_current_upgrade_state(state);
            Form::ja_fota_rr_update_result(state);
        },
        // The XML dialect.
        [](std::string const&) {
            Xml::rr_network_search_available();
            std::vector<Xml::NetworkEntry> networks;
            Xml::rr_network_list_all_available(networks);
            for (Xml::NetworkEntry const& network : networks)
                Check(network.OperatorFullName.size() <= Xml::kOperatorNameBytes && network.PLMN.size() <= Xml::kPlmnBytes);
            Xml::rr_network_set_operator(26201);
        },
        [](std::string const&) {
            Xml::CurrentNetwork network;
            Xml::rr_network_request_current(network);
            Xml::PollingInfo polling;
            Xml::get_polling(polling);
            CheckMessages(polling.newMessages);
        },
        [](std::string const& a) {
            Xml::Profile profile;
            profile.Name = a;
            profile.APN = a;
            Xml::update_profile(profile);
            Xml::DeviceUpdate update;
            update.Language = a;
            update.radioEnabled = 1;
            Xml::set_dev_properties(update);
        },
        [](std::string const& a) {
            Xml::SimInfo sim;
            Xml::rr_sim_get_status(sim);
            Xml::rr_sim_enter_pin(a);
            Xml::rr_sim_enter_puk(a, a);
        },
        [](std::string const& a) {
            Xml::rr_sim_change_pin(a, a);
            Xml::rr_sim_change_pin_ope_state(1, a);
        },
        [](std::string const& a) {
            Xml::request_delete_sms_at_device({1, static_cast<long>(a.size())});
            Xml::request_delete_sms_at_sim({2});
            Xml::request_mark_sms_as_read({3});
            Xml::request_send_sms(a, {"+4915112345678", a}, "2026-03-04T05:06:07");
        },
        [](std::string const& a) {
            Xml::UssdResult result;
            Xml::request_send_ussd_cmd(a, result);
            Xml::DeviceInfo device;
            Xml::get_dev_info(device);
            Xml::dev_connect();
            Xml::dev_disconnect();
        },
    };
    requests.insert(requests.end(), others.begin(), others.end());
    // The other boxes, after the rest so that the kept inputs keep their requests.
    for (FormBox box : {&Form::ja_sms_rr_sentbox_sms_at_sim, &Form::ja_sms_rr_draftbox_sms_at_device,
                      &Form::ja_sms_rr_draftbox_sms_at_sim, &Form::ja_sms_rr_unread_sms_at_sim})
        requests.push_back(ReadingFormBox(box));
    for (XmlBox box : {&Xml::request_sms_inbox_at_sim, &Xml::request_sms_sentbox_at_device,
                         &Xml::request_sms_draftsbox_at_sim})
        requests.push_back(ReadingXmlBox(box));
    return requests;
}

} // namespace

// The first byte chooses the request; the text up to the first separator is
// its argument, and what follows are the answers, one per post in turn.
extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    if (size < 1 || size > MaxInputBytes)
        return 0;
    Zorv::Testing::LoopbackAnswerServer& server = Zorv::Testing::LoopbackAnswerServer::Get();
    // Both dialects post to the loopback server; the kit's waits keep their real length.
    static std::unique_ptr<Zorv::Testing::KitTestFolder> const folder = [&server] {
        auto made = std::make_unique<Zorv::Testing::KitTestFolder>(
            "[HTTPSERVER]\nSERVER_URL=" + server.Url("/api/client/post").toUtf8() + "\n");
        DongleKit::KitClock::SetSpeedUp(1);
        return made;
    }();
    QList<QByteArray> parts =
        Zorv::Testing::LoopbackAnswerServer::Split(QByteArray(reinterpret_cast<char const*>(data) + 1, static_cast<int>(size - 1)));
    std::string const argument = parts.takeFirst().toStdString();
    server.SetAnswers(parts);
    // A flag that never stops a transfer, so that the kit's progress check runs.
    static std::atomic<bool> const running{false};
    DongleKit::Http::SetAbortFlagOfThisThread(&running);
    StartCount();
    Requests()[data[0] % Requests().size()](argument);
    // The kit counts each reply it took with its headers: never more than
    // its buffer and a reply's headers for each answer the server gave.
    uint64_t sent = 0;
    uint64_t received = 0;
    Check(GetCount(&sent, &received) && received <= server.Served() * (kHttpReplyCapacity + kMaxReplyHeaderBytes));
    StopCount();
    return 0;
}

/*
 * Plays a modem's web interface over two routes, one that reads state and one that carries out
 * commands. Most of the state is text in values_, which Query shows and RunCommand changes;
 * messages and delivery reports have lists of their own. A slow operation writes an intermediate
 * state at once and its outcome through Later, so a polling client sees it progress. Apply changes
 * the same state from a scenario step and also picks the fault that Json works into replies.
 */
#include "tools/FakeModemWeb/FormApi.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTimer>

namespace Zorv {
namespace Tools {

namespace {

// A store holds no more messages than this; a scenario asking for more is cut.
constexpr int kMaximumMessages = 1000;
// The capacities the modem reports for its own store and a SIM.
constexpr int kDeviceCapacity = 100;
// Both capacities are only reported; what limits storing is kMaximumMessages.
constexpr int kSimCapacity = 50;
// Tries a SIM has after a right PIN or PUK, and the network lock's tries.
constexpr int kPinTries = 3;
constexpr int kPukTries = 10;
// A text longer than any field of the kit's records (for the "longStrings" fault).
constexpr int kLongTextBytes = 20000;

// The message command numbers of "sms_cmd_status_info".
enum SmsCommandNumber
{
    // These numbers end the keys "sms_cmd_status_<number>" in values_ and select the outcomes a
    // scenario sets in smsCommandOutcome_.
    kSmsSettings = 3,
    kSmsSend = 4,
    kSmsDelete = 6,
    kSmsMarkRead = 7
};
// What a poll reads for a command: running at first, then failed or done once the delay is over.
enum SmsCommandState
{
    kSmsRunning = 1,
    kSmsFailed = 2,
    kSmsDone = 3
};

// "key=value&..." with percent-encoded values; a "+" is a plus, as the kit encodes it.
QMap<QString, QString> ParseForm(QByteArray const& text)
{
    QMap<QString, QString> form;
    for (QByteArray const& pair : text.split('&'))
    {
        // Splits at the first "=", so a value may contain more of them. A pair without a key or
        // without "=" is skipped, and a repeated key keeps its last value.
        int const equals = pair.indexOf('=');
        if (equals > 0)
            form.insert(QString::fromUtf8(pair.left(equals)), QString::fromUtf8(QByteArray::fromPercentEncoding(pair.mid(equals + 1))));
    }
    return form;
}

// Four upper-case hex digits for each UTF-16 unit: "Hi" becomes "00480069". A character outside
// the basic plane takes two units and so eight digits.
QString Ucs2Hex(QString const& text)
{
    QString hex;
    for (QChar const c : text)
        hex += QString("%1").arg(c.unicode(), 4, 16, QChar('0')).toUpper();
    return hex;
}

// "3;7;" gives 3 and 7; a part that is not a number gives 0.
QList<int> Ids(QString const& list)
{
    QList<int> ids;
    for (QString const& id : list.split(';', Qt::SkipEmptyParts))
        ids << id.toInt();
    return ids;
}

} // namespace

char const* const FormApi::kGetPath = "/goform/goform_get_cmd_process";
char const* const FormApi::kSetPath = "/goform/goform_set_cmd_process";

FormApi::FormApi(ModemWebServer* server, QObject* parent) : QObject(parent)
{
    // The map also decides which names exist, because Keys leaves out a name it does not find
    // here. Commands and scenario steps add further keys at run time.
    values_ = {
        // Polling keys.
        {"signalbar", "4"}, {"wan_csq", "20"}, {"network_type", "LTE"}, {"network_provider", "Velanta"},
        {"ppp_status", "ppp_disconnected"}, {"modem_main_state", "modem_init_complete"}, {"rmcc", "250"},
        {"rmnc", "99"}, {"domain_stat", "CS_PS"}, {"cell_id", "1A2B"}, {"lac_code", "3C4D"}, {"rssi", "-70"},
        {"rscp", "-45"}, {"lte_rssi", "-65"}, {"lte_rsrq", "-10"}, {"lte_rsrp", "-95"}, {"lte_snr", "12"},
        {"ecio", "-6"}, {"sms_received_flag", "0"}, {"sts_received_flag", "0"}, {"simcard_roam", "Home"},
        {"cbm_received_flag", "0"},
        // SIM and lock.
        {"pinnumber", "3"}, {"pin_status", "0"}, {"puknumber", "10"}, {"unlock_nck_time", "5"},
        {"hplmn", "Velanta"}, {"msisdn", "+79001234567"}, {"hmcc", "250"}, {"hmnc", "99"},
        {"sim_imsi", "250991234567890"}, {"sim_iccid", "8970199123456789012"},
        // Identity.
        {"imei", "351234567890123"}, {"web_version", "WEB_VX200V1.0"}, {"wa_inner_version", "VX200_FW_1.0.3"},
        {"hardware_version", "VX200-B"}, {"modem_highest_net_tech", "LTE"}, {"MAX_Access_num", "10"},
        {"SSID1", "Velanta-VX200"}, {"AuthMode", "WPAPSKWPA2PSK"}, {"WPAPSK1", "wifisecret"},
        {"lan_ipaddr", "192.168.0.1"}, {"wan_ipaddr", ""}, {"ipv6_wan_ipaddr", ""}, {"LocalDomain", "m.home"},
        {"model_name", "VX-200"}, {"manufacturer", "Velanta Devices"}, {"modem_msn", "MSN0002"},
        // Settings, network selection, traffic.
        {"dial_mode", "manual_dial"}, {"net_select", "NETWORK_auto"}, {"net_select_mode", "auto_select"},
        {"m_netselect_status", ""}, {"m_netselect_contents", ""}, {"m_netselect_result", ""},
        {"total_tx_bytes", "0"}, {"total_rx_bytes", "0"}, {"total_time", "0"}, {"realtime_tx_bytes", "0"},
        {"realtime_rx_bytes", "0"}, {"realtime_time", "0"}, {"realtime_tx_thrpt", "0"}, {"realtime_rx_thrpt", "0"},
        // Messages, USSD, firmware.
        {"sms_para_sca", "+79009000000"}, {"sms_para_validity_period", "604800"}, {"sms_para_status_report", "0"},
        {"sms_para_mem_store", "1"}, {"ussd_write_flag", "0"}, {"new_version_state", "version_idle"},
        {"current_upgrade_state", "idle"}, {"upgrade_result", "success"}};
    // Both handlers hold this object's address, so it must live as long as the server may call
    // them.
    server->AddRoute(kGetPath, [this](ModemWebServer::Request const& request) { return Query(request); });
    server->AddRoute(kSetPath, [this](ModemWebServer::Request const& request) { return Command(request); });
}

// Both routes send their replies through here, which makes it the one place for faults. They are
// applied to a copy, so the stored state stays intact and the next reply is right again once the
// fault is lifted.
ModemWebServer::Reply FormApi::Json(QJsonObject const& object) const
{
    ModemWebServer::Reply reply;
    reply.contentType = "application/json";
    QJsonObject shown = object;
    if (replyFault_ == "notJson")
    {
        // The content type still says JSON, so a client notices only when it parses the body.
        reply.body = "<html>busy</html>";
        return reply;
    }
    if (replyFault_ == "noResult")
        shown.remove("result");
    // The keys of a QJsonObject are sorted, so the alphabetically last one goes. An object with a
    // single key, such as a command's result, is left whole.
    if (replyFault_ == "missingKeys" && shown.size() > 1)
        shown.remove(shown.keys().constLast());
    for (auto i = shown.begin(); i != shown.end(); ++i)
    {
        // Wraps the text in an array, "4" becoming ["4"]. Only strings at the top level are
        // changed, so a message list passes unaltered.
        if (replyFault_ == "wrongTypes" && i.value().isString())
            i.value() = QJsonArray{i.value()};
        if (replyFault_ == "longStrings" && i.value().isString())
            i.value() = i.value().toString() + QString(kLongTextBytes, 'x');
    }
    reply.body = QJsonDocument(shown).toJson(QJsonDocument::Compact);
    return reply;
}

ModemWebServer::Reply FormApi::Query(ModemWebServer::Request const& request)
{
    // Parameters may come in the body or in the URL; a body that is not empty wins.
    Form const form = ParseForm(request.body.isEmpty() ? request.query : request.body);
    QString const cmd = form.value("cmd");
    if (cmd == "sms_data_total" || cmd == "sms_status_rpt_data")
        return Json(MessageList(form, cmd == "sms_status_rpt_data"));
    if (cmd == "sms_capacity_info")
        return Json(SmsCapacity());
    if (cmd == "sms_cmd_status_info")
    {
        // "3" is kSmsDone, so a command that has not been run yet reads as done.
        QString const state = values_.value("sms_cmd_status_" + form.value("sms_cmd"), "3");
        return Json({{"sms_cmd", form.value("sms_cmd")}, {"sms_cmd_status_result", state}});
    }
    if (cmd == "sms_parameter_info")
        return Json(Keys({"sms_para_sca", "sms_para_validity_period", "sms_para_status_report", "sms_para_mem_store"}));
    if (cmd == "ussd_data_info")
        return Json({{"ussd_data", values_.value("ussd_data")}, {"ussd_action", "0"},
                     {"ussd_dcs", QString::number(ussdDcs_)}});
    // The reply is built before the flags are cleared, so this poll still shows "1" and the next
    // one "0".
    QJsonObject const reply = Keys(cmd.split(',', Qt::SkipEmptyParts));
    // The new-message flags are cleared once a poll has shown them.
    for (char const* flag : {"sms_received_flag", "sts_received_flag", "cbm_received_flag"})
    {
        // The field is the flag's name with a second "_flag", as in "sms_received_flag_flag". Its
        // presence counts, whatever its value; a query without it leaves the flag raised.
        if (form.contains(QString(flag) + "_flag"))
            values_[flag] = "0";
    }
    return Json(reply);
}

QJsonObject FormApi::Keys(QStringList const& keys)
{
    QJsonObject object;
    for (QString const& key : keys)
    {
        // Tests for presence, not for content: an empty value is shown as "", while an unknown key
        // is missing from the reply.
        if (values_.contains(key))
            object.insert(key, values_.value(key));
    }
    return object;
}

// Numbers are sent as strings, like the other values of this interface.
QJsonObject FormApi::MessageObject(Message const& message) const
{
    QJsonObject object{{"id", QString::number(message.id)},
                       {"number", message.number},
                       {"content", message.content},
                       {"tag", QString::number(message.tag)},
                       {"date", message.date},
                       {"received_all_concat_sms", QString::number(message.complete)},
                       {"concat_sms_total", QString::number(message.total)},
                       {"concat_sms_received", QString::number(message.received)},
                       {"sms_rpt_msg_ref", QString::number(message.reportReference)},
                       {"sms_submit_msg_ref", QString::number(message.submitReference)}};
    // A negative class stands for a message without one, and the key is then left out.
    if (message.smsClass >= 0)
        object.insert("sms_class", QString::number(message.smsClass));
    return object;
}

// For reports, the store and the tags of the request are ignored and the whole list is returned.
QJsonObject FormApi::MessageList(Form const& form, bool reports) const
{
    QJsonArray list;
    // Store 0 is the SIM and 1 the device, as ApplyMessages assigns them. A missing field converts
    // to 0 and so selects the SIM.
    int const store = form.value("mem_store").toInt();
    int const tags = form.value("tags").toInt();
    // Tags of the read: 1 unread, 2 sent, 11 drafts, 12 the whole inbox (read and unread).
    auto inBox = [&](Message const& message) {
        // The request's numbers differ from the stored tags: a draft is asked for with 11 but
        // stored as 3. A number not listed here selects every message of the store.
        switch (tags)
        {
        case 1: return message.tag == 1;
        case 2: return message.tag == 2;
        case 11: return message.tag == 3;
        case 12: return message.tag == 0 || message.tag == 1;
        default: return true;
        }
    };
    for (Message const& message : reports ? reports_ : messages_)
    {
        if (reports || (message.store == store && inBox(message)))
            list.append(MessageObject(message));
    }
    return {{"messages", list}};
}

QJsonObject FormApi::SmsCapacity() const
{
    int counts[2][3] = {}; // [store][received, sent, draft]
    // Read and unread messages, tags 0 and 1, are both received and share column 0; sent ones, tag
    // 2, fall in column 1 and drafts, tag 3, in column 2.
    for (Message const& message : messages_)
        ++counts[message.store][message.tag <= 1 ? 0 : message.tag - 1];
    QJsonObject object{{"sms_nv_total", QString::number(kDeviceCapacity)},
                       {"sms_sim_total", QString::number(kSimCapacity)}};
    char const* const names[3] = {"rev", "send", "draftbox"};
    for (int kind = 0; kind < 3; ++kind)
    {
        // Row 1 is the device, called "nv" in the keys, and row 0 the SIM, which yields names such
        // as "sms_nv_rev_total".
        object.insert(QString("sms_nv_%1_total").arg(names[kind]), QString::number(counts[1][kind]));
        object.insert(QString("sms_sim_%1_total").arg(names[kind]), QString::number(counts[0][kind]));
    }
    return object;
}

// Parameters are taken from the body alone, unlike in Query. For a slow command, "success" only
// means it was accepted; its outcome appears in the values polled later.
ModemWebServer::Reply FormApi::Command(ModemWebServer::Request const& request)
{
    Form const form = ParseForm(request.body);
    bool const success = RunCommand(form.value("goformId"), form);
    return Json({{"result", success ? "success" : "failure"}});
}

// Even a delay of 0 goes through the event loop, so the action runs after the current command has
// returned. The delay is read now, so a later change does not move timers already started, and Qt
// drops the action if this object is destroyed first.
void FormApi::Later(std::function<void()> const& action)
{
    QTimer::singleShot(delayMs_, this, action);
}

// A right PIN restores the tries and finishes the start-up. Wrong ones count down from 3 over 2
// and 1 to 0, and the third switches the modem to waiting for the PUK.
bool FormApi::EnterPin(QString const& pin)
{
    if (pin == pin_)
    {
        values_["pinnumber"] = QString::number(kPinTries);
        values_["modem_main_state"] = "modem_init_complete";
        return true;
    }
    int const left = values_.value("pinnumber").toInt() - 1;
    values_["pinnumber"] = QString::number(qMax(left, 0));
    if (left <= 0)
        values_["modem_main_state"] = "modem_waitpuk";
    return false;
}

// The flag is only the default: an outcome set by a scenario for this command number goes first. A
// send that fits sets "sms_cmd_status_4" to 1 and, after the delay, to 3. With a set outcome of 1
// no timer starts and the command stays running, which lets a client's timeout be tried.
void FormApi::SmsCommand(int command, bool succeeds)
{
    int const outcome = smsCommandOutcome_.value(command, succeeds ? kSmsDone : kSmsFailed);
    QString const key = "sms_cmd_status_" + QString::number(command);
    values_[key] = QString::number(kSmsRunning);
    if (outcome != kSmsRunning)
        Later([this, key, outcome] { values_[key] = QString::number(outcome); });
}

// The addresses are derived from the state on every call, so the two cannot drift apart here.
// "ipv6_connected" fills only the IPv6 address, and states such as "ppp_connecting" clear both.
void FormApi::SetSession(QString const& state)
{
    values_["ppp_status"] = state;
    bool const v4 = state == "ppp_connected" || state == "ipv4_ipv6_connected";
    bool const v6 = state == "ipv6_connected" || state == "ipv4_ipv6_connected";
    values_["wan_ipaddr"] = v4 ? "10.64.0.2" : "";
    values_["ipv6_wan_ipaddr"] = v6 ? "2001:db8::2" : "";
}

void FormApi::Connect()
{
    SetSession("ppp_connecting");
    static QMap<QString, QString> const reached{
        {"ipv4", "ppp_connected"}, {"ipv6", "ipv6_connected"}, {"dual", "ipv4_ipv6_connected"}};
    // A session_ that is not in the map starts no timer, so the attempt stays at "ppp_connecting".
    if (reached.contains(session_))
        Later([this] {
            // A disconnect may have come during the delay; without this check the old timer would
            // bring the session back up.
            if (values_.value("ppp_status") == "ppp_connecting")
                SetSession(reached.value(session_));
        });
}

// Returns whether the command was accepted. An identifier without a branch is refused, and
// "APN_PROC_EX" is accepted without any effect.
bool FormApi::RunCommand(QString const& id, Form const& form)
{
    if (id == "ENTER_PIN")
        return EnterPin(form.value("PinNumber"));
    if (id == "ENTER_PUK")
    {
        bool const right = form.value("PUKNumber") == puk_;
        // A right PUK restores its 10 tries; a wrong one costs one, down to 0.
        int const left = right ? kPukTries : qMax(values_.value("puknumber").toInt() - 1, 0);
        values_["puknumber"] = QString::number(left);
        if (right)
        {
            // The new PIN is stored first, so the call to EnterPin matches it, restores the PIN
            // tries and ends the wait for the PUK.
            pin_ = form.value("PinNumber");
            EnterPin(pin_);
        }
        return right;
    }
    if (id == "ENABLE_PIN" || id == "DISABLE_PIN")
    {
        // Needs the current PIN, and a wrong one costs a try just as with ENTER_PIN.
        if (!EnterPin(form.value("OldPinNumber")))
            return false;
        // A new PIN in the form turns the command into a PIN change, which leaves "pin_status" as
        // it was.
        if (form.contains("NewPinNumber"))
            pin_ = form.value("NewPinNumber");
        else
            values_["pin_status"] = id == "ENABLE_PIN" ? "1" : "0";
        return true;
    }
    if (id == "UNLOCK_NETWORK")
    {
        if (form.value("unlock_network_code") == nck_)
        {
            values_["modem_main_state"] = "modem_init_complete";
            return true;
        }
        // Running out of tries changes nothing else: the count just stays at 0.
        values_["unlock_nck_time"] = QString::number(qMax(values_.value("unlock_nck_time").toInt() - 1, 0));
        return false;
    }
    if (id == "CONNECT_NETWORK")
    {
        Connect();
        return true;
    }
    if (id == "DISCONNECT_NETWORK" || id == "CANCEL_CONNECT_NETWORK")
    {
        // SetSession clears the addresses already here, before the final state arrives.
        SetSession("ppp_disconnecting");
        Later([this] { SetSession("ppp_disconnected"); });
        return true;
    }
    if (id == "SET_CONNECTION_MODE")
        values_["dial_mode"] = form.value("ConnectionMode");
    else if (id == "SET_BEARER_PREFERENCE")
        values_["net_select"] = form.value("BearerPreference");
    else if (id == "SCAN_NETWORK")
    {
        values_["m_netselect_status"] = "manual_selecting";
        // Without an answer the scan stays at "manual_selecting", so a client can be seen waiting
        // in vain.
        if (scanAnswers_)
            Later([this] {
                values_["m_netselect_contents"] = networks_;
                values_["m_netselect_status"] = "manual_selected";
            });
    }
    else if (id == "SET_NETWORK")
    {
        values_["m_netselect_result"] = "manual_registing";
        // The commas make the number match a whole field: "25099" is not found in ",250991,".
        bool const listed = networks_.contains("," + form.value("NetworkNumber") + ",");
        // "auto" lets the network list decide. Any other setting is the outcome itself, and "none"
        // leaves the registration pending.
        QString const outcome = registerResult_ == "auto" ? (listed ? "success" : "fail") : registerResult_;
        if (outcome != "none")
            Later([this, outcome] { values_["m_netselect_result"] = "manual_" + outcome; });
    }
    else if (id == "DELETE_SMS")
    {
        QList<int> const ids = Ids(form.value("msg_id"));
        // The same ids are removed from messages and reports. Unknown ids are passed over and the
        // command still succeeds.
        auto gone = [&](Message const& message) { return ids.contains(message.id); };
        messages_.erase(std::remove_if(messages_.begin(), messages_.end(), gone), messages_.end());
        reports_.erase(std::remove_if(reports_.begin(), reports_.end(), gone), reports_.end());
        SmsCommand(kSmsDelete, true);
    }
    else if (id == "SET_MSG_READ")
    {
        QList<int> const ids = Ids(form.value("msg_id"));
        for (Message& message : messages_)
        {
            // Only unread messages become read; sent ones and drafts keep their tags.
            if (ids.contains(message.id) && message.tag == 1)
                message.tag = 0;
        }
        SmsCommand(kSmsMarkRead, true);
    }
    else if (id == "SEND_SMS")
    {
        Message sent;
        sent.id = nextMessageId_++;
        sent.tag = 2;
        sent.content = form.value("MessageBody");
        sent.number = form.value("Number");
        // Keeps the reference within one byte: id 300 gives 44.
        sent.submitReference = sent.id % 256;
        // With a full list the message is not kept, yet the request itself is accepted; the
        // failure shows in the polled status of the send command.
        bool const fits = messages_.size() < kMaximumMessages;
        if (fits)
            messages_ << sent;
        SmsCommand(kSmsSend, fits);
    }
    else if (id == "SET_MESSAGE_CENTER")
    {
        values_["sms_para_sca"] = form.value("MessageCenter");
        values_["sms_para_mem_store"] = form.value("save_location") == "native" ? "1" : "0";
        SmsCommand(kSmsSettings, true);
    }
    else if (id == "USSD_PROCESS")
    {
        QString const operation = form.value("USSD_operator");
        // A reply within a dialogue carries its text in another field than a new request.
        QString const code = operation == "ussd_reply" ? form.value("USSD_reply_number") : form.value("USSD_send_number");
        values_["ussd_write_flag"] = "15";
        // 15 is the value just written as pending, so a scenario that sets it gets a request that
        // stays unanswered.
        if (ussdFlag_ != 15)
            Later([this, operation, code] {
                // Only flag 16 brings text, "Unknown request" for a code without a set answer. A
                // cancel also ends with 16, but with empty data.
                bool const answered = ussdFlag_ == 16 && operation != "ussd_cancel";
                values_["ussd_data"] = answered ? Ucs2Hex(ussdAnswers_.value(code, "Unknown request")) : "";
                values_["ussd_write_flag"] = QString::number(operation == "ussd_cancel" ? 16 : ussdFlag_);
            });
    }
    else if (id != "APN_PROC_EX")
        return false;
    return true;
}

// Adds messages, or replaces those whose id is already in the list, and raises the flag that tells
// a polling client to read them.
void FormApi::ApplyMessages(QJsonArray const& list, bool reports)
{
    bool added = false;
    for (QJsonValue const& value : list)
    {
        QJsonObject const object = value.toObject();
        Message message;
        message.id = object.contains("id") ? object.value("id").toInt() : nextMessageId_++;
        // Only "SIM" selects the SIM store; a missing or different name means the device.
        message.store = object.value("store").toString("Device") == "SIM" ? 0 : 1;
        message.tag = object.value("tag").toInt(1);
        // "text" is plain and gets encoded here, while "content" is taken as it stands and must
        // already be in the form the client expects.
        message.content = object.contains("text") ? Ucs2Hex(object.value("text").toString())
                                                  : object.value("content").toString();
        message.number = object.value("number").toString("+79005550101");
        message.smsClass = object.value("class").toInt(-1);
        message.date = object.value("date").toString(message.date);
        message.complete = object.value("complete").toBool(true) ? 1 : 0;
        message.total = object.value("total").toInt(0);
        message.received = object.value("received").toInt(0);
        message.reportReference = object.value("reportReference").toInt(0);
        message.submitReference = object.value("submitReference").toInt(0);
        QList<Message>& target = reports ? reports_ : messages_;
        auto same = std::find_if(target.begin(), target.end(), [&](Message const& m) { return m.id == message.id; });
        if (same != target.end())
            *same = message; // a concatenated message that grew
        else if (target.size() < kMaximumMessages)
            target << message;
        added = true;
    }
    if (added)
        values_[reports ? "sts_received_flag" : "sms_received_flag"] = "1";
}

// Changes only what the step names: each setting is read with its current value as the default, so
// several steps add up.
void FormApi::Apply(QJsonObject const& modem)
{
    QJsonObject const form = modem.value("form").toObject();
    QJsonObject const values = form.value("values").toObject();
    for (auto i = values.begin(); i != values.end(); ++i)
    {
        // A null removes the key, so replies leave it out, whereas "" keeps it with an empty
        // value. Numbers are stored as text, 5 as "5".
        if (i.value().isNull())
            values_.remove(i.key());
        else
            values_[i.key()] = i.value().toVariant().toString();
    }
    auto text = [&](char const* key, QString& field) { field = form.value(key).toString(field); };
    text("pin", pin_);
    text("puk", puk_);
    text("nck", nck_);
    text("session", session_);
    text("networks", networks_);
    text("registerResult", registerResult_);
    text("replyFault", replyFault_);
    // A step without the field keeps the fault, so ending one takes a word of its own.
    if (replyFault_ == "none")
        replyFault_.clear();
    scanAnswers_ = form.value("scanAnswers").toBool(scanAnswers_);
    delayMs_ = form.value("delayMs").toInt(delayMs_);
    ussdFlag_ = form.value("ussdFlag").toInt(ussdFlag_);
    ussdDcs_ = form.value("ussdDcs").toInt(ussdDcs_);
    QJsonObject const outcomes = form.value("smsCommands").toObject();
    // Keyed by command number: {"4": 2} makes sending fail until a later step sets another
    // outcome.
    for (auto i = outcomes.begin(); i != outcomes.end(); ++i)
        smsCommandOutcome_[i.key().toInt()] = i.value().toInt();
    QJsonObject const ussd = form.value("ussd").toObject();
    for (auto i = ussd.begin(); i != ussd.end(); ++i)
        ussdAnswers_[i.key()] = i.value().toString();
    // Takes effect at once, with no connecting phase. It comes after "values" and so overwrites a
    // session state or address given there.
    if (form.contains("sessionNow"))
        SetSession(form.value("sessionNow").toString());
    ApplyMessages(form.value("messages").toArray(), false);
    ApplyMessages(form.value("reports").toArray(), true);
    // Only raises the flag; no broadcast message is stored.
    if (form.value("broadcast").toBool(false))
        values_["cbm_received_flag"] = "1";
}

} // namespace Tools
} // namespace Zorv

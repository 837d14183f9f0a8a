/*
 * Plays the modem's XML API behind one web route, keeping SIM, message, network and session state
 * in memory. Answer parses the posted document, Handle picks the handler by family and operation,
 * and Reply wraps the result in the common envelope. Slow operations go through Begin: the client
 * gets an empty reply at once, the outcome is worked out when a timer fires, and the client learns
 * it by selecting News. Apply lets a scenario change the same state between requests, so a pending
 * operation sees whatever holds when its timer fires.
 */
#include "tools/FakeModemWeb/XmlClientApi.h"

#include <QDomDocument>
#include <QJsonArray>
#include <QTimer>

namespace Zorv {
namespace Tools {

namespace {

// A modem holds no more messages than this per store and folder; a scenario asking for more is cut.
constexpr int kMaximumMessages = 1000;
// Tries a fresh SIM has after a right PIN or PUK.
constexpr int kPinTriesAfterSuccess = 3;
constexpr int kPukTriesAfterSuccess = 10;
// The device error the modem answers for an operation it does not know.
constexpr int kUnknownOperationError = 100002;

// The text is escaped but the name is not, so names must already be valid XML tags. Passing
// ready-made XML as the text would show its tags as characters; nested elements are joined by hand
// instead.
QString Element(QString const& name, QString const& text)
{
    return "<" + name + ">" + text.toHtmlEscaped() + "</" + name + ">";
}

// A missing child gives an empty string, the same as an empty child. Where the difference matters,
// as for "Radio" in HandleDevice, the caller has to test the element itself.
QString Child(QDomElement const& parent, char const* name)
{
    return parent.firstChildElement(name).text();
}

// An id that is missing or not a number becomes 0, so it matches only messages that carry the id
// 0.
QList<int> Ids(QDomElement const& parent)
{
    QList<int> ids;
    for (QDomElement message = parent.firstChildElement("SmsMessage"); !message.isNull();
         message = message.nextSiblingElement("SmsMessage"))
        ids << message.attribute("id").toInt();
    return ids;
}

} // namespace

char const* const XmlClientApi::kPath = "/api/client/post";

XmlClientApi::XmlClientApi(ModemWebServer* server, QObject* parent) : QObject(parent)
{
    device_ = {{"Manufacturer", "Velanta Devices"}, {"Model", "VX-100"},     {"Imei", "351234567890123"},
               {"FwVersion", "BD_VX100V1.0.0"},     {"HwVersion", "VX100-A"}, {"SerialNumber", "SN0001"},
               {"CurrentRadioAccessTechnology", "G3Preferred"}};
    simTexts_ = {{"Imsi", "250991234567890"}, {"Iccid", "8970199123456789012"}, {"MSISDN", "+79001234567"},
                 {"HomeOperatorID", "25099"}};
    // The current network is filled in before it is added to the list, because the list gets a
    // copy. Later changes to current_, such as "bearer" or "state" in Apply, do not reach the
    // entry in networks_.
    current_.id = 1;
    current_.plmn = "25099";
    current_.shortName = "Velanta";
    current_.fullName = "Velanta Mobile";
    networks_ << current_;
    // An operation reads as "Unknown" until it is first begun or a scenario sets its result. The
    // names must match those used in Begin and NewsContent exactly, since they are plain map keys.
    for (char const* result : {"DeviceUpdateResult", "ConnectResult", "DisconnectResult", "SearchNetworkResult",
                               "CurrNetworkUpdateResult", "PINEnterResult", "PUKEnterResult", "PINUpdateResult",
                               "PINStateUpdateResult"})
        results_.insert(result, "Unknown");
    // The route keeps a pointer to this object, so the object has to live for as long as the
    // server may answer requests.
    server->AddRoute(kPath, [this](ModemWebServer::Request const& request) { return Answer(request); });
}

// Expects root, family, "Request" and operation nested in that order, and handles the first family
// and its first operation only. The name of the root is not checked. Refusals at this level are
// HTTP statuses; errors of an operation travel inside a normal XML reply.
ModemWebServer::Reply XmlClientApi::Answer(ModemWebServer::Request const& request)
{
    ModemWebServer::Reply reply;
    reply.contentType = "text/xml";
    QDomDocument document;
    if (request.method != "POST" || !document.setContent(request.body))
    {
        reply.status = 400;
        return reply;
    }
    QDomElement const family = document.documentElement().firstChildElement();
    QDomElement const operation = family.firstChildElement("Request").firstChildElement();
    // The failure covers the News family alone, so a client can lose its news while its other
    // requests still work.
    if (newsFails_ && family.tagName() == "News")
    {
        reply.status = 500;
        return reply;
    }
    reply.body = ("<?xml version=\"1.0\" encoding=\"utf-8\"?>" + Handle(family.tagName(), operation)).toUtf8();
    return reply;
}

// The content goes in as it is and must already be well-formed XML, with its texts escaped by
// Element.
QString XmlClientApi::Reply(QString const& family, QString const& operation, QString const& content,
                            int errorCode) const
{
    // A code set by the scenario wins over the one the handler passed. The key is the operation
    // alone, so an entry for "Select" applies to SIM, Device, News and the other families alike.
    int const code = errors_.value(operation, errorCode);
    // Leaving the code out still sends an empty Error element, so the envelope keeps its shape.
    QString const error = omitErrorCode_ ? QString("<Error></Error>") : "<Error>" + Element("ErrorCode", QString::number(code)) + "</Error>";
    return "<" + replyRoot_ + "><" + family + "><Response><" + operation + ">" + content + "</" + operation +
           "></Response></" + family + ">" + error + "</" + replyRoot_ + ">";
}

QString XmlClientApi::Handle(QString const& family, QDomElement const& operation)
{
    QString const name = operation.tagName();
    // Checked before any handler runs, so an operation with a scenario error changes no state and
    // starts no timer. The presence of the entry counts, not its value: "Connect" set to 0 is
    // answered with code 0, yet no connection begins.
    if (errors_.contains(name))
        return Reply(family, name, QString());
    if (family == "SIM")
        return HandleSim(name, operation);
    if (family == "SMS")
        return HandleSms(name, operation);
    // Acknowledged without storing anything.
    if (family == "Profiles" && name == "Update")
        return Reply(family, name, QString());
    if (family == "Device")
        return HandleDevice(name, operation);
    if (family == "Networks" || family == "CurrentNetwork")
        return HandleNetwork(family, name, operation);
    if (family == "News" && name == "Select")
        return Reply(family, name, NewsContent());
    if (family == "USSD" && name == "Send")
    {
        // Send only picks the answer; the client fetches it with a later Select. An unknown
        // command is refused and leaves the previous answer in place, and Select does not use the
        // answer up, so it can be read again.
        QString const command = Child(operation, "Command");
        if (!ussdAnswers_.contains(command))
            return Reply(family, name, QString(), kUnknownOperationError);
        ussdAnswer_ = ussdAnswers_.value(command);
        return Reply(family, name, QString());
    }
    if (family == "USSD" && name == "Select")
        return Reply(family, name, Element("Message", ussdAnswer_) + Element("OperationType", "0"));
    return Reply(family, name, QString(), kUnknownOperationError);
}

// Marks the result as "Processing" right away and runs the outcome after delayMs_, when its return
// value becomes "Success" or "Fail". The outcome also makes the state change, so nothing it does
// is visible earlier. The delay is taken when the operation begins; a later "delayMs" affects only
// operations begun after it.
void XmlClientApi::Begin(QString const& result, std::function<bool()> const& outcome)
{
    results_[result] = "Processing";
    // Passing this object as the context drops the timer if the object is destroyed first. The
    // captures are copies because the caller's arguments are gone by the time it fires.
    QTimer::singleShot(delayMs_, this, [this, result, outcome] { results_[result] = outcome() ? "Success" : "Fail"; });
}

// The PIN is compared when the timer fires, so one changed by the scenario in the meantime already
// counts.
void XmlClientApi::EnterPin(QString const& pin, std::function<void()> const& onSuccess)
{
    Begin("PINEnterResult", [this, pin, onSuccess] {
        if (pin == pin_)
        {
            pinTries_ = kPinTriesAfterSuccess;
            onSuccess();
            return true;
        }
        // The try is taken off before the test. With 3 left, two wrong PINs leave 1 and the SIM
        // state as it was; the third brings the count to 0 and the SIM asks for its PUK.
        if (--pinTries_ <= 0)
            simState_ = "PukRequired";
        return false;
    });
}

// Apart from Select, the known operations get the same empty reply whether the code sent is right
// or wrong. The verdict appears later under the operation's result name in NewsContent.
QString XmlClientApi::HandleSim(QString const& operation, QDomElement const& element)
{
    if (operation == "Select")
        return Reply("SIM", operation, SimContent());
    if (operation == "EnterPIN")
        EnterPin(Child(element, "PIN"), [this] { simState_ = "Accessable"; });
    else if (operation == "EnterPUK")
    {
        // The texts are read now, not in the lambda, because the element reference is no longer
        // valid once the request has been answered.
        QString const puk = Child(element, "PUK");
        QString const newPin = Child(element, "PIN");
        Begin("PUKEnterResult", [this, puk, newPin] {
            if (puk != puk_)
            {
                --pukTries_;
                return false;
            }
            // The right PUK does everything in one step: it sets the new PIN, restores both
            // counters and opens the SIM, so no EnterPIN has to follow.
            pin_ = newPin;
            pinTries_ = kPinTriesAfterSuccess;
            pukTries_ = kPukTriesAfterSuccess;
            simState_ = "Accessable";
            return true;
        });
    }
    else if (operation == "ChangePIN")
    {
        QString const current = Child(element, "CurrentPIN");
        QString const next = Child(element, "NewPIN");
        Begin("PINUpdateResult", [this, current, next] {
            if (current != pin_)
            {
                // Spends from the same counter as EnterPIN, so wrong entries of both kinds add up
                // in "PinRemainingTimes".
                --pinTries_;
                return false;
            }
            pin_ = next;
            return true;
        });
    }
    else if (operation == "ChangePINOperationalState")
    {
        QString const pin = Child(element, "PIN");
        // Any other text, or no State at all, asks for the protection to be turned off.
        bool const enable = Child(element, "State") == "PinEnabled";
        Begin("PINStateUpdateResult", [this, pin, enable] {
            if (pin != pin_)
            {
                --pinTries_;
                return false;
            }
            protection_ = enable;
            return true;
        });
    }
    else
        return Reply("SIM", operation, QString(), kUnknownOperationError);
    return Reply("SIM", operation, QString());
}

// Message operations take effect at once and have no entry among the results, so a Page right
// after a Delete already shows the shorter list.
QString XmlClientApi::HandleSms(QString const& operation, QDomElement const& element)
{
    if (operation == "Page")
    {
        QString content;
        for (Message const& message : messages_)
        {
            // Both attributes must match exactly. The reply holds all matching messages, in the
            // order in which they were added.
            if (message.store == element.attribute("StorePlace") && message.folder == element.attribute("Folder"))
                content += MessageContent(message);
        }
        return Reply("SMS", operation, content);
    }
    if (operation == "Delete")
    {
        QList<int> const ids = Ids(element);
        QString const store = element.attribute("StorePlace");
        // Runs from the end because removing an entry shifts those behind it. To delete indexes 1
        // and 3, 3 goes first and 1 is still where it was; counting upwards would skip the entry
        // that moves into a freed place.
        for (int i = messages_.size() - 1; i >= 0; --i)
        {
            if (messages_[i].store == store && ids.contains(messages_[i].id))
                messages_.removeAt(i);
        }
    }
    else if (operation == "MarkAsRead")
    {
        QList<int> const ids = Ids(element);
        for (Message& message : messages_)
        {
            // Clearing both flags turns the status to "Read" and also takes the message out of the
            // News reply. Unlike Delete, this goes by id alone and ignores the store.
            if (ids.contains(message.id))
                message.unread = message.news = false;
        }
    }
    else if (operation == "Send")
    {
        // The sent message is filed under "Device" and "Sent" with the date given by the client;
        // the clock is not consulted.
        QDomElement const sent = element.firstChildElement("SmsMessage");
        Message message;
        message.id = nextMessageId_++;
        message.store = "Device";
        message.folder = "Sent";
        message.content = Child(sent, "Content");
        message.phone = Child(sent, "Phone");
        message.date = Child(sent, "Date");
        messages_ << message;
    }
    else
        return Reply("SMS", operation, QString(), kUnknownOperationError);
    return Reply("SMS", operation, QString());
}

QString XmlClientApi::HandleDevice(QString const& operation, QDomElement const& element)
{
    if (operation == "Select")
        return Reply("Device", operation, DeviceContent());
    if (operation == "Update")
    {
        // An update may carry only some settings. Without this test a missing Radio would read as
        // an empty text and switch the radio off.
        if (!element.firstChildElement("Radio").isNull())
            radio_ = Child(element, "Radio") == "Enabled";
        QString const technology = Child(element, "CurrentRadioAccessTechnology");
        if (!technology.isEmpty())
            device_["CurrentRadioAccessTechnology"] = technology;
        // The new settings already hold at this point; only the report of success is delayed.
        Begin("DeviceUpdateResult", [] { return true; });
    }
    else if (operation == "Connect")
    {
        // The session passes through "Connecting" for the length of the delay, and NetworkFields
        // shows it. Disconnect mirrors this with "Disconnecting".
        sessionState_ = "Connecting";
        Begin("ConnectResult", [this] {
            sessionState_ = "Connected";
            return true;
        });
    }
    else if (operation == "Disconnect")
    {
        sessionState_ = "Disconnecting";
        Begin("DisconnectResult", [this] {
            sessionState_ = "Disconnected";
            return true;
        });
    }
    else
        return Reply("Device", operation, QString(), kUnknownOperationError);
    return Reply("Device", operation, QString());
}

// Serves two families. The operations tied to CurrentNetwork are tested first, so the plain Select
// further down lists the networks and is reached only for the Networks family.
QString XmlClientApi::HandleNetwork(QString const& family, QString const& operation, QDomElement const& element)
{
    if (family == "CurrentNetwork" && operation == "Select")
        return Reply(family, operation, QString("<Network id=\"%1\">").arg(current_.id) + NetworkFields() + "</Network>");
    if (family == "CurrentNetwork" && operation == "Update")
    {
        int const id = element.firstChildElement("Network").attribute("id").toInt();
        Begin("CurrNetworkUpdateResult", [this, id] {
            // The list is searched when the timer fires, so networks replaced by the scenario in
            // between are the ones that count. The first entry with the id wins, and an id not in
            // the list ends in "Fail" with the current network unchanged.
            for (Network const& network : networks_)
            {
                if (network.id == id)
                {
                    // Copies the whole entry, so a bearer or state that the scenario had set on
                    // the previous current network is replaced too.
                    current_ = network;
                    return true;
                }
            }
            return false;
        });
        return Reply(family, operation, QString());
    }
    if (operation == "SearchAvailableNetworks")
    {
        // The search finds nothing new: it only reports success after the delay, and Select
        // returns the same list before and after it.
        Begin("SearchNetworkResult", [] { return true; });
        return Reply(family, operation, QString());
    }
    if (operation == "Select")
    {
        QString content;
        for (Network const& network : networks_)
        {
            content += QString("<Network id=\"%1\">").arg(network.id) + Element("OperatorFullName", network.fullName) +
                       Element("OperatorShorName", network.shortName) + Element("PLMN", network.plmn) +
                       Element("hapiNetworkType", network.type) + Element("State", network.state) + "</Network>";
        }
        return Reply(family, operation, content);
    }
    return Reply(family, operation, QString(), kUnknownOperationError);
}

QString XmlClientApi::NetworkFields() const
{
    // A registered modem reports its data session's state as its network's.
    QString const state = current_.state == "Registered" ? sessionState_ : current_.state;
    return Element("OperatorFullName", current_.fullName) + Element("OperatorShorName", current_.shortName) +
           Element("PLMN", current_.plmn) + Element("hapiNetworkType", current_.type) +
           Element("Bearer", current_.bearer) + Element("LAC", "1A2B") + Element("CellID", "0C3D4E") +
           Element("State", state) + Element("Roaming", roaming_ ? "True" : "False") +
           Element("SignalStrength", QString::number(signal_)) +
           Element("WwanIPAddress", sessionState_ == "Connected" ? address_ : QString());
}

// Gathers what a polling client needs in one reply: counters, network, new messages and operation
// results. Building it changes nothing, so a new message is repeated in each reply until it is
// marked as read or deleted.
QString XmlClientApi::NewsContent() const
{
    QString transfer;
    // Outside a connected session the Transfer element is present but empty. Within one, a counter
    // the scenario has not set is sent as 0.
    if (sessionState_ == "Connected")
    {
        for (char const* name : {"CurrentConnectTime", "DataTransferBytesDownload", "DataTransferBytesUpload"})
            transfer += Element(name, QString::number(transfer_.value(name).toInt()));
    }
    QString sms;
    for (Message const& message : messages_)
    {
        if (message.news)
            sms += MessageContent(message);
    }
    QString connection;
    // Only the result names listed here and in the SIM loop below are reported. An operation with
    // a new result name has to be added to one of them, or the client never sees it finish.
    for (char const* name : {"DeviceUpdateResult", "ConnectResult", "DisconnectResult", "SearchNetworkResult",
                             "CurrNetworkUpdateResult"})
        connection += Element(name, results_.value(name));
    QString sim;
    for (char const* name : {"PINEnterResult", "PUKEnterResult", "PINUpdateResult", "PINStateUpdateResult"})
        sim += Element(name, results_.value(name));
    return "<Transfer>" + transfer + "</Transfer><Network>" + NetworkFields() + "</Network><Sms>" + sms + "</Sms><Connection>" + connection + "</Connection><SIM>" + sim + "</SIM>";
}

QString XmlClientApi::SimContent() const
{
    QString content;
    for (auto text = simTexts_.constBegin(); text != simTexts_.constEnd(); ++text)
        content += Element(text.key(), text.value());
    return content + Element("SIMstate", simState_) +
           Element("PinOperationalState", protection_ ? "PinEnabled" : "PinDisabled") +
           Element("PinRemainingTimes", QString::number(pinTries_)) +
           Element("PukRemainingTimes", QString::number(pukTries_)) + Element("UnlockNetworkRemainingTimes", "5") +
           Element("UnlockNetworkMaxTimes", "5");
}

QString XmlClientApi::DeviceContent() const
{
    QString content = Element("RoamingConnectMode", "Auto") + Element("OperatorSelectionMode", "Auto") +
                      Element("Radio", radio_ ? "Enabled" : "Disabled");
    for (auto text = device_.constBegin(); text != device_.constEnd(); ++text)
        content += Element(text.key(), text.value());
    return content;
}

QString XmlClientApi::MessageContent(Message const& message) const
{
    return QString("<SmsMessage id=\"%1\">").arg(message.id) + Element("Status", message.unread ? "Unread" : "Read") +
           Element("Content", message.content) + Element("Phone", message.phone) + Element("Date", message.date) +
           Element("Priority", "0") + Element("Ordinary", "0") + "</SmsMessage>";
}

// Missing keys get defaults, so an empty object makes a read message in the SIM inbox. "unread"
// and "new" are independent: the first sets the status shown, the second puts the message into
// News.
void XmlClientApi::ApplyMessage(QJsonObject const& object)
{
    // The limit counts the whole list over all stores and folders; a message that comes when it is
    // full is dropped without notice.
    if (messages_.size() >= kMaximumMessages)
        return;
    Message message;
    // The counter moves on even when the object brings its own id, because the argument is
    // evaluated before the call.
    message.id = object.value("id").toInt(nextMessageId_++);
    message.store = object.value("store").toString("SIM");
    message.folder = object.value("folder").toString("Inbox");
    message.unread = object.value("unread").toBool(false);
    message.news = object.value("new").toBool(false);
    message.content = object.value("content").toString();
    message.phone = object.value("phone").toString();
    message.date = object.value("date").toString("12.31.2014 23:59:58");
    messages_ << message;
}

// Changes only what the object names and takes effect at once, without going through Begin. Lists
// differ in how they are merged: "networks", "transfer" and "errors" replace what was there, while
// "messages", "results" and "ussd" add to it or overwrite single entries.
void XmlClientApi::Apply(QJsonObject const& modem)
{
    if (modem.contains("sim"))
        simState_ = modem.value("sim").toString();
    if (modem.contains("pin"))
        pin_ = modem.value("pin").toString();
    if (modem.contains("puk"))
        puk_ = modem.value("puk").toString();
    // The present value serves as the default, so an absent key or one of the wrong type changes
    // nothing. The texts guarded by contains() differ: there a value that is no string is stored
    // as an empty one.
    pinTries_ = modem.value("pinTries").toInt(pinTries_);
    pukTries_ = modem.value("pukTries").toInt(pukTries_);
    protection_ = modem.value("protection").toBool(protection_);
    delayMs_ = modem.value("delayMs").toInt(delayMs_);
    signal_ = modem.value("signal").toInt(signal_);
    roaming_ = modem.value("roaming").toBool(roaming_);
    if (modem.contains("bearer"))
        current_.bearer = modem.value("bearer").toString();
    if (modem.contains("state"))
        current_.state = modem.value("state").toString();
    if (modem.contains("networks"))
    {
        // The current network stays as it is, even if it is no longer in the new list, until the
        // client selects another.
        networks_.clear();
        for (QJsonValue const value : modem.value("networks").toArray())
        {
            QJsonObject const object = value.toObject();
            Network network;
            network.id = object.value("id").toInt();
            network.plmn = object.value("plmn").toString();
            network.shortName = object.value("short").toString();
            network.fullName = object.value("full").toString();
            network.type = object.value("type").toString("G3");
            network.state = object.value("state").toString("Registered");
            networks_ << network;
        }
    }
    if (modem.contains("results"))
    {
        QJsonObject const results = modem.value("results").toObject();
        // An operation still waiting for its timer will overwrite a result set here.
        for (auto result = results.constBegin(); result != results.constEnd(); ++result)
            results_[result.key()] = result.value().toString();
    }
    for (QJsonValue const value : modem.value("messages").toArray())
        ApplyMessage(value.toObject());
    QJsonObject const ussd = modem.value("ussd").toObject();
    for (auto answer = ussd.constBegin(); answer != ussd.constEnd(); ++answer)
        ussdAnswers_.insert(answer.key(), answer.value().toString());
    if (modem.contains("transfer"))
        transfer_ = modem.value("transfer").toObject();
    replyRoot_ = modem.value("root").toString(replyRoot_);
    omitErrorCode_ = modem.value("omitErrorCode").toBool(omitErrorCode_);
    newsFails_ = modem.value("newsFails").toBool(newsFails_);
    if (modem.contains("errors"))
    {
        // Emptied first, so an empty "errors" object ends all errors set before.
        errors_.clear();
        QJsonObject const errors = modem.value("errors").toObject();
        for (auto error = errors.constBegin(); error != errors.constEnd(); ++error)
            errors_.insert(error.key(), error.value().toInt());
    }
}

} // namespace Tools
} // namespace Zorv

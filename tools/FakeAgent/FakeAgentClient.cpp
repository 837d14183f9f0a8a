/*
 * Plays the agent's end of the service's pipe, driven by a script. Connect opens the connection
 * and makes the first request, and after that RunLine sends calls or waits for them. Receive runs
 * while the script's thread may be blocked: it prints each incoming call, records it in seen_ and
 * queues it in pending_, from which WaitFor takes it. lock_ guards these lists, ended_ and the
 * output, and arrived_ wakes a waiter after each change. Connect has to succeed before RunLine is
 * used, because SendCall relies on protocol_ being set.
 */
#include "tools/FakeAgent/FakeAgentClient.h"

#include "Basis/Communication/PipeProtocol.h"
#include "Basis/Communication/RemoteInvoker.h"
#include "Basis/Communication/SerializationException.h"
#include "Basis/Network/BaseStationStatus.h"
#include "Basis/Network/DeviceInfo.h"
#include "Basis/Network/Message.h"
#include "Basis/Network/Messages/UssdMessages.h"
#include "Basis/Network/NetworkProfile.h"
#include "Basis/Network/NetworkStatistics.h"
#include "Basis/System/DateTime.h"

#include <QElapsedTimer>
#include <QHash>
#include <QMap>
#include <QThread>

namespace Zorv {
namespace Testing {

using Communication::ProtocolMessage;
using Communication::RemoteInvoker;
using System::CriticalSectionLock;

namespace {

// Argument letters of the calls whose arguments are printed: b bool, i 32-bit
// integer, s text, L text list, M text map, K map of network codes to names,
// D time (seconds since 1970), N a link's address, network and PIN tries,
// I a device's model and identities, G a message's number and text, V
// messages' numbers and texts, P profiles' names and credentials. Other calls
// show their byte count.
QHash<QString, QString> const& Signatures()
{
    // The letters are read one after another from the message, so their order and types have to
    // match what the service writes. "ssb" reads two texts and a flag and prints
    // InstallUpdate("a", "b", true). Arguments after the last letter are not shown.
    static QHash<QString, QString> const signatures{
        {"SetDeviceName", "s"},          {"SetDeviceCapabilities", "bbbbbb"},
        {"SetSettings", "bbbb"},         {"SetInstallationIds", "ss"},
        {"SetPhoneNumber", "s"},         {"SetState", "i"},
        {"SetBalance", "sD"},
        {"SetWifiState", "i"},           {"SetFixedState", "i"},
        {"NotifyNetworkProfileActivated", "s"}, {"ProcessNetworkMessageRemoved", "s"},
        {"SetSupportedDevicePaths", "L"}, {"InstallUpdate", "ssb"},
        {"ProcessContext", "Ms"},        {"NotifyContentUpdated", "sL"},
        {"SetBatteryStatus", "bi"},      {"ProcessNetworkSelectionCompleted", "b"},
        {"ProcessUpdateResult", "i"},    {"SetDownloadUpdateProgress", "i"},
        {"SetFirmwareUpdateProgress", "i"}, {"StartExternalFirmwareUpdate", "ss"},
        {"ProcessPreferredWifiNetworkFound", "ssss"},
        {"SetConnectedTime", "D"},       {"SetTimeToStartConnecting", "D"},
        {"SetNetworkStatisticsMain", "N"}, {"SetNetworkStatisticsWifi", "N"},
        {"SetNetworkStatisticsFixed", "N"}, {"SetWifiConnectedTime", "D"},
        {"SetFixedConnectedTime", "D"},  {"ProcessNetworkListRetrievalCompleted", "bK"},
        {"SetDeviceInfoMain", "I"},      {"UpdateNetworkMessages", "V"},
        {"ProcessNetworkMessageAdded", "G"}, {"ProcessNetworkMessageUpdated", "G"},
        {"NotifyNetworkProfileListUpdated", "P"}};
    return signatures;
}

// Escapes nothing, unlike JSON: a quotation mark within the text is printed as it is.
QString Quoted(QString const& text)
{
    return '"' + text + '"';
}

QString DescribeMessage(QSharedPointer<Network::Message> const& message)
{
    return message ? Quoted(message->GetAddress()) + ' ' + Quoted(message->GetContent()) : QString("null");
}

} // namespace

// Each case takes exactly one argument from the message and leaves it at the start of the next.
// When the data runs out, the resulting SerializationException is handled in Describe.
QString FakeAgentClient::ReadArgument(QChar letter, ProtocolMessage& message)
{
    switch (letter.unicode())
    {
    case 'b':
    {
        bool value = false;
        message >> value;
        return value ? "true" : "false";
    }
    case 'i':
    {
        int value = 0;
        message >> value;
        return QString::number(value);
    }
    case 's':
    {
        QString value;
        message >> value;
        return Quoted(value);
    }
    case 'D':
    {
        System::DateTime value;
        message >> value;
        return QString::number(value.GetSeconds());
    }
    case 'N':
    {
        Network::NetworkStatistics value;
        // The whole structure is read although only a part is printed; otherwise the next argument
        // would be read from the wrong place.
        Network::NetworkStatistics::Deserialize(message, value);
        QString text = "ip=" + Quoted(value.ipAddress) + " network=" + Quoted(value.networkName) +
                       " pinTries=" + QString::number(value.pinTriesRemained);
        // Today's totals, once the link has counted traffic.
        if (value.totalBytesReceivedToday != 0 || value.totalBytesSentToday != 0)
            text += QString(" today=%1,%2").arg(value.totalBytesReceivedToday).arg(value.totalBytesSentToday);
        // The base station's load, once a network-status server reported other than the defaults.
        Network::BaseStationStatus const defaults;
        // The load appears as soon as one of the three figures differs from a default-constructed
        // BaseStationStatus.
        if (!value.hasNoServiceMeterData &&
            (value.serviceMeterCinrMinDl != defaults.cinrMinDl || value.serviceMeterCinrMaxDl != defaults.cinrMaxDl ||
             value.serviceMeterUtilRateDl != defaults.utilRateDl))
        {
            text += QString(" load=%1,%2,%3")
                        .arg(value.serviceMeterCinrMinDl)
                        .arg(value.serviceMeterCinrMaxDl)
                        .arg(value.serviceMeterUtilRateDl);
        }
        return text;
    }
    case 'I':
    {
        Network::DeviceInfo value;
        Network::DeviceInfo::Deserialize(message, value);
        return "model=" + Quoted(value.modelName) + " imei=" + Quoted(value.imei) + " iccid=" + Quoted(value.iccid) +
               " imsi=" + Quoted(value.imsi);
    }
    case 'G':
    {
        QSharedPointer<Network::Message> value;
        message >> value;
        return DescribeMessage(value);
    }
    case 'V':
    {
        QVector<QSharedPointer<Network::Message>> value;
        message >> value;
        QStringList texts;
        for (QSharedPointer<Network::Message> const& item : value)
            texts << DescribeMessage(item);
        return '[' + texts.join(", ") + ']';
    }
    case 'P':
    {
        QList<Network::NetworkProfile> value;
        message >> value;
        QStringList profiles;
        for (Network::NetworkProfile const& item : value)
            profiles << Quoted(item.name) + " user=" + Quoted(item.userName) + " password=" + Quoted(item.password);
        return '[' + profiles.join(", ") + ']';
    }
    case 'L':
    {
        QStringList value;
        message >> value;
        QStringList quoted;
        for (QString const& item : value)
            quoted << Quoted(item);
        return '[' + quoted.join(", ") + ']';
    }
    case 'K':
    {
        // QMap iterates by ascending key, so the printed text does not depend on the order in
        // which the entries were sent.
        QMap<unsigned int, QString> value;
        message >> value;
        QStringList pairs;
        for (auto entry = value.cbegin(); entry != value.cend(); ++entry)
            pairs << QString::number(entry.key()) + '=' + Quoted(entry.value());
        return '{' + pairs.join(", ") + '}';
    }
    // Serves M, the one letter in the table without a case of its own. A new letter needs its own
    // case, or its argument would be read as a text map.
    default:
    {
        QMap<QString, QString> value;
        message >> value;
        QStringList pairs;
        for (auto entry = value.cbegin(); entry != value.cend(); ++entry)
            pairs << entry.key() + '=' + Quoted(entry.value());
        return '{' + pairs.join(", ") + '}';
    }
    }
}

namespace {

// Appends one script argument ("b:true") to the message; false when malformed.
bool WriteArgument(QString const& word, ProtocolMessage& message)
{
    // Only the first colon separates the type from the value, so s:a:b carries the text a:b.
    QString const value = word.mid(2);
    // The length test comes first and guards word[1]. A malformed word switches on 0 and ends in
    // the default case.
    bool ok = word.size() >= 2 && word[1] == ':';
    switch (ok ? word[0].unicode() : 0)
    {
    case 'b':
        ok = value == "true" || value == "false";
        message << (value == "true");
        break;
    case 'i':
        // toInt yields 0 on failure and that 0 is still written, but SendCall then drops the whole
        // message because ok is false.
        message << value.toInt(&ok);
        break;
    case 'u':
        message << value.toUInt(&ok);
        break;
    case 's':
        message << value;
        break;
    case 'U':
    {
        // U:*100# becomes a USSD request object with *100# as its content, where s would write a
        // bare text.
        QSharedPointer<Network::Message> request(new Network::Messages::OutgoingUssdMessage);
        request->SetContent(value);
        message << request;
        break;
    }
    default:
        ok = false;
    }
    return ok;
}

} // namespace

FakeAgentClient::FakeAgentClient(Options const& options, QTextStream& out) : options_(options), out_(out) {}

// The protocol calls back into this object, so it is ended and released here, before the members
// its handlers use are destroyed.
FakeAgentClient::~FakeAgentClient()
{
    if (protocol_)
        protocol_->Disconnect();
    protocol_.reset();
}

QString FakeAgentClient::Describe(QString const& name, ProtocolMessage& arguments)
{
    QString const signature = Signatures().value(name);
    if (signature.isEmpty())
        return name + " (" + QString::number(arguments.GetBufferLen()) + " bytes)";
    QStringList values;
    // Values read before the data ran out are kept, so a truncated call prints as
    // SetBatteryStatus(true, <short arguments>).
    try
    {
        for (QChar letter : signature)
            values << ReadArgument(letter, arguments);
    }
    catch (Communication::SerializationException const&)
    {
        values << "<short arguments>";
    }
    return name + '(' + values.join(", ") + ')';
}

bool FakeAgentClient::Connect()
{
    QElapsedTimer clock;
    clock.start();
    // Takes over a socket that is already connected. Setting the option to -1 keeps a second
    // Connect from wrapping the same descriptor again, and with protocol_ set the loop below is
    // skipped.
    if (options_.connectedSocket >= 0)
    {
        auto* const taken = new Communication::PipeProtocol(options_.connectedSocket);
        taken->SetFrameLimits(Communication::FrameLimits::PeerEnd());
        protocol_.reset(taken);
        options_.connectedSocket = -1;
    }
    // Retries every 50 ms, as the service may not be listening yet. The limit is checked after a
    // failed attempt, so at least one attempt is made.
    while (!protocol_ &&
           !(protocol_ = Communication::PipeProtocol::Connect(options_.pipeName, Communication::FrameLimits::PeerEnd())))
    {
        if (clock.elapsed() > options_.timeLimitMilliseconds)
            return Fail("no connection to " + options_.pipeName);
        QThread::msleep(50);
    }
    // The handler and the delegate are attached before Start, so neither an early call nor an
    // early end is missed.
    protocol_->MessageReceived.Add(Communication::Protocol::MessageHandler(this, &FakeAgentClient::Receive));
    protocol_->SetDisposedDelegate([this] {
        {
            // The lock is released before the event is set, so the woken thread can take it and
            // read ended_.
            CriticalSectionLock guard(lock_);
            ended_ = true;
        }
        arrived_.Set();
    });
    protocol_->Start();
    // Returns true only when the service's answer to this first request has arrived within the
    // time limit.
    return SendCall(RemoteInvoker::Request,
                    {"InitializeConnection", "s:" + options_.buildTag, "u:" + QString::number(options_.sessionId),
                     "s:", QString("b:") + (options_.hasConsole ? "true" : "false")});
}

bool FakeAgentClient::RunLine(QString const& line)
{
    QString const trimmed = line.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith('#'))
        return true;
    // Arguments are separated by spaces alone, so a text argument cannot contain one.
    QStringList words = trimmed.split(' ', Qt::SkipEmptyParts);
    QString const verb = words.takeFirst();
    if (verb == "send" && !words.isEmpty())
        return SendCall(RemoteInvoker::OneWayCall, words);
    if (verb == "request" && !words.isEmpty())
        return SendCall(RemoteInvoker::Request, words);
    // Takes a single word: a call's name or its printed form without spaces, such as SetState(2).
    if (verb == "expect" && words.size() == 1)
        return WaitFor(words[0], RemoteInvoker::OneWayCall);
    return Fail("cannot read the script line: " + trimmed);
}

QStringList FakeAgentClient::GetSeen()
{
    CriticalSectionLock guard(lock_);
    return seen_;
}

// arrived_ is also set by every received call, so waking up proves nothing and ended_ is tested
// again each time. There is no time limit here.
void FakeAgentClient::WaitForEnd()
{
    for (;;)
    {
        {
            CriticalSectionLock guard(lock_);
            if (ended_)
                return;
        }
        arrived_.WaitOne();
    }
}

// Writes channel, kind, id and name in the order in which Receive gets them back. Requests are
// numbered from 1 and one-way calls carry 0. The word list must not be empty; its first word is
// the name.
bool FakeAgentClient::SendCall(int kind, QStringList words)
{
    static int lastId = 0;
    QString const name = words.takeFirst();
    QSharedPointer<ProtocolMessage> message(new ProtocolMessage);
    *message << RemoteInvoker::ChannelName << kind << (kind == RemoteInvoker::Request ? ++lastId : 0) << name;
    for (QString const& word : words)
    {
        if (!WriteArgument(word, *message))
            return Fail("cannot read the argument " + word);
    }
    if (!protocol_->SendMessage(message))
        return Fail("the call " + name + " was not sent");
    // A one-way call is done once sent. A request also waits for its answer, which is matched by
    // name and not by id.
    return kind != RemoteInvoker::Request || WaitFor(name, RemoteInvoker::Response);
}

// A call that arrived before the wait began counts too. Each one is used up by one expectation, so
// expecting SetState twice needs two such calls; calls skipped in the search stay pending for
// later lines.
bool FakeAgentClient::WaitFor(QString const& name, int kind)
{
    QElapsedTimer clock;
    clock.start();
    for (;;)
    {
        {
            CriticalSectionLock guard(lock_);
            // The oldest unmet call of that name meets it; a name with its
            // arguments ("SetState(2)") asks for the call as printed.
            bool const printed = name.contains('(');
            for (int i = 0; i < pending_.size(); ++i)
            {
                if (pending_[i].kind == kind && (printed ? pending_[i].text : pending_[i].name) == name)
                {
                    pending_.removeAt(i);
                    return true;
                }
            }
            // Tested after the search, so a call that arrived just before the connection closed
            // still counts. Fail takes lock_ again while it is held here, so the lock has to
            // remain re-entrant.
            if (ended_)
                return Fail(name + ": the service closed the connection");
        }
        // The limit covers the whole wait: with 1000 ms allowed and 300 gone, at most 700 remain,
        // however many other calls wake the thread in between.
        int const left = options_.timeLimitMilliseconds - int(clock.elapsed());
        if (left <= 0 || !arrived_.WaitOne(left))
            return Fail(name + ": not received in time");
    }
}

void FakeAgentClient::Receive(QString const& channel, ProtocolMessage& message, bool& handled)
{
    // Messages of other channels are left unhandled and are not recorded.
    if (channel != RemoteInvoker::ChannelName)
        return;
    handled = true;
    Received received{};
    int id = 0;
    try
    {
        message >> received.kind >> id >> received.name;
    }
    catch (Communication::SerializationException const&)
    {
        // A message whose header cannot be read is dropped without a trace in the output, yet it
        // still counts as handled.
        return;
    }
    // An answer is shown by name only; its result is not decoded.
    received.text = received.kind == RemoteInvoker::Response ? "answer " + received.name
                                                              : Describe(received.name, message);
    {
        // Printing and queueing under one lock keeps the output, seen_ and pending_ in the same
        // order.
        CriticalSectionLock guard(lock_);
        out_ << received.text << '\n';
        out_.flush();
        seen_ << received.text;
        pending_.append(received);
    }
    arrived_.Set();
}

// The result is false in every case, so callers can report and return in one statement.
bool FakeAgentClient::Fail(QString const& what)
{
    CriticalSectionLock guard(lock_);
    out_ << "FAILED: " << what << '\n';
    // Shows at most the last five calls: with 8 seen the list starts at index 3, and with 3 seen
    // qMax stops it at 0.
    if (!seen_.isEmpty())
        out_ << "Last calls seen: " << seen_.mid(qMax(0, seen_.size() - 5)).join("; ") << '\n';
    out_.flush();
    return false;
}

} // namespace Testing
} // namespace Zorv

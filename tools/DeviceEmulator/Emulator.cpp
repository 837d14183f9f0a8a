/*
 * Plays the far end of the service's device-emulator pipe. A connection is wrapped in an
 * EmulatorLink, whose handlers run on the emulator's queue and hand each call to ReceiveText or
 * ReceiveRefresh; these print it, release the steps that waited for it and answer through
 * SendCall. Steps reach Run from the constructor, from Schedule or from a matching call. Set steps
 * write configuration_, which every refresh replays, so a value outlives the connection it was
 * first sent on. A connection has to be wired up completely before its protocol is started.
 */
#include "tools/DeviceEmulator/Emulator.h"

#include "Basis/Communication/PipeProtocol.h"
#include "Basis/Communication/RemoteInvoker.h"
#include "Basis/Communication/SystemPeer.h"
#include "Basis/System/RuntimePaths.h"
#include "ModemLink/Network/Private/Facilities/DeviceEmulatorCalls.h"
#include "tools/ToolSupport/StepLines.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTimer>
#include <cstdio>
#include <unistd.h>
#include <utility>

namespace Zorv {
namespace Tools {

using Communication::Protocol;
using Communication::ProtocolMessage;
using Communication::RemoteInvoker;
using Network::Private::Facilities::DeviceEmulatorCalls;

namespace {

// The flush lets a program reading the output through a pipe see each line at once, where stdout
// would otherwise be held back in a buffer.
void Print(QString const& line)
{
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

QString Quoted(QString const& text)
{
    // The text goes through a one-element array and loses its brackets again: Ready becomes
    // ["Ready"] and then "Ready". JSON escaping turns a line break inside the text into \n, so a
    // call stays on one output line.
    QByteArray const array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

// The calls of the service that carry one text, in a fixed order for their handlers.
QStringList const& TextCalls()
{
    static QStringList const calls = [] {
        QStringList names = DeviceEmulatorCalls::GetOutgoingCallNames();
        // This call carries a flag instead of a text and has its own handler, Refresh.
        names.removeAll(DeviceEmulatorCalls::RefreshConfiguration);
        return names;
    }();
    return calls;
}

// Has to equal the size of TextCalls(), because the handlers are generated at compile time from
// this number. A smaller value would leave calls without a handler, a larger one would index past
// the list.
constexpr std::size_t TextCallCount = 11;

} // namespace

// One connection of the service, with the handlers of its calls; they run on
// the emulator's thread in arrival order.
class EmulatorLink : public RemoteInvoker
{
public:
    EmulatorLink(Emulator* emulator, System::SynchronizeInvoke* queue) : emulator_(emulator), queue_(queue) {}

    void InitCallbacks() override
    {
        Q_ASSERT(TextCalls().size() == static_cast<int>(TextCallCount));
        RegisterCallback<&EmulatorLink::Refresh>(DeviceEmulatorCalls::RefreshConfiguration, this, queue_);
        RegisterTextCalls(std::make_index_sequence<TextCallCount>());
    }

private:
    template <std::size_t... I>
    void RegisterTextCalls(std::index_sequence<I...>)
    {
        (RegisterCallback<&EmulatorLink::Text<I>>(TextCalls()[I], this, queue_), ...);
    }

    // A handler receives only the value, so the template index tells it which call it serves:
    // Text<3> was registered for TextCalls()[3] and reports that name.
    template <std::size_t I>
    void Text(QString value)
    {
        emulator_->ReceiveText(this, TextCalls()[I], value);
    }

    void Refresh(bool full) { emulator_->ReceiveRefresh(this, full); }

public:
    // Kept here too, so the connection can be ended before its handlers go.
    QSharedPointer<Protocol> protocol;

private:
    Emulator* emulator_;
    System::SynchronizeInvoke* queue_;
};

// Runs before Listen, so the starting values are in place when the first service connects.
// current_ is still null here, which makes Run store a value without sending it.
Emulator::Emulator(QList<ScenarioStep> const& scenario)
    : handshakeSeen_(false), current_(nullptr)
{
    for (ScenarioStep const& step : scenario)
    {
        // Only a Set without a wait runs here. The same Set with "after": 500 goes to startSteps_
        // and its time starts at the handshake, while a "when" step is armed from the beginning.
        if (step.action == ScenarioStep::Action::Set && step.trigger == ScenarioStep::Trigger::Now)
            Run(step);
        else if (step.trigger == ScenarioStep::Trigger::When)
            waitingSteps_ << step;
        else
            startSteps_ << step;
    }
}

Emulator::~Emulator()
{
    // Its file goes with it, unless another emulator has bound the path since.
    if (!pipeName_.isEmpty())
        Communication::PipeProtocol::StopListening(pipeName_, Communication::PipeProtocol::SocketFile::Removed);
    // More than the current link can be listed: a replaced one stays in links_ until its EndLink
    // has run.
    for (QSharedPointer<EmulatorLink> const& link : qAsConst(links_))
    {
        link->protocol->Disconnect();
        link->SetProtocol({});
        // The last reference: waits until the receive thread has delivered its last call.
        link->protocol.reset();
    }
}

// Success is judged by the socket file being there afterwards. pipeName_ is set only then, so the
// destructor stops listening only on a pipe that this emulator opened.
bool Emulator::Listen(QString const& pipeName)
{
    QString const path = System::RuntimePaths::GetPipePath(pipeName);
    Communication::ListenerRules rules;
    rules.frames = Communication::FrameLimits::DeviceEmulatorEnd();
    Communication::PipeProtocol::StartListening(
        pipeName,
        [this](QSharedPointer<Protocol> protocol) {
            queue_.InvokeNowOrAsync(System::Delegate<void(QSharedPointer<Protocol>)>(this, &Emulator::Accept),
                                    protocol);
        },
        rules);
    if (!QFileInfo(path).exists())
        return false;
    pipeName_ = pipeName;
    Print("# listening " + path);
    return true;
}

void Emulator::Accept(QSharedPointer<Protocol> protocol)
{
    Communication::PeerCredentials const peer = protocol->GetPeerCredentials();
    // Whoever holds the link plays the service's modem and reads what it sends.
    if (!Communication::IsRootOrOwnUser(peer))
    {
        Print("# refused " + peer.Describe() + " pid " + QString::number(peer.pid));
        protocol->Disconnect();
        return;
    }
    QSharedPointer<EmulatorLink> const link(new EmulatorLink(this, &queue_));
    // The delegate gets a plain pointer because the link owns the protocol; a shared pointer
    // stored inside the protocol would make the two keep each other alive.
    EmulatorLink* const raw = link.data();
    // Queued behind the link's last call, so every handler has run before it goes.
    protocol->SetDisposedDelegate([this, raw] {
        queue_.InvokeNowOrAsync(System::Delegate<void(EmulatorLink*)>(this, &Emulator::EndLink), raw);
    });
    link->protocol = protocol;
    link->SetProtocol(protocol);
    // The newest connection wins. The earlier link stays in links_ until its own EndLink, which
    // then finds current_ pointing elsewhere and leaves it alone.
    if (current_ != nullptr)
        current_->GetProtocol()->Disconnect();
    links_ << link;
    current_ = raw;
    Print("# connected uid " + QString::number(peer.uid) + " pid " + QString::number(peer.pid));
    // Comes last, so the link is listed, current and has its delegate before a first call can
    // arrive.
    protocol->Start();
}

void Emulator::EndLink(EmulatorLink* link)
{
    if (current_ == link)
        current_ = nullptr;
    Print("# disconnected");
    for (int i = 0; i < links_.size(); ++i)
    {
        if (links_[i].data() == link)
        {
            // The local reference keeps the link alive after it has left the list, until it has
            // let go of its protocol.
            QSharedPointer<EmulatorLink> const ended = links_.takeAt(i);
            ended->SetProtocol({});
            ended->protocol.reset();
            break;
        }
    }
}

void Emulator::ReceiveText(EmulatorLink* link, QString const& call, QString const& value)
{
    // The service's PIN is a secret even here.
    bool const secret = call == DeviceEmulatorCalls::SetPin && !value.isEmpty();
    Print(call + " " + Quoted(secret ? QStringLiteral("***") : value));
    // handshakeSeen_ is never cleared, so the start steps run once in the emulator's life and not
    // again when the service reconnects.
    if (call == DeviceEmulatorCalls::InitializeConnection && link == current_ && !handshakeSeen_)
    {
        handshakeSeen_ = true;
        for (ScenarioStep const& step : std::exchange(startSteps_, {}))
            Schedule(step);
    }
    if (call == DeviceEmulatorCalls::MessagesLog)
        AnswerUssd(value);
    // Each match leaves the list before any runs, so a step fires once. After takeAt the next step
    // slides into position i, hence no increment: for steps waiting on A, A, B, a call A takes
    // position 0 twice and leaves B.
    QList<ScenarioStep> due;
    for (int i = 0; i < waitingSteps_.size();)
    {
        ScenarioStep const& step = waitingSteps_[i];
        if (step.whenCall == call && (!step.whenHasValue || step.whenValue == value))
            due << waitingSteps_.takeAt(i);
        else
            ++i;
    }
    for (ScenarioStep const& step : due)
        Run(step);
}

// Answers the link that asked, in the order of configuration_. The flag is only printed; the same
// values go out either way.
void Emulator::ReceiveRefresh(EmulatorLink* link, bool full)
{
    Print(DeviceEmulatorCalls::RefreshConfiguration + (full ? " true" : " false"));
    for (QPair<QString, QByteArray> const& value : qAsConst(configuration_))
        SendCall(link, value.first, value.second);
}

// The timer has this object as its context, so a step still pending when the emulator is destroyed
// never runs. The lambda holds its own copy of the step.
void Emulator::Schedule(ScenarioStep const& step)
{
    if (step.trigger == ScenarioStep::Trigger::When)
        waitingSteps_ << step;
    else if (step.trigger == ScenarioStep::Trigger::After)
        QTimer::singleShot(step.afterMilliseconds, this, [this, step] { Run(step); });
    else
        Run(step);
}

void Emulator::Run(ScenarioStep const& step)
{
    switch (step.action)
    {
    case ScenarioStep::Action::Set:
    {
        QString const call = step.GetCallName();
        auto stored = std::find_if(configuration_.begin(), configuration_.end(),
                                   [&call](QPair<QString, QByteArray> const& value) { return value.first == call; });
        // A repeated Set replaces the value in place: after A, B and A again, a refresh sends the
        // new A first and then B.
        if (stored == configuration_.end())
            configuration_.append(qMakePair(call, step.bytes));
        else
            stored->second = step.bytes;
        SendCall(current_, call, step.bytes);
        break;
    }
    // Unlike a Set, a Send or Frame is lost when no service is connected.
    case ScenarioStep::Action::Send:
        SendCall(current_, step.name, step.bytes);
        break;
    case ScenarioStep::Action::Frame:
        if (current_ != nullptr)
        {
            QSharedPointer<ProtocolMessage> const frame(new ProtocolMessage);
            frame->AppendBuffer(step.bytes);
            current_->GetProtocol()->SendMessageAsync(frame);
        }
        break;
    case ScenarioStep::Action::Answer:
        ussdAnswers_.insert(step.name, step.bytes);
        break;
    case ScenarioStep::Action::Quit:
        Quit();
        break;
    }
}

namespace {

QByteArray EncodedText(QString const& text)
{
    ProtocolMessage message;
    message << text;
    return QByteArray(message.GetBuffer(), message.GetBufferLen());
}

} // namespace

// For "Sending USSD: content = *100#" the text after the prefix, *100#, is looked up, the present
// answer is put aside and the request's own is set. If the next log line is the refusal, the old
// answer is set again.
void Emulator::AnswerUssd(QString const& messagesLogLine)
{
    // The emulated modem's notices of a request; it answers once its sending
    // time is over, and refuses a request while another one's session is open.
    static QString const sending = QStringLiteral("Sending USSD: content = ");
    static QString const refused = QStringLiteral("Failed USSD sending");
    ScenarioStep set;
    set.action = ScenarioStep::Action::Set;
    set.name = ScenarioStep::UssdAnswerProperty;
    if (messagesLogLine == refused && !answerBeforeRequest_.isNull())
    {
        set.bytes = std::exchange(answerBeforeRequest_, QByteArray());
        Run(set);
        return;
    }
    // Any other log line settles the previous request, so a later refusal no longer restores
    // anything. This has to stay below the refusal branch, which needs the saved value.
    answerBeforeRequest_ = QByteArray();
    if (!messagesLogLine.startsWith(sending))
        return;
    auto const answer = ussdAnswers_.constFind(messagesLogLine.mid(sending.size()));
    if (answer == ussdAnswers_.constEnd())
        return;
    auto const stored = std::find_if(configuration_.cbegin(), configuration_.cend(), [&set](auto const& value) {
        return value.first == set.GetCallName();
    });
    answerBeforeRequest_ = stored != configuration_.cend() ? stored->second : EncodedText(QString());
    set.bytes = answer.value();
    Run(set);
}

// The arguments were encoded when the step was parsed and are appended unchanged behind the call's
// header. A null link is accepted, so callers need not check for a connection.
void Emulator::SendCall(EmulatorLink* link, QString const& call, QByteArray const& arguments)
{
    if (link == nullptr)
        return;
    QSharedPointer<ProtocolMessage> const message = RemoteInvoker::CreateMessage(RemoteInvoker::OneWayCall, 0, call);
    message->AppendBuffer(arguments);
    link->GetProtocol()->SendMessageAsync(message);
}

void Emulator::ReadStandardInput()
{
    // Lines go through Schedule directly, so unlike scenario steps they do not wait for the
    // handshake. Errors go to stderr and keep the call log on stdout readable by programs.
    new StandardInputLines(
        [this](QByteArray const& line, int number) {
            ScenarioStep step;
            QString error;
            if (ScenarioStep::Parse(line, step, error))
                Schedule(step);
            else
                std::fprintf(stderr, "DeviceEmulator: input line %d: %s\n", number, qPrintable(error));
        },
        this);
}

void Emulator::Quit()
{
    Print("# quit");
    // Only ends the event loop; main then returns and destroys the emulator, which removes the
    // pipe file.
    QCoreApplication::exit(0);
}

} // namespace Tools
} // namespace Zorv

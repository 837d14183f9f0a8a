// The controllers of HTTP-managed modems against a loopback server whose
// answers are the input: the HiLink login, poll, commands, SMS and network
// list, and the maker's status and command pages. Whatever the modem answers,
// nothing escapes or crashes, a usable poll names a state, and the counts
// stay within what the controllers ask for.
#include "Basis/Network/Messages/OutgoingSmsMessages.h"
#include "Basis/System/PlainTextProperties.h"
#include "ModemLink/Network/Private/HttpBased/Facilities/HilinkSms.h"
#include "ModemLink/Network/Private/HttpBased/Facilities/HuaweiHilinkCommandController.h"
#include "ModemLink/Network/Private/HttpBased/Facilities/ZorvHttpCommandController.h"
#include "tests/fuzz/LoopbackAnswerServer.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

using namespace Zorv;
using namespace Zorv::Network::Private::Facilities;
using System::HttpTimeouts;
using System::PlainTextProperties;

namespace {

// The client cuts an answer off above 1 MiB: larger inputs add nothing.
size_t const MaxInputBytes = 1u << 20;
// The SMS list asks for pages of 20 messages and reads at most 50 pages.
int const MaxReadMessages = 50 * 20;

void Check(bool promise)
{
    if (!promise)
        std::abort();
}

QSharedPointer<Network::Messages::OutgoingSmsMessage> Outgoing()
{
    QSharedPointer<Network::Messages::OutgoingSmsMessage> message(new Network::Messages::OutgoingSmsMessage());
    message->SetAddress("+4915112345678");
    message->SetContent("Fuzz");
    message->SetTimeStamp(System::DateTime(true, 2026, 3, 4, 5, 6, 7));
    return message;
}

using Operation = std::function<void(HttpBasedCommandController&, HttpTimeouts const&)>;

std::vector<Operation> const& Operations()
{
    static std::vector<Operation> const operations{
        [](HttpBasedCommandController& c, HttpTimeouts const& t) {
            PlainTextProperties properties;
            bool const usable = c.TryFetchPolledProperties(properties, t, true);
            bool const hilink = dynamic_cast<HuaweiHilinkCommandController*>(&c) != nullptr;
            if (usable && hilink)
                Check(!properties.GetString("State", QString()).isEmpty());
            // The maker's API has no SMS: the device must never go fetching any.
            if (usable && !hilink)
                Check(properties.GetString("NewSmsAvailable", QString()) == "0");
            // What the device keeps of it.
            HttpBasedCommandController::KeepKnownProperties(properties);
            c.TraceLastContent();
        },
        [](HttpBasedCommandController& c, HttpTimeouts const& t) {
            QList<QSharedPointer<Network::Messages::IncomingSimpleSmsMessage>> messages;
            c.TryReadSmses(t, messages);
            Check(messages.size() <= MaxReadMessages);
        },
        [](HttpBasedCommandController& c, HttpTimeouts const& t) {
            QList<NetworkInfo> networks;
            c.TryRetrieveNetworkList(t, networks);
            for (NetworkInfo const& network : networks)
                Check(!network.name.isEmpty());
        },
        [](HttpBasedCommandController& c, HttpTimeouts const& t) { c.TrySendSms(t, Outgoing()); },
        [](HttpBasedCommandController& c, HttpTimeouts const& t) { c.TryStartConnecting(t); },
        [](HttpBasedCommandController& c, HttpTimeouts const& t) { c.TryStartDisconnecting(t); },
        [](HttpBasedCommandController& c, HttpTimeouts const& t) { c.TryEnterPassword(t, "1234"); },
        [](HttpBasedCommandController& c, HttpTimeouts const& t) { c.TryResetPassword(t, "12345678", "1234"); },
        [](HttpBasedCommandController& c, HttpTimeouts const& t) { c.TryChangePassword(t, "1234", "4321"); },
        [](HttpBasedCommandController& c, HttpTimeouts const& t) { c.TryEnablePassword(t, "1234"); },
        [](HttpBasedCommandController& c, HttpTimeouts const& t) { c.TryDisablePassword(t, "1234"); },
        [](HttpBasedCommandController& c, HttpTimeouts const& t) { c.TryEnterCardUnlockCode(t, "12345678"); },
        [](HttpBasedCommandController& c, HttpTimeouts const& t) {
            c.TrySetConnectionModePreference(t, Network::DEVICE_CONNECTION_MODE_PREFERENCE_LtePreferred);
        },
        [](HttpBasedCommandController& c, HttpTimeouts const& t) { c.TrySelectNetwork(t, 26201, 7); },
        [](HttpBasedCommandController& c, HttpTimeouts const& t) { c.TrySetAutoNetworkSelection(t); },
        // The host name resolves to the server: the controller checks the new
        // address (the maker's only behind one of its USB modems) before it moves.
        [](HttpBasedCommandController& c, HttpTimeouts const& t) {
            c.SetHostResolver([](QString const&) { return Testing::LoopbackAnswerServer::Get().Authority(); });
            c.SetHostAddress("0.0.0.0");
            c.PerformHostResolution(t);
            Check(c.GetHostAddress() == "0.0.0.0");
        },
        [](HttpBasedCommandController& c, HttpTimeouts const& t) {
            c.TryStartFirmwareUpdate(t);
            c.TryTurnOn(t);
            c.TryTurnOff(t);
            c.TryEnableRelaxation(t);
            c.TryDisableRelaxation(t);
        },
    };
    return operations;
}

} // namespace

// The first byte chooses the controller (bit 0) and the operation; the rest
// is the answers, one per request in turn.
extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    if (size < 1 || size > MaxInputBytes)
        return 0;
    // The status of a sent message is read at once, not after a second.
    static bool const quick = (HilinkSmsTimeBase::Default = HilinkSmsTimeBase{0}, true);
    (void)quick;
    // The server always answers at once: these only end a run whose server died.
    HttpTimeouts const timeouts(5000, 5000, 5000, 5000);
    Testing::LoopbackAnswerServer& server = Testing::LoopbackAnswerServer::Get();
    server.SetAnswersFrom(QByteArray(reinterpret_cast<char const*>(data) + 1, static_cast<int>(size - 1)));
    std::unique_ptr<HttpBasedCommandController> controller;
    if (data[0] & 1)
        controller.reset(new ZorvHttpCommandController({}));
    else
        controller.reset(new HuaweiHilinkCommandController({}));
    controller->SetHostAddress(server.Authority());
    // No name service: the address stays the loopback server's.
    controller->SetHostResolver([](QString const&) { return QString(); });
    Operations()[(data[0] >> 1) % Operations().size()](*controller, timeouts);
    return 0;
}

// Answers of a modem's web interface as a modem might send them: the XML
// property reader, the SMS and operator list readers and the status-page
// reader take any text without a fault and keep their promises.
#include "Basis/System/PlainTextProperties.h"
#include "ModemLink/Network/Private/HttpBased/Facilities/HilinkNetworkList.h"
#include "ModemLink/Network/Private/HttpBased/Facilities/HilinkRequests.h"
#include "ModemLink/Network/Private/HttpBased/Facilities/HilinkSms.h"
#include "ModemLink/Network/Private/HttpBased/Facilities/ZorvHttpCommandController.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace Zorv::Network::Private::Facilities;
using Zorv::System::PlainTextProperties;

namespace {

// The client cuts an answer off above 1 MiB: nothing larger reaches a reader.
constexpr size_t kMaximumAnswerBytes = 1024 * 1024;

void Check(bool promise)
{
    if (!promise)
        std::abort();
}

} // namespace

// The first byte chooses the reader; the rest is the answer.
extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    if (size < 1 || size > kMaximumAnswerBytes + 1)
        return 0;
    QString const answer = QString::fromUtf8(reinterpret_cast<char const*>(data) + 1, static_cast<int>(size - 1));
    switch (data[0] % 4)
    {
    case 0:
    {
        PlainTextProperties properties;
        HilinkRequests::Xml2PlainTextProperties(answer, properties);
        break;
    }
    case 1:
    {
        QList<HilinkSms::ListedMessage> unread;
        int count = 0;
        HilinkSms::ReadListPage(answer, Zorv::System::DateTime(1700000000), unread, count);
        // Every message ends at an end tag of its own.
        Check(unread.size() <= answer.count("Message"));
        break;
    }
    case 2:
    {
        QList<NetworkInfo> networks;
        HilinkNetworkList::ReadNetworks(answer, networks);
        Check(networks.size() <= answer.count("Network"));
        for (NetworkInfo const& network : networks)
            Check(!network.name.isEmpty());
        break;
    }
    default:
    {
        PlainTextProperties properties;
        ZorvHttpCommandController::ReadStatus(answer, properties);
        Check(properties.GetString("NewSmsAvailable", QString()) == "0");
        if (properties.GetString("InterfaceType", QString()) == "lte")
            Check(properties.GetString("SupportsLte", QString()) == "1");
        break;
    }
    }
    return 0;
}

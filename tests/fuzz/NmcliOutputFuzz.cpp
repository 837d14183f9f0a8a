// nmcli's terse output as the Wi-Fi device reads it: whatever a network's
// name holds, no control character survives, the signal stays a percentage
// and no network is listed twice.
#include "Basis/System/NmcliCommand.h"
#include "ModemLink/Network/Private/Airport/WifiToolOutput.h"

#include <QSet>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

using Zorv::Network::Private::WifiToolOutput;
using Zorv::System::NmcliCommand;

namespace {

// True when the text holds no control character and none of the listed separators or direction
// marks; an empty text passes, as the loop never runs.
bool IsClean(QString const& text)
{
    for (QChar const character : text)
    {
        ushort const code = character.unicode();
        // The category covers U+0000 to U+001F and U+007F to U+009F, so tab and newline fail too.
        // The line and paragraph separators and the bidirectional controls belong to other Unicode
        // categories, so they need their own tests.
        if (character.category() == QChar::Other_Control || code == 0x2028 || code == 0x2029 ||
            (code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069))
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    if (size > (1u << 16))
        return 0;
    QByteArray const output(reinterpret_cast<char const*>(data), static_cast<int>(size));
    QList<WifiToolOutput::AccessPoint> const listed = WifiToolOutput::ReadAccessPoints(output);
    for (WifiToolOutput::AccessPoint const& accessPoint : listed)
    {
        if (!IsClean(accessPoint.ssid) || !IsClean(accessPoint.bssid) || accessPoint.percent < 0 ||
            accessPoint.percent > 100)
            std::abort();
    }
    WifiToolOutput::Scan const scan = WifiToolOutput::Summarize(listed);
    // A repeated name makes the set smaller than the list: "a", "b", "a" gives 2 against 3. A null
    // QString equals an empty one, so unnamed networks fail as well. The best percentage may be
    // -1, which no single access point may have.
    if (QSet<QString>(scan.networks.begin(), scan.networks.end()).size() != scan.networks.size() ||
        scan.networks.contains(QString()) || scan.bestPercent < -1 || scan.bestPercent > 100)
        std::abort();
    WifiToolOutput::FindActive(listed);
    if (!IsClean(WifiToolOutput::FindWifiInterface(output)))
        std::abort();
    WifiToolOutput::ReadRadioEnabled(output);
    for (QString const& record : NmcliCommand::SplitRecords(output))
    {
        // Records must already be free of newlines before their fields are split; the split itself
        // only has to return.
        if (record.contains('\n'))
            std::abort();
        NmcliCommand::SplitTerseLine(record);
    }
    return 0;
}

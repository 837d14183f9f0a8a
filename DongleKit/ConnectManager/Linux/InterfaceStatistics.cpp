/*
 * Reads an interface's traffic counters from sysfs and turns them into totals and rates for a
 * connection. The kernel's counters only run on, so a reset stores their present values as a
 * baseline that later reads subtract. Totals for the connection also leave out the kit's own HTTP
 * traffic while that is being counted. The baseline and the previous sample are shared by all
 * callers and used under one lock, which is taken after the counters have been read.
 */
#include "DongleKit/ConnectManager/Linux/InterfaceStatistics.h"

#include "DongleKit/ConnectManager/Linux/DeviceDetection.h"
#include "DongleKit/HttpAdapter/HttpPost.h"

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <net/if.h>
#include <string>
#include <unistd.h>

namespace DongleKit {
namespace InterfaceStatistics {

namespace {

// A counter file holds one decimal number and a line end.
constexpr size_t kCounterFileBytes = 32;

// Guards both baseline and transferData.
std::mutex statisticsLock;
_IFTransfData baseline{};
TransferData transferData;

// Subtraction that stops at 0. When an interface is plugged in again its counters can start below
// the baseline, and a plain unsigned subtraction would wrap to a huge number: 100 less 300 gives
// 0.
uint64_t Less(uint64_t value, uint64_t subtracted)
{
    return value > subtracted ? value - subtracted : 0;
}

// True only when the file gave at least one digit; "1234" and a line end gives 1234. On a failed
// open value is left alone, on an empty or unreadable file it becomes 0. The buffer's extra zeroed
// byte ends the text for strtoull.
bool ReadCounter(std::string const& folder, char const* name, uint64_t& value)
{
    int const file = open((folder + name).c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) {
        return false;
    }
    char text[kCounterFileBytes + 1] = {};
    ssize_t const got = read(file, text, kCounterFileBytes);
    close(file);
    char* end = nullptr;
    value = got > 0 ? std::strtoull(text, &end, 10) : 0;
    return got > 0 && end != text;
}

// The name becomes part of a path, so whatever could lead to another folder is refused. The length
// test comes first: a name without a terminator within IFNAMSIZ bytes must not reach strchr.
bool IsInterfaceName(char const* name)
{
    size_t const length = strnlen(name, IFNAMSIZ);
    return length > 0 && length < IFNAMSIZ && !std::strchr(name, '/') && std::strcmp(name, ".") != 0 &&
           std::strcmp(name, "..") != 0;
}

} // namespace

// Works only on its arguments and leaves the sample in state for the next call. With 5000 bytes
// sent now, a baseline of 1000 and 500 sent by the kit, sent is 3500; if the previous sample was
// 1500 two seconds earlier, the rate is 1000 bytes a second.
ZtConnectionStatistic Compute(_IFTransfData const& now, _IFTransfData const& base, bool kitCounting,
                              uint64_t kitSent, uint64_t kitReceived, std::time_t at, TransferData& state)
{
    uint64_t sent = Less(now.sentBytes, base.sentBytes);
    uint64_t received = Less(now.receivedBytes, base.receivedBytes);
    if (kitCounting) {
        sent = Less(sent, kitSent);
        received = Less(received, kitReceived);
    }
    std::time_t const elapsed = at - state.previousTime;
    ZtConnectionStatistic statistic{sent, received, 0, 0};
    // Two calls within one second, or a clock set back, leave the rates at 0. The test also keeps
    // a negative time from being cast to unsigned.
    if (elapsed > 0) {
        statistic.sendRate = Less(sent, state.previousSent) / static_cast<uint64_t>(elapsed);
        statistic.receiveRate = Less(received, state.previousReceived) / static_cast<uint64_t>(elapsed);
    }
    state.previousSent = sent;
    state.previousReceived = received;
    state.previousTime = at;
    return statistic;
}

} // namespace InterfaceStatistics
} // namespace DongleKit

using namespace DongleKit;

// Returns 0 on success, 1 for a bad argument and 4 when either byte counter cannot be read. The
// values gather in a local copy, so the caller's counters stay unchanged on failure.
int getInterfaceStatics(char const* interfaceName, _IFTransfData* counters)
{
    if (!interfaceName || !counters || !InterfaceStatistics::IsInterfaceName(interfaceName)) {
        return 1;
    }
    std::string const folder = std::string("/sys/class/net/") + interfaceName + "/statistics/";
    _IFTransfData read{};
    bool const found = InterfaceStatistics::ReadCounter(folder, "rx_bytes", read.receivedBytes) &&
                       InterfaceStatistics::ReadCounter(folder, "tx_bytes", read.sentBytes);
    if (!found) {
        return 4;
    }
    // These results are ignored on purpose of the return code: a counter that cannot be opened
    // stays 0 and the call still succeeds.
    InterfaceStatistics::ReadCounter(folder, "rx_packets", read.receivedPackets);
    InterfaceStatistics::ReadCounter(folder, "rx_errors", read.receiveErrors);
    InterfaceStatistics::ReadCounter(folder, "tx_packets", read.sentPackets);
    InterfaceStatistics::ReadCounter(folder, "tx_errors", read.sendErrors);
    InterfaceStatistics::ReadCounter(folder, "collisions", read.collisions);
    InterfaceStatistics::ReadCounter(folder, "tx_dropped", read.sendQueueDrops);
    *counters = read;
    return 0;
}

int interfaceStatics(_IFTransfData* counters, char const* interfaceName)
{
    // Without a name the caller's counters are cleared before the error is returned; with both
    // pointers null the call below returns the same 1.
    if (counters && !interfaceName) {
        *counters = _IFTransfData{};
        return 1;
    }
    return getInterfaceStatics(interfaceName, counters);
}

// Without a readable interface the old baseline stays. The previous sample is not reset, so the
// next totals may lie below it, and Less then makes the rate 0.
void flushTransferDataToZero()
{
    std::string name;
    _IFTransfData counters{};
    if (getConnectInterfaceName(name) && getInterfaceStatics(name.c_str(), &counters) == 0) {
        std::lock_guard<std::mutex> lock(InterfaceStatistics::statisticsLock);
        InterfaceStatistics::baseline = counters;
    }
}

// Either output pointer may be null when the caller wants just one direction. The kit's own
// traffic stays in these totals.
int getTransferDataInput(uint64_t* received, uint64_t* sent, char const* interfaceName)
{
    _IFTransfData counters{};
    if (getInterfaceStatics(interfaceName, &counters) != 0) {
        return 1;
    }
    std::lock_guard<std::mutex> lock(InterfaceStatistics::statisticsLock);
    if (received) {
        *received = InterfaceStatistics::Less(counters.receivedBytes, InterfaceStatistics::baseline.receivedBytes);
    }
    if (sent) {
        *sent = InterfaceStatistics::Less(counters.sentBytes, InterfaceStatistics::baseline.sentBytes);
    }
    return 0;
}

int GetConnectionStatistic(ZtConnectionStatistic* statistic)
{
    std::string name;
    _IFTransfData counters{};
    if (!statistic || !getConnectInterfaceName(name) || getInterfaceStatics(name.c_str(), &counters) != 0) {
        return -1;
    }
    // Held through the whole computation, because Compute both reads and rewrites the shared
    // previous sample.
    std::lock_guard<std::mutex> lock(InterfaceStatistics::statisticsLock);
    *statistic = InterfaceStatistics::Compute(counters, InterfaceStatistics::baseline, CHttpManager::IsCounting(),
                                              CHttpManager::GetTxBytes(), CHttpManager::GetRxBytes(),
                                              std::time(nullptr), InterfaceStatistics::transferData);
    return 0;
}

bool IPToChar(uint32_t address, char* buffer)
{
    if (!buffer) {
        return false;
    }
    // The caller's buffer holds a dotted address: at most 15 characters and the terminator.
    std::snprintf(buffer, 16, "%u.%u.%u.%u", (address >> 24) & 0xFFu, (address >> 16) & 0xFFu,
                  (address >> 8) & 0xFFu, address & 0xFFu);
    return true;
}

bool CharToIP(char const* text, unsigned char* buffer)
{
    if (!text || !buffer) {
        return false;
    }
    int octets[4] = {0, 0, 0, 0};
    std::sscanf(text, "%d.%d.%d.%d", &octets[0], &octets[1], &octets[2], &octets[3]);
    uint32_t const address = (static_cast<uint32_t>(octets[0] & 0xFF) << 24) |
                             (static_cast<uint32_t>(octets[1] & 0xFF) << 16) |
                             (static_cast<uint32_t>(octets[2] & 0xFF) << 8) | static_cast<uint32_t>(octets[3] & 0xFF);
    std::memcpy(buffer, &address, sizeof address);
    return true;
}

#pragma once

#include <cstdint>
#include <ctime>

// The data session's byte counts taken on the host's side of the modem's
// interface, less the kit's own HTTP traffic, in 64-bit integers throughout.

// An interface's counters, in this order.
struct _IFTransfData
{
    uint64_t receivedPackets;
    uint64_t receiveErrors;
    uint64_t sentPackets;
    uint64_t sendErrors;
    uint64_t collisions;
    uint64_t sendQueueDrops;
    uint64_t receivedBytes;
    uint64_t sentBytes;
};

// What GetConnectionStatistic delivers.
struct ZtConnectionStatistic
{
    uint64_t sentBytes;
    uint64_t receivedBytes;
    uint64_t sendRate;    // bytes per second
    uint64_t receiveRate; // bytes per second
};

namespace DongleKit {
namespace InterfaceStatistics {

// The state kept between two statistics calls.
struct TransferData
{
    uint64_t previousSent = 0;
    uint64_t previousReceived = 0;
    std::time_t previousTime = 0;
};

// One statistics step: the counters now against the baseline, less the kit's
// own traffic when it is counted.
ZtConnectionStatistic Compute(_IFTransfData const& now, _IFTransfData const& baseline, bool kitCounting,
                              uint64_t kitSent, uint64_t kitReceived, std::time_t at, TransferData& state);

} // namespace InterfaceStatistics
} // namespace DongleKit

// 0 found, 1 a null or unusable argument, 4 no interface of that name.
int getInterfaceStatics(char const* interfaceName, _IFTransfData* counters);
// As getInterfaceStatics; a null name zeroes the counters.
int interfaceStatics(_IFTransfData* counters, char const* interfaceName);
// The connect interface's counters become the baseline.
void flushTransferDataToZero();
// 0 with the bytes since the baseline; 1 when the counters cannot be read.
int getTransferDataInput(uint64_t* received, uint64_t* sent, char const* interfaceName);
// 0 filled, -1 without a connect interface.
int GetConnectionStatistic(ZtConnectionStatistic* statistic);

// "%u.%u.%u.%u", the most significant byte first.
bool IPToChar(uint32_t address, char* buffer);
// The address as a number (first octet most significant); missing octets are 0.
bool CharToIP(char const* text, unsigned char* buffer);

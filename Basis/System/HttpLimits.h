#pragma once

#include "Basis/System/Delegate.h"
#include "Basis/System/HttpReadBudget.h"

namespace Zorv {
namespace System {

// What one exchange may take besides its time-outs. Text answers must be
// complete within the sum of the four time-outs, counted from the end of the
// request; a file download must keep to a lowest average rate instead, since
// its length is the server's to choose.
struct HttpLimits
{
    // Far above the largest text answer a server sends here (a modem's SMS
    // page, a report's acceptance, a status reply: some KiB), far below what
    // would strain the service's memory.
    static constexpr long long DefaultMaxTextBytes = 8LL * 1024 * 1024;
    // Above any update file or firmware image, below what fills a disk.
    static constexpr long long DefaultMaxFileBytes = 4LL * 1024 * 1024 * 1024;
    // A weak 2G link still moves several KiB a second; a server that drips
    // bytes to hold the download open moves far fewer.
    static constexpr long long DefaultMinimumFileRate = 1024;

    // Text: the answer's body; files: the whole file, resumed part included.
    // One byte more (or a larger declared length) ends the exchange with
    // HttpTooLargeException, nothing more being read.
    long long maxBytes = DefaultMaxTextBytes;
    // Files only: bytes per second over the attempt, checked once the stall
    // limit (the sending time-out) has passed since the answer began.
    long long minimumRate = DefaultMinimumFileRate;
    // Asked at every progress tick, in every phase (at least every 50 ms
    // while nothing moves): true ends the exchange with HttpCanceledException.
    Delegate<bool()> isCanceled;
    // Every byte the exchange's connections receive, as the kernel counts
    // them, counts against it, and passing it ends the exchange with
    // HttpBudgetException. Unset, the exchange has one of its own: twice
    // maxBytes and a MiB.
    HttpReadBudget* readBudget = nullptr;

    static HttpLimits Text(long long maxBytes)
    {
        HttpLimits limits;
        limits.maxBytes = maxBytes;
        return limits;
    }
    static HttpLimits File(long long maxBytes = DefaultMaxFileBytes)
    {
        HttpLimits limits;
        limits.maxBytes = maxBytes;
        return limits;
    }
};

} // namespace System
} // namespace Zorv

#include "DongleKit/Public/FunctionTrace.h"

#include "DongleKit/Public/KitLog.h"

#include <mutex>

namespace DongleKit {
namespace FunctionTrace {

namespace {

// The trace lock keeps each entry point's lines together with other threads' lines.
struct TraceLock
{
    TraceLock() { ZTFUNLOG_MUTEXLOCK(); }
    ~TraceLock() { ZTFUNLOG_MUTEXUNLOCK(); }
};

} // namespace

void Entry(char const* function)
{
    TraceLock lock;
    ZTLOG_Interface(KitLog::kKitFamily, KitLog::kTrace, "FUN:%s", function);
}

void Number(char const* function, char const* direction, char const* name, long long value)
{
    TraceLock lock;
    ZTLOG_PARA_N(KitLog::kKitFamily, function, direction, name, value);
}

void Text(char const* function, char const* direction, char const* name, char const* value)
{
    TraceLock lock;
    ZTLOG_PARA_S(KitLog::kKitFamily, function, direction, name, value);
}

void WideText(char const* function, char const* direction, char const* name, wchar_t const* value)
{
    TraceLock lock;
    ZTLOG_PARA_WS(KitLog::kKitFamily, function, direction, name, value);
}

ZtResult Return(ZtResult result, char const* function)
{
    return ZTFUNLOG_LOCKRETURNFUNC(result, KitLog::kKitFamily, function);
}

} // namespace FunctionTrace
} // namespace DongleKit

#include "DongleKit/ZtsPublic/NetworkEntries.h"

#include "DongleKit/Public/FunctionTrace.h"
#include "DongleKit/ZtsPublic/CheckedCall.h"
#include "DongleKit/ZtsPublic/StateLevel.h"

using namespace DongleKit::FunctionTrace;

namespace DongleKit {
namespace NetworkEntries {

ZtResult StartService(char const* function, std::function<ZtResult()> const& start)
{
    Entry(function);
    ZtResult const refusal = ZTS_IsNetworkInit() ? ZtResult{UNI_ERROR_INITIALIZED} : ZtResult{UNI_ERROR_SUCCESS};
    ZtResult const online = CheckDeviceOnline();
    return CheckedCall(function, online != UNI_ERROR_SUCCESS ? online : refusal, true, start);
}

ZtResult StopService(char const* function, std::function<void()> const& stop)
{
    Entry(function);
    ZtResult const refusal = ZTS_IsNetworkInit() ? ZtResult{UNI_ERROR_SUCCESS} : ZtResult{UNI_ERROR_NOT_INITIALIZED};
    return CheckedCall(function, refusal, true, [&] {
        stop();
        return UNI_ERROR_SUCCESS;
    });
}

ZtResult CheckScan()
{
    ZtResult const started = ZTS_CheckNetworkInit();
    return started != UNI_ERROR_SUCCESS ? started : CheckPinReady();
}

ZtResult SetRegistrationMode(char const* function, unsigned long mode, char const* pCode, unsigned long Status,
                             unsigned long dwAcT, std::function<ZtResult()> const& automatic,
                             std::function<ZtResult()> const& manual)
{
    Entry(function);
    Number(function, "InParam", "mode", static_cast<long long>(mode));
    Text(function, "InParam", "pCode", pCode);
    // The status a caller passes is only traced: the listing's own status may differ.
    Number(function, "InParam", "Status", static_cast<long long>(Status));
    Number(function, "InParam", "dwAcT", static_cast<long long>(dwAcT));
    return CheckedCall(function, ZTS_CheckNetworkInit(), true, mode == 0 ? automatic : manual);
}

} // namespace NetworkEntries
} // namespace DongleKit

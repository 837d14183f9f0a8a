#include "DongleKit/ZtsPublic/CheckedCall.h"

#include "DongleKit/ZtsPublic/StateLevel.h"

#include <algorithm>
#include <cstring>

namespace DongleKit {

ZtResult CheckDeviceOpened()
{
    return ZTS_IsDeviceOpened() ? UNI_ERROR_SUCCESS : UNI_ERROR_DEVICE_NOT_OPENED;
}

ZtResult CheckDeviceOnline()
{
    return ZTS_IsDeviceOnline() ? UNI_ERROR_SUCCESS : UNI_ERROR_DEVICE_NOT_ONLINE;
}

ZtResult CheckPinReady()
{
    return ZTS_IsPinReady() ? UNI_ERROR_SUCCESS : UNI_ERROR_SIM_NOT_READY;
}

void CopyText(std::string const& text, size_t size, char* buffer)
{
    std::memcpy(buffer, text.data(), std::min(text.size(), size));
}

} // namespace DongleKit

#include "Basis/Network/FirmwareUpdateResult.h"

#include "Basis/Network/EnumNames.h"

namespace Zorv {
namespace Network {

namespace {
char const* const resultNames[] = {"FIRMWARE_UPDATE_RESULT_Success", "FIRMWARE_UPDATE_RESULT_DownloadFail",
                             "FIRMWARE_UPDATE_RESULT_InstallFail", "FIRMWARE_UPDATE_RESULT_DeviceLostOnDownload",
                             "FIRMWARE_UPDATE_RESULT_DeviceLostOnInstall"};
}

QString FIRMWARE_UPDATE_RESULT_ToString(FIRMWARE_UPDATE_RESULT result)
{
    return Private::StrictName(resultNames, result);
}

} // namespace Network
} // namespace Zorv

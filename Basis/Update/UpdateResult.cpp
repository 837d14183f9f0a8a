/*
 * Turns update results and update types into their names, and tells which results concern
 * firmware. Each name comes out of a constant table handed to the shared StrictName helper
 * together with the value. Nothing here keeps state, so the calls need no order.
 */
#include "Basis/Update/UpdateResult.h"

#include "Basis/Network/EnumNames.h"

namespace Zorv {
namespace Update {

namespace {

// The strings carry no values of their own, so only their order ties a name to a result: a result
// added to the enum needs its name at the same place here.
char const* const resultNames[] = {"UPDATE_RESULT_CheckingUpdate",
                                   "UPDATE_RESULT_UpdateCheckFailed",
                                   "UPDATE_RESULT_UpdateActiveThisAgent",
                                   "UPDATE_RESULT_UpdateActiveAnotherAgent",
                                   "UPDATE_RESULT_NoSilentUpdate",
                                   "UPDATE_RESULT_UpdateAvailable",
                                   "UPDATE_RESULT_UpdateReadyToInstall",
                                   "UPDATE_RESULT_NoUpdate",
                                   "UPDATE_RESULT_DownloadError",
                                   "UPDATE_RESULT_UpdateDownloading",
                                   "UPDATE_RESULT_SetupFileError",
                                   "UPDATE_RESULT_FirmwareUpdateAvailable",
                                   "UPDATE_RESULT_FirmwareUpdateAvailableDeviceOff",
                                   "UPDATE_RESULT_FirmwareDownloading",
                                   "UPDATE_RESULT_FirmwareInstalling",
                                   "UPDATE_RESULT_FirmwareDownloadFail",
                                   "UPDATE_RESULT_FirmwareInstallFail",
                                   "UPDATE_RESULT_FirmwareDeviceLostOnDownload",
                                   "UPDATE_RESULT_FirmwareDeviceLostOnInstall",
                                   "UPDATE_RESULT_FirmwareUpdateSucceeded",
                                   "UPDATE_RESULT_Canceled",
                                   "UPDATE_RESULT_AccessDenied",
                                   "UPDATE_RESULT_FirmwareExternalInstalling",
                                   "UPDATE_RESULT_FirmwareUpdateAccessDenied",
                                   "UPDATE_RESULT_FirmwareExternalInstallFail"};

char const* const typeNames[] = {"UPDATE_TYPE_Unknown", "UPDATE_TYPE_Application", "UPDATE_TYPE_Firmware"};

} // namespace

QString UPDATE_RESULT_ToString(UPDATE_RESULT result)
{
    return Network::Private::StrictName(resultNames, result);
}

// Two ranges are tested because UPDATE_RESULT_Canceled and UPDATE_RESULT_AccessDenied, which any
// update can give, stand between them in the table. The test goes by enum order alone: a value
// inserted inside either range counts as firmware, and one added after
// UPDATE_RESULT_FirmwareExternalInstallFail does not.
bool IsFirmwareUpdateResult(UPDATE_RESULT result)
{
    return (result >= UPDATE_RESULT_FirmwareUpdateAvailable && result <= UPDATE_RESULT_FirmwareUpdateSucceeded) ||
           (result >= UPDATE_RESULT_FirmwareExternalInstalling && result <= UPDATE_RESULT_FirmwareExternalInstallFail);
}

QString UPDATE_TYPE_ToString(UPDATE_TYPE type)
{
    return Network::Private::StrictName(typeNames, type);
}

} // namespace Update
} // namespace Zorv

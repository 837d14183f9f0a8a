/*
 * Maps update results to messages through one constant table, which MessageOf searches from the
 * top. The view units reach it through TakeMessage, so a view's name and its texts for a result
 * are decided here and not in the views.
 */
#include "Plugins/Update/UpdateFrame/Update/GuiUnits/UpdateMessages.h"

#include "Plugins/Update/UpdateFrame/Localization/UpdateLocalizationManager.h"

namespace Zorv {
namespace Update {
namespace GuiUnits {

// The header's extern declaration gives this constant external linkage; without it, a const array
// at namespace scope would be local to this file.
char const ProductName[] = "Velanta Internet";

namespace {

using L = Localization::UpdateLocalizationManager;
using KeyFunction = QString (*)();

// These names must equal the ones the view units hand to TakeMessage, which compares them as
// strings. A view whose name differs would refuse all its results.
char const Informational[] = "InformationalView";
char const Question[] = "QuestionView";
char const Firmware[] = "FirmwareUpdatingView";

// One result with the view and the texts that belong to it.
struct Row
{
    UPDATE_RESULT result;
    char const* view;
    // A function and not a finished key, so the table holds plain pointers and a key string is
    // made only for the row that matches.
    KeyFunction text;
    // Has to agree with the text: true makes TakeMessage pass the product name as an argument,
    // false passes none.
    bool withProductName;
    // The additional text is set without an argument, so it cannot name the product through a
    // placeholder.
    KeyFunction additional;
};

// Each result has one row; with a duplicate, the first would win. The two device-lost results
// share their texts. UPDATE_RESULT_FirmwareUpdateAvailable asks a question, but its DeviceOff
// counterpart only informs.
Row const Rows[] = {
    {UPDATE_RESULT_CheckingUpdate, Informational, &L::GetUpdateWindow_CheckingForUpdatesTextKey, false,
     &L::GetUpdateWindow_CheckingForUpdatesAdditionalTextKey},
    {UPDATE_RESULT_UpdateCheckFailed, Informational, &L::GetUpdateWindow_ServerNotAvailableTextKey, false,
     &L::GetUpdateWindow_ServerNotAvailableAdditionalTextKey},
    {UPDATE_RESULT_UpdateActiveAnotherAgent, Informational, &L::GetUpdateWindow_InstallInProgressTextKey, false,
     &L::GetUpdateWindow_InstallInProgressAdditionalTextKey},
    {UPDATE_RESULT_NoSilentUpdate, Informational, &L::GetUpdateWindow_NoSilentUpdateTextKey, true,
     &L::GetUpdateWindow_NoSilentUpdateAdditionalTextKey},
    {UPDATE_RESULT_UpdateAvailable, Question, &L::GetUpdateWindow_UpdateAvailableTextKey, true,
     &L::GetUpdateWindow_UpdateAvailableAdditionalTextKey},
    {UPDATE_RESULT_UpdateReadyToInstall, Question, &L::GetUpdateWindow_UpdateReadyToInstallTextKey, true,
     &L::GetUpdateWindow_UpdateReadyToInstallAdditionalTextKey},
    {UPDATE_RESULT_NoUpdate, Informational, &L::GetUpdateWindow_NoUpdateTextKey, true,
     &L::GetUpdateWindow_NoUpdateAdditionalTextKey},
    {UPDATE_RESULT_DownloadError, Informational, &L::GetUpdateWindow_DownloadErrorTextKey, false,
     &L::GetUpdateWindow_DownloadErrorAdditionalTextKey},
    {UPDATE_RESULT_SetupFileError, Informational, &L::GetUpdateWindow_SetupCorruptedTextKey, false,
     &L::GetUpdateWindow_SetupCorruptedAdditionalTextKey},
    {UPDATE_RESULT_FirmwareUpdateAvailable, Question, &L::GetUpdateWindow_FirmwareUpdateAvailableKey, false,
     &L::GetUpdateWindow_FirmwareUpdateAvailableAdditionalTextKey},
    {UPDATE_RESULT_FirmwareUpdateAvailableDeviceOff, Informational, &L::GetUpdateWindow_FirmwareUpdateAvailableOffTextKey,
     false, &L::GetUpdateWindow_FirmwareUpdateAvailableOffAdditionalTextKey},
    {UPDATE_RESULT_FirmwareInstalling, Firmware, &L::GetUpdateWindow_FirmwareUpdateProgessTextKey, false,
     &L::GetUpdateWindow_FirmwareUpdateProgessAdditionalTextKey},
    {UPDATE_RESULT_FirmwareDownloadFail, Informational, &L::GetUpdateWindow_FirmwareDownloadErrorTextKey, false,
     &L::GetUpdateWindow_FirmwareDownloadErrorAdditionalTextKey},
    {UPDATE_RESULT_FirmwareInstallFail, Informational, &L::GetUpdateWindow_FirmwareInstallErrorTextKey, false,
     &L::GetUpdateWindow_FirmwareInstallErrorAdditionalTextKey},
    {UPDATE_RESULT_FirmwareDeviceLostOnDownload, Informational, &L::GetUpdateWindow_FirmwareDeviceLostTextKey, false,
     &L::GetUpdateWindow_FirmwareDeviceLostAdditionalTextKey},
    {UPDATE_RESULT_FirmwareDeviceLostOnInstall, Informational, &L::GetUpdateWindow_FirmwareDeviceLostTextKey, false,
     &L::GetUpdateWindow_FirmwareDeviceLostAdditionalTextKey},
    {UPDATE_RESULT_FirmwareUpdateSucceeded, Informational, &L::GetUpdateWindow_FirmwareUpdateSucceededTextKey, false,
     &L::GetUpdateWindow_FirmwareUpdateSucceededAdditionalTextKey},
    {UPDATE_RESULT_AccessDenied, Informational, &L::GetUpdateWindow_AccessDeniedTextKey, false,
     &L::GetUpdateWindow_AccessDeniedAdditionalTextKey},
    {UPDATE_RESULT_FirmwareUpdateAccessDenied, Informational, &L::GetUpdateWindow_FirmwareUpdateAccessDeniedTextKey,
     false, &L::GetUpdateWindow_FirmwareUpdateAccessDeniedAdditionalTextKey},
    {UPDATE_RESULT_FirmwareExternalInstallFail, Informational, &L::GetUpdateWindow_FirmwareExternalInstallErrorTextKey,
     false, &L::GetUpdateWindow_FirmwareExternalInstallErrorAdditionalTextKey},
};

} // namespace

bool MessageOf(UPDATE_RESULT result, UpdateMessage& message)
{
    for (Row const& row : Rows)
    {
        if (row.result == result)
        {
            // For UPDATE_RESULT_UpdateAvailable this gives "QuestionView", the update-available
            // key, true and the matching additional key.
            message = {QLatin1String(row.view), row.text(), row.withProductName, row.additional()};
            return true;
        }
    }
    // The message is left untouched here, so a caller must test the result before it reads any
    // field.
    return false;
}

} // namespace GuiUnits
} // namespace Update
} // namespace Zorv

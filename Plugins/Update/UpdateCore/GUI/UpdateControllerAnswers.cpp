// The update results as the form shows them, and the user's answers as the
// service hears them.
#include "Plugins/Update/UpdateCore/GUI/UpdateController.h"

#include "AgentCore/AgentApplication.h"
#include "AgentCore/Communication/ServiceProxy.h"
#include "AgentFrame/Statistics/AgentStatisticsManager.h"
#include "Basis/System/Assert.h"
#include "Basis/System/Environment.h"
#include "Plugins/Update/UpdateCore/GUI/UpdateControllerUnits.h"
#include "Plugins/Update/UpdateFrame/Update/GuiUnits/UpdateFirmwareUpdatingViewUnit.h"
#include "Plugins/Update/UpdateFrame/Update/GuiUnits/UpdateFormUnit.h"
#include "Widgetry/GUI/Form.h"

namespace Zorv {
namespace GUI {

using Communication::ServiceProxy;
using Statistics::AgentStatisticsManager;
using namespace Update;

namespace {

// Each view makes itself current when it shows the result.
char const* const ResultViews[] = {"App.UpdateForm.Views.InformationalView", "App.UpdateForm.Views.QuestionView",
                                   "App.UpdateForm.Views.ProgressView", UpdatePaths::FirmwareView};

// Upper bound of the range check in processUpdateResult. A result added to the enum after this one
// is refused there until this constant moves along.
UPDATE_RESULT const LastKnownResult = UPDATE_RESULT_FirmwareExternalInstallFail;

// Counted only while the user lets the agent keep usage statistics.
template <typename Count>
void CountClick(Count count)
{
    AgentStatisticsManager* statistics = AgentStatisticsManager::GetInstance();
    if (statistics != nullptr && statistics->IsEnabled())
        (statistics->*count)();
}

void CancelUpdateOperation()
{
    ServiceProxy::Send("CancelUpdateOperation");
}

// No to an available update: the service records the rejection.
void RejectUpdate()
{
    CountClick(&AgentStatisticsManager::ProcessButtonClick_UpdateWindow_CheckForUpdates_Reject);
    // The flag means rejected: View_YesButton_Clicked sends the same message with false to start
    // the download.
    ServiceProxy::Send("DownloadUpdate", true);
}

// Relies on the order of the enum: what lies from FirmwareDownloadFail to FirmwareUpdateSucceeded
// counts as an end of the firmware update, so a new value placed between them does too.
bool EndsFirmwareUpdate(UPDATE_RESULT result)
{
    return result >= UPDATE_RESULT_FirmwareDownloadFail && result <= UPDATE_RESULT_FirmwareUpdateSucceeded;
}

} // namespace

// Decides what a result from the service means for the form before setUpdateResult stores and
// shows it. The "SetUpdateResult" action calls setUpdateResult directly and so passes by the range
// check and the cases here.
void UpdateController::processUpdateResult(UPDATE_RESULT result)
{
    if (result < UPDATE_RESULT_CheckingUpdate || result > LastKnownResult)
    {
        ALARM_TEXT("Unknown update result: " + QString::number(static_cast<int>(result)));
        return;
    }
    switch (result)
    {
    case UPDATE_RESULT_UpdateActiveThisAgent:
        // Only brings an already open form to the front; the stored result and the views stay as
        // they are.
        if (IsUpdateFormVisible())
            showUpdateFormWithMainForm();
        return;
    case UPDATE_RESULT_UpdateAvailable:
    case UPDATE_RESULT_UpdateReadyToInstall:
        // The question is put to a user who can act on it: the form is already open, or elevation
        // is possible. Otherwise the operation is cancelled without showing anything, and the
        // stored result does not change.
        if (IsUpdateFormVisible() || System::Environment::IsElevationEnabled() ||
            System::Environment::IsUserElevatable())
            setUpdateResult(result);
        else
            CancelUpdateOperation();
        return;
    case UPDATE_RESULT_Canceled:
        // A cancel ends firmware work too: the agent must not stay locked behind a hidden form.
        if (IsWorkWithFirmware(updateResult_))
        {
            // Must come before the assignment, because it compares the new result with the stored
            // one. For FirmwareInstalling followed by Canceled it sees the work end and unlocks
            // the agent.
            EnterOrLeaveFirmwareWork(result);
            updateResult_ = result;
            stopViewTimer();
        }
        hideForm();
        return;
    default:
        setUpdateResult(result);
        // setUpdateResult has already run and may have shown the form, so the end of a firmware
        // update is hidden again afterwards in a session without the console.
        if (EndsFirmwareUpdate(result) && !consoleQuery_())
            hideForm();
        return;
    }
}

// Acts only when firmware work starts or ends. From CheckingUpdate to FirmwareDownloading it
// removes the close button, locks the agent and puts the form on top; from FirmwareDownloading to
// FirmwareInstalling nothing changes; from FirmwareInstalling to FirmwareUpdateSucceeded all three
// are undone.
void UpdateController::EnterOrLeaveFirmwareWork(UPDATE_RESULT result)
{
    bool const entering = IsWorkWithFirmware(result);
    if (entering == IsWorkWithFirmware(updateResult_))
        return;
    auto* unit = UpdateUnitAt<Update::GuiUnits::UpdateFormUnit>(UpdatePaths::Form);
    if (unit == nullptr)
        return;
    unit->ShowCloseButton(!entering);
    AgentApplication::getInstance()->lock(entering);
    if (Form* form = unit->GetWidget<Form>())
        form->setTopmost(entering);
}

// The order counts: the lock is settled against the old result, then the new one is stored, the
// timer stopped and the animation reset. The form and its views take the result before
// ShowForResult, so the window does not appear with the previous content.
void UpdateController::setUpdateResult(UPDATE_RESULT result)
{
    EnterOrLeaveFirmwareWork(result);
    updateResult_ = result;
    stopViewTimer();
    if (auto* firmware = UpdateUnitAt<Update::GuiUnits::UpdateFirmwareUpdatingViewUnit>(UpdatePaths::FirmwareView))
        firmware->ResetProgress();
    if (auto* form = UpdateUnitAt<Update::GuiUnits::UpdateFormUnit>(UpdatePaths::Form))
        form->SetUpdateResult(result);
    for (char const* path : ResultViews)
        if (auto* view = UpdateUnitAt<Update::GuiUnits::UpdateViewUnit>(path))
            view->SetUpdateResult(result);
    // Started only after the reset above, so each installation begins its animation from the
    // start.
    if (result == UPDATE_RESULT_FirmwareInstalling)
        startViewTimer(FirmwareAnimationIntervalMs);
    ShowForResult(result);
}

void UpdateController::ShowForResult(UPDATE_RESULT result)
{
    // Firmware work brings up the update form alone, and an open one is not raised again. An
    // ordinary download leaves the form as it is, shown or hidden. An external installation hides
    // it, and other results bring up the main form too.
    switch (result)
    {
    case UPDATE_RESULT_FirmwareDownloading:
    case UPDATE_RESULT_FirmwareInstalling:
        if (!IsUpdateFormVisible())
            showForm();
        return;
    case UPDATE_RESULT_UpdateDownloading:
        return;
    case UPDATE_RESULT_FirmwareExternalInstalling:
        if (IsUpdateFormVisible())
            hideForm();
        return;
    default:
        showUpdateFormWithMainForm();
        return;
    }
}

// Turns closing into the answer that fits the current result. The close button, the hiding event
// and the request to hide all forms lead here, so closing a question counts as No.
void UpdateController::tryCloseForm()
{
    switch (updateResult_)
    {
    case UPDATE_RESULT_UpdateAvailable:
        RejectUpdate();
        CancelUpdateOperation();
        hideForm();
        return;
    // Cancels but does not hide: the form goes away when the service reports Canceled and
    // processUpdateResult hides it.
    case UPDATE_RESULT_UpdateDownloading:
        CountClick(&AgentStatisticsManager::ProcessButtonClick_UpdateWindow_Downloading_Cancel);
        CancelUpdateOperation();
        return;
    case UPDATE_RESULT_FirmwareUpdateAvailable:
        // Here true declines the firmware; the Yes button sends false.
        ServiceProxy::Send("InstallFirmwareUpdate", true);
        CancelUpdateOperation();
        hideForm();
        return;
    // Firmware work cannot be closed away: nothing is sent and the form is not hidden here.
    case UPDATE_RESULT_FirmwareDownloading:
    case UPDATE_RESULT_FirmwareInstalling:
    case UPDATE_RESULT_FirmwareExternalInstalling:
        return;
    case UPDATE_RESULT_CheckingUpdate:
        // The form stays until the service answers, with Canceled for instance.
        CancelUpdateOperation();
        return;
    default:
        CancelUpdateOperation();
        hideForm();
        return;
    }
}

void UpdateController::HideAllForms_Raised()
{
    if (IsUpdateFormVisible())
        tryCloseForm();
}

void UpdateController::HideAction()
{
    hideForm();
}

void UpdateController::UpdateForm_BeforeHiding()
{
    tryCloseForm();
}

void UpdateController::UpdateForm_CloseButton_Clicked()
{
    tryCloseForm();
}

void UpdateController::View_OkButton_Clicked()
{
    CancelUpdateOperation();
    hideForm();
}

// The click is counted only during a download, as the progress view's Cancel can also be pressed
// in another state. The form is left open until a result comes back.
void UpdateController::View_CancelButton_Clicked()
{
    if (updateResult_ == UPDATE_RESULT_UpdateDownloading)
        CountClick(&AgentStatisticsManager::ProcessButtonClick_UpdateWindow_Downloading_Cancel);
    CancelUpdateOperation();
}

// The same button answers three questions, told apart by the stored result. The form stays open,
// and the next result from the service changes what it shows.
void UpdateController::View_YesButton_Clicked()
{
    switch (updateResult_)
    {
    case UPDATE_RESULT_UpdateAvailable:
        CountClick(&AgentStatisticsManager::ProcessButtonClick_UpdateWindow_CheckForUpdates_Accept);
        ServiceProxy::Send("DownloadUpdate", false);
        return;
    case UPDATE_RESULT_UpdateReadyToInstall:
        ServiceProxy::Send("ProcessUpdateInstallUserConfirmation");
        return;
    case UPDATE_RESULT_FirmwareUpdateAvailable:
        ServiceProxy::Send("InstallFirmwareUpdate", false);
        return;
    default:
        return;
    }
}

// Declines whichever question is shown and hides the form in every case. For an available update
// it sends only the rejection, whereas tryCloseForm sends a cancel after it.
void UpdateController::View_NoButton_Clicked()
{
    switch (updateResult_)
    {
    case UPDATE_RESULT_UpdateAvailable:
        RejectUpdate();
        break;
    case UPDATE_RESULT_UpdateReadyToInstall:
        CancelUpdateOperation();
        break;
    case UPDATE_RESULT_FirmwareUpdateAvailable:
        ServiceProxy::Send("InstallFirmwareUpdate", true);
        break;
    default:
        break;
    }
    hideForm();
}

void UpdateController::tab_checkingForUpdatesRaised()
{
    // Only sends the request; the form follows when a result arrives through processUpdateResult.
    ServiceProxy::Send("CheckForUpdate");
}

} // namespace GUI
} // namespace Zorv

#pragma once

#include "Basis/Update/UpdateResult.h"

#include <QString>

class QWidget;

namespace Zorv {
namespace GUI {

class Form;

// The results that lock the agent and keep the update form on top.
bool IsWorkWithFirmware(Update::UPDATE_RESULT result);

// Turns the update results the service reports into the update form's state
// and the user's answers into calls to the service. Its units belong to the
// tree and outlive it; the agent deletes the tree and stops the GUI
// invoker's timers before it de-initialises the plug-ins.
class UpdateController
{
public:
    UpdateController();
    ~UpdateController();
    UpdateController(UpdateController const&) = delete;
    UpdateController& operator=(UpdateController const&) = delete;

    // Tests answer whether the login session has the console; null restores logind's answer.
    using ConsoleQuery = bool (*)();
    // One step of the firmware animation while the firmware is installed.
    static constexpr int FirmwareAnimationIntervalMs = 100;
    static void SetConsoleQuery(ConsoleQuery query);

    void AppState_Changed();
    void WebGuiUrl_Changed();
    void FirmwareUpdateProgress_Changed();
    void DownloadUpdateProgress_Changed();

    void showForm();
    void hideForm();
    bool IsUpdateFormVisible();
    void showUpdateFormWithMainForm();
    void adjustFormDefaultPosition(Form* form);
    void UpdateForm_Created(QWidget* widget);

    void startViewTimer(int interval);
    void stopViewTimer();
    void TimerRoutine();

    // Opens the device's web interface, whichever link was clicked.
    void View_TextLabel_LinkClicked(QString const& link);

    void processUpdateResult(Update::UPDATE_RESULT result);
    void setUpdateResult(Update::UPDATE_RESULT result);
    void tryCloseForm();
    // Ctrl-Alt-M and the like: a hidden form has nothing to close.
    void HideAllForms_Raised();
    // Before an installer or the firmware updater starts: hides, tells the service nothing.
    void HideAction();
    void UpdateForm_BeforeHiding();
    void UpdateForm_CloseButton_Clicked();
    void View_OkButton_Clicked();
    void View_CancelButton_Clicked();
    void View_YesButton_Clicked();
    void View_NoButton_Clicked();
    void tab_checkingForUpdatesRaised();

    Update::UPDATE_RESULT GetUpdateResult() const { return updateResult_; }

private:
    void Subscribe();
    void EnterOrLeaveFirmwareWork(Update::UPDATE_RESULT result);
    void ShowForResult(Update::UPDATE_RESULT result);

    Update::UPDATE_RESULT updateResult_;
    QString webGuiUrl_;
    unsigned int viewTimerId_;

    static ConsoleQuery consoleQuery_;
};

} // namespace GUI
} // namespace Zorv

#pragma once

#include <QObject>
#include <QString>

namespace Zorv {
namespace GUI {

// Puts the application-wide keys under "App.Accelerators" (hide the focused
// form, hide every form, restart or stop the service, open the troubleshooter)
// and the action "App.Actions.ShowTroubleshooting". Forms set up later bind
// the keys; the units belong to the tree. Everything runs on the GUI thread.
class AcceleratorController : public QObject
{
    Q_OBJECT

public:
    explicit AcceleratorController(QObject* parent);

    // The service keys and hiding every form do nothing while the agent is locked.
    void HideAllForms();
    void RestartService();
    void StopService();
    // Starts the troubleshooter, detached; a missing program goes unreported.
    void ShowTroubleshooting();

    // Tests name a stand-in for the troubleshooter (empty: the installed one).
    static void SetTroubleshooterProgram(QString const& program);

private:
    static QString troubleshooterProgram_;
};

// Runs the form's "Actions.Hide" unit: the accelerators' two strings are the
// form's unit path and its second text.
void HideForm(QString const& formPath, QString const& argument);

} // namespace GUI
} // namespace Zorv

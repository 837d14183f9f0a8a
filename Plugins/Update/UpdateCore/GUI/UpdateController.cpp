/*
 * Wires the update form, the detailed form's update buttons and the application's properties to
 * one controller, and handles the window, the animation timer and the web link. The constructor
 * subscribes first and then calls the property handlers itself, so values set before it existed
 * are picked up too. Results and user answers arrive through the same subscriptions and end in the
 * handlers that talk to the service. The timer only serves the firmware animation and runs through
 * the GUI invoker.
 */
#include "Plugins/Update/UpdateCore/GUI/UpdateController.h"

#include "AgentCore/AgentApplication.h"
#include "Basis/Plugin/InterfaceProvider.h"
#include "Basis/System/Environment.h"
#include "Basis/System/SynchronizeInvoke.h"
#include "Plugins/Update/UpdateCore/GUI/UpdateControllerUnits.h"
#include "Plugins/Update/UpdateFrame/Update/GuiUnits/UpdateFirmwareUpdatingViewUnit.h"
#include "Plugins/Update/UpdateFrame/Update/GuiUnits/UpdateFormUnit.h"
#include "Widgetry/GUI/DockManager.h"
#include "Widgetry/GUI/Form.h"
#include "Widgetry/GuiUnits/Executable.h"
#include "Widgetry/GuiUnits/GuiActionUnit.h"
#include "Widgetry/GuiUnits/GuiPropertiesUnit.h"
#include "Widgetry/GuiUnits/GuiPropertyChangeUnit.h"

#include <QUrl>

namespace Zorv {
namespace GUI {

using GuiUnits::Executable;
using GuiUnits::GuiActionUnit;
using GuiUnits::GuiFactoryUnit;
using GuiUnits::GuiPropertiesUnit;
using GuiUnits::GuiPropertyChangeUnit;
using GuiUnits::GuiUnitsTree;
using System::Delegate;
using System::DynamicDelegate;
using Update::GuiUnits::UpdateFirmwareUpdatingViewUnit;

namespace {

// The id shared by the event handlers and property watchers below. Units under ".Actions" carry
// the action's name instead.
char const* const HandlerName = "UpdateControllerHandler";

System::SynchronizeInvoke* GuiInvoker()
{
    return Plugin::InterfaceProvider::GetInterface<System::SynchronizeInvoke>();
}

QVariant Property(char const* unitPath, char const* name)
{
    // A missing unit gives an invalid QVariant, which callers then read as 0, false or an empty
    // string. An absent AppState therefore counts as not running.
    auto const* properties = GuiUnitsTree::Root()[unitPath].GetUnit<GuiPropertiesUnit>();
    return properties != nullptr ? properties->GetPropertyVariant(name) : QVariant();
}

// The address comes from the modem: only a web page on a named host may open.
bool IsWebInterfaceAddress(QString const& text)
{
    // An address with the scheme "file" fails on the scheme, and an http address without a host
    // fails on the last test. An empty text fails as well, so a device that never reported an
    // address opens nothing.
    QUrl const url(text, QUrl::StrictMode);
    return url.isValid() && (url.scheme() == "http" || url.scheme() == "https") && !url.host().isEmpty();
}

} // namespace

// FirmwareUpdateAvailable is not included: at that point the user is still being asked and may
// close the form.
bool IsWorkWithFirmware(Update::UPDATE_RESULT result)
{
    return result == Update::UPDATE_RESULT_FirmwareDownloading || result == Update::UPDATE_RESULT_FirmwareInstalling ||
           result == Update::UPDATE_RESULT_FirmwareExternalInstalling;
}

UpdateController::ConsoleQuery UpdateController::consoleQuery_ = &System::Environment::CurrentSessionHasConsoleAccess;

void UpdateController::SetConsoleQuery(ConsoleQuery query)
{
    // The query is static, so a replacement applies to every controller until null is passed.
    consoleQuery_ = query != nullptr ? query : &System::Environment::CurrentSessionHasConsoleAccess;
}

// A SynchronizeInvoke must already be registered when this runs, since the timer is created
// through it. The timer is made once here and its id is reused for each start and stop.
UpdateController::UpdateController()
    : updateResult_(Update::UPDATE_RESULT_CheckingUpdate), webGuiUrl_(), viewTimerId_(0)
{
    Subscribe();
    viewTimerId_ = GuiInvoker()->CreateTimer();
    AppState_Changed();
    WebGuiUrl_Changed();
    FirmwareUpdateProgress_Changed();
    DownloadUpdateProgress_Changed();
}

UpdateController::~UpdateController() = default;

// Binds each handler to this object through a delegate and hangs it in the units tree. The small
// lambdas differ in what they add: watch reacts to one named property, bind registers a handler
// under a given id, and handle is bind with the shared id. The helpers plain and withResult wrap
// members without an argument and members that take the update result.
void UpdateController::Subscribe()
{
    using Self = UpdateController;
    GuiUnits::GuiUnitsTreeNode& root = GuiUnitsTree::Root();
    auto watch = [&root](char const* path, char const* property, DynamicDelegate const& handler) {
        root[path].AddChildUnit(new GuiPropertyChangeUnit(HandlerName, property, handler));
    };
    auto bind = [&root](QString const& path, QString const& id, DynamicDelegate const& handler) {
        root[path].AddChildUnit(new GuiActionUnit(id, handler));
    };
    auto handle = [&bind](QString const& path, DynamicDelegate const& handler) { bind(path, HandlerName, handler); };
    auto plain = [this](void (Self::*member)()) { return DynamicDelegate(Delegate<void()>(this, member)); };
    auto withResult = [this](void (Self::*member)(Update::UPDATE_RESULT)) {
        return DynamicDelegate(Delegate<void(Update::UPDATE_RESULT)>(this, member));
    };
    // One delegate serves the links of both the informational and the question view.
    DynamicDelegate const linkClicked(Delegate<void(QString const&)>(this, &Self::View_TextLabel_LinkClicked));
    QString const form = UpdatePaths::Form;
    QString const views = form + ".Views.";
    QString const tabs = "App.DetailedForm.Tabs.";

    watch("App.Properties.Events.PropertyChanged", "AppState", plain(&Self::AppState_Changed));
    watch("App.Properties.Events.PropertyChanged", "WebGuiUrl", plain(&Self::WebGuiUrl_Changed));
    watch("App.Update.Properties.Events.PropertyChanged", "FirmwareUpdateProgress",
          plain(&Self::FirmwareUpdateProgress_Changed));
    watch("App.Update.Properties.Events.PropertyChanged", "DownloadUpdateProgress",
          plain(&Self::DownloadUpdateProgress_Changed));
    handle("App.Update.Events.UpdateResultChanged", withResult(&Self::processUpdateResult));
    handle("App.Events.HideAllFormsRaised", plain(&Self::HideAllForms_Raised));
    // For actions the id is the name callers use, so these three ids are part of the interface;
    // renaming one breaks whoever executes it by path.
    bind(form + ".Actions", "Hide", plain(&Self::HideAction));
    bind(form + ".Actions", "Show", plain(&Self::showForm));
    bind(form + ".Actions", "SetUpdateResult", withResult(&Self::setUpdateResult));
    handle(form + ".Events.Created", DynamicDelegate(Delegate<void(QWidget*)>(this, &Self::UpdateForm_Created)));
    handle(form + ".Events.BeforeHiding", plain(&Self::UpdateForm_BeforeHiding));
    handle(form + ".Controls.CloseButton.Events.Clicked", plain(&Self::UpdateForm_CloseButton_Clicked));
    handle(views + "InformationalView.Controls.OkButton.Events.Clicked", plain(&Self::View_OkButton_Clicked));
    handle(views + "InformationalView.Controls.TextLabel.Events.LinkClicked", linkClicked);
    handle(views + "ProgressView.Controls.CancelButton.Events.Clicked", plain(&Self::View_CancelButton_Clicked));
    handle(views + "QuestionView.Controls.YesButton.Events.Clicked", plain(&Self::View_YesButton_Clicked));
    handle(views + "QuestionView.Controls.NoButton.Events.Clicked", plain(&Self::View_NoButton_Clicked));
    handle(views + "QuestionView.Controls.TextLabel.Events.LinkClicked", linkClicked);
    handle(tabs + "AboutTab.Controls.UpdateButton.Events.Clicked", plain(&Self::tab_checkingForUpdatesRaised));
    handle(tabs + "SettingsTab.Controls.UpdateButton.Events.Clicked", plain(&Self::tab_checkingForUpdatesRaised));
}

void UpdateController::AppState_Changed()
{
    bool const running = Property("App.Properties", "AppState").toInt() == 3;
    Executable::TryExecute("App.DetailedForm.Tabs.AboutTab.Actions.ShowUpdateButton", running);
    Executable::TryExecute("App.DetailedForm.Tabs.SettingsTab.Actions.ShowUpdateButton", running);
}

void UpdateController::WebGuiUrl_Changed()
{
    // The last known address outlives a device that reports none.
    QString const address = Property("App.Properties", "WebGuiUrl").toString();
    if (!address.isEmpty())
        webGuiUrl_ = address;
}

// Uses the same SetProgress action as DownloadUpdateProgress_Changed, so the later change of the
// two is what is passed on last. A missing or non-numeric value is sent as 0.
void UpdateController::FirmwareUpdateProgress_Changed()
{
    Executable::Execute(UpdatePaths::SetProgress, Property("App.Update.Properties", "FirmwareUpdateProgress").toInt());
}

void UpdateController::DownloadUpdateProgress_Changed()
{
    Executable::Execute(UpdatePaths::SetProgress, Property("App.Update.Properties", "DownloadUpdateProgress").toInt());
}

void UpdateController::showForm()
{
    auto* unit = UpdateUnitAt<GuiFactoryUnit>(UpdatePaths::Form);
    QWidget* form = unit != nullptr ? unit->GetWidget() : nullptr;
    if (form == nullptr)
        return;
    // Qt counts a minimised window as visible, so the test for visibility alone would leave it in
    // the task bar; the second test restores it. Raising changes the stacking order, and
    // activating asks for the keyboard focus.
    if (!form->isVisible())
        form->show();
    if (form->isMinimized())
        form->showNormal();
    form->raise();
    form->activateWindow();
}

void UpdateController::hideForm()
{
    auto* unit = UpdateUnitAt<GuiFactoryUnit>(UpdatePaths::Form);
    // A form that was never made has nothing to hide, so the widget is not asked for.
    if (unit != nullptr && unit->IsWidgetCreated())
        unit->GetWidget()->hide();
}

// True for a minimised form as well, since isVisible does not look at the window state.
bool UpdateController::IsUpdateFormVisible()
{
    auto* unit = GuiUnitsTree::Root()[UpdatePaths::Form].GetUnit<Update::GuiUnits::UpdateFormUnit>();
    return unit != nullptr && unit->IsWidgetCreated() && unit->GetWidget()->isVisible();
}

void UpdateController::showUpdateFormWithMainForm()
{
    // The main form comes first, so that the update form, raised and activated after it, ends up
    // in front.
    AgentApplication::getInstance()->showMainForm();
    showForm();
}

void UpdateController::adjustFormDefaultPosition(Form* form)
{
    form->moveToScreenCenter();
}

void UpdateController::UpdateForm_Created(QWidget* widget)
{
    // The cast gives null for a null widget or one that is not a Form, and such a widget is
    // neither centred nor registered.
    auto* form = qobject_cast<Form*>(widget);
    if (form == nullptr)
        return;
    form->moveToScreenCenter();
    DockManager::GetInstance()->RegisterWindow(form);
}

// While screenshots are taken the timer does not start, so the animation keeps still and the
// picture does not depend on the moment it was taken.
void UpdateController::startViewTimer(int interval)
{
    if (Property("App.Properties", "IsScreenshotting").toBool())
        return;
    GuiInvoker()->StartTimer(viewTimerId_, Delegate<void()>(this, &UpdateController::TimerRoutine), interval, false);
}

void UpdateController::stopViewTimer()
{
    GuiInvoker()->StopTimer(viewTimerId_);
}

// Runs on each tick, about ten times a second at the interval of 100 ms. setUpdateResult stops the
// timer at every new result; the test here also keeps a tick that still arrives after the change
// from moving the animation.
void UpdateController::TimerRoutine()
{
    if (updateResult_ != Update::UPDATE_RESULT_FirmwareInstalling)
        return;
    if (auto* view = UpdateUnitAt<UpdateFirmwareUpdatingViewUnit>(UpdatePaths::FirmwareView))
        view->OnProgress();
}

void UpdateController::View_TextLabel_LinkClicked(QString const& /*link*/)
{
    // The clicked link is ignored and the stored address is used. It is checked here, at the
    // moment of opening, because WebGuiUrl_Changed stores any text that is not empty.
    if (!IsWebInterfaceAddress(webGuiUrl_))
    {
        LOG_WARN("UpdateController: the device's web interface address \""
                 << webGuiUrl_ << "\" is no http(s) address; nothing opened");
        return;
    }
    Executable::Execute("App.Actions.OpenUrl", webGuiUrl_);
}

} // namespace GUI
} // namespace Zorv

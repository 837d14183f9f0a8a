#include "Plugins/Summary/SummaryCore/GUI/SummaryController.h"

#include "Basis/Plugin/InterfaceProvider.h"
#include "Basis/Scripting/ScriptingHost.h"
#include "Basis/System/Assert.h"
#include "Basis/System/SynchronizeInvoke.h"
#include "Plugins/Summary/SummaryCore/Support/SummaryGenerator.h"
#include "Plugins/Summary/SummaryCore/Support/SummarySettings.h"
#include "Plugins/Summary/SummaryFrame/Support/GuiUnits/SummaryFormUnit.h"
#include "Plugins/Summary/SummaryFrame/Support/GuiUnits/SummaryProgressViewUnit.h"
#include "Plugins/Summary/SummaryFrame/Support/GuiUnits/SummaryResultViewUnit.h"
#include "Widgetry/GUI/DockManager.h"
#include "Widgetry/GUI/Form.h"
#include "Widgetry/GuiUnits/Executable.h"
#include "Widgetry/GuiUnits/GuiActionUnit.h"
#include "Widgetry/GuiUnits/GuiPropertiesUnit.h"
#include "Widgetry/GuiUnits/GuiUnitsTree.h"
#include "Widgetry/GuiUnits/GuiUnitsTreeNode.h"

#include <QWidget>

Q_DECLARE_METATYPE(Zorv::Support::SUMMARY_KIND)

namespace Zorv {
namespace GUI {

using namespace Support::GuiUnits;
using GuiUnits::Executable;
using GuiUnits::GuiActionUnit;
using GuiUnits::GuiUnitsTree;
using Support::SummaryGenerator;

namespace {

// The progress animation's step.
int const ViewTimerMilliseconds = 100;
char const* const Handler = "SummaryControllerHandler";

template <typename T>
T* Unit(char const* path)
{
    return GuiUnitsTree::Root()[path].GetUnit<T>();
}

SummaryFormUnit* FormUnit()
{
    return Unit<SummaryFormUnit>("App.SummaryForm");
}

SummaryProgressViewUnit* ProgressView()
{
    return Unit<SummaryProgressViewUnit>("App.SummaryForm.Views.ProgressView");
}

System::SynchronizeInvoke* GuiInvoker()
{
    return Plugin::InterfaceProvider::GetInterface<System::SynchronizeInvoke>();
}

bool IsInternal(int kind)
{
    return kind == Support::SUMMARY_KIND_Internal;
}

} // namespace

SummaryController::SummaryController()
    : state_(SUMMARY_STATE_Idle), viewTimerId_(0), viewTimerRunning_(false)
{
    // Scripts see the kinds as plain integers, both ways.
    Plugin::InterfaceProvider::GetInterface<Scripting::ScriptingHost>()->registerEnum<Support::SUMMARY_KIND>();
    AddUnits();
    viewTimerId_ = GuiInvoker()->CreateTimer();
    SummaryGenerator::CreateInstance();
}

SummaryController::~SummaryController()
{
    GuiInvoker()->DisposeTimer(viewTimerId_);
    SummaryGenerator::DeleteInstance();
}

void SummaryController::AddUnits()
{
    using Self = SummaryController;
    auto const add = [](char const* parent, char const* id, System::DynamicDelegate const& delegate) {
        GuiUnitsTree::Root()[parent].AddChildUnit(new GuiActionUnit(id, delegate));
    };
    auto const own = [this](void (Self::*operation)()) { return System::Delegate<void()>(this, operation); };
    auto const withKind = [this](void (Self::*operation)(int)) {
        return System::Delegate<void(bool, int)>([this, operation](bool, int kind) { (this->*operation)(kind); });
    };
    add("App.SummaryForm.Actions", "Hide", own(&Self::cancelCollecting));
    add("App.SummaryForm.Actions", "Show", own(&Self::showForm));
    add("App.Events.LockRaised", Handler, System::Delegate<void(bool)>(this, &Self::app_lockRaised));
    add("App.Events.HideAllFormsRaised", Handler, own(&Self::cancelCollecting));
    add("App.SummaryForm.Actions", "SetSendingCanceledState", own(&Self::setSendingCanceledState));
    add("App.Events.SummaryCollectingStarted", Handler, withKind(&Self::SummaryGenerator_SummaryCollectingStarted));
    add("App.Events.SummarySendingStarted", Handler, withKind(&Self::SummaryGenerator_SummarySendingStarted));
    add("App.Events.SummarySendingFailed", Handler, withKind(&Self::SummaryGenerator_SummarySendingFailed));
    add("App.Events.SummarySendingCompleted", Handler,
        System::Delegate<void(bool, int, QString const&)>(
            [this](bool, int kind, QString const& id) { SummaryGenerator_SummarySendingCompleted(kind, id); }));
    add("App.SummaryForm.Events.Created", Handler, System::Delegate<void(QWidget*)>(this, &Self::Form_Created));
    add("App.SummaryForm.Events.BeforeHiding", Handler, own(&Self::cancelCollecting));
    add("App.SummaryForm.Controls.CloseButton.Events.Clicked", Handler, own(&Self::cancelCollecting));
    add("App.SummaryForm.Controls.UrlLabel.Events.LinkClicked", Handler, own(&Self::Form_UrlLabel_LinkClicked));
    add("App.SummaryForm.Views.InformationalView.Controls.ShowSummaryButton.Events.Clicked", Handler,
        own(&Self::View_ShowSummaryButton_Clicked));
    add("App.SummaryForm.Views.ProgressView.Controls.CancelButton.Events.Clicked", Handler,
        own(&Self::View_CancelButton_Clicked));
    add("App.DetailedForm.Tabs.AboutTab.Events.Created", Handler, own(&Self::AboutTab_Created));
    add("App.DetailedForm.Tabs.AboutTab.Controls.SummaryButton.Events.Clicked", Handler,
        own(&Self::tab_summaryRaised));
}

void SummaryController::cancelCollecting()
{
    SummaryGenerator::GetInstance()->Cancel(false);
    hideForm();
}

void SummaryController::app_lockRaised(bool locked)
{
    if (locked)
        cancelCollecting();
}

void SummaryController::SummaryGenerator_SummaryCollectingStarted(int kind)
{
    if (!IsInternal(kind))
        setCollectingState(Support::SUMMARY_KIND(kind));
}

void SummaryController::SummaryGenerator_SummarySendingStarted(int kind)
{
    if (!IsInternal(kind))
        setState(SUMMARY_STATE_Sending);
}

void SummaryController::SummaryGenerator_SummarySendingFailed(int kind)
{
    if (!IsInternal(kind))
        setSendingFailedState();
}

void SummaryController::SummaryGenerator_SummarySendingCompleted(int kind, QString const& reportId)
{
    if (!IsInternal(kind))
        setSendingResultState(reportId);
}

void SummaryController::Form_Created(QWidget* form)
{
    if (auto* window = dynamic_cast<Form*>(form))
    {
        DockManager::GetInstance()->RegisterWindow(window);
        window->moveToScreenCenter();
    }
}

void SummaryController::Form_UrlLabel_LinkClicked()
{
    Executable::Execute("App.Actions.OpenUrl", Support::SummarySettings::GetOperatorSiteUrl());
}

void SummaryController::View_ShowSummaryButton_Clicked()
{
    if (state_ != SUMMARY_STATE_SendingFailed && state_ != SUMMARY_STATE_SendingCanceled)
        return;
    SummaryGenerator::GetInstance()->ShowSummaryInNotepad();
    hideForm();
}

void SummaryController::View_CancelButton_Clicked()
{
    if (state_ == SUMMARY_STATE_Sending)
    {
        SummaryGenerator::GetInstance()->Cancel(false);
        setState(SUMMARY_STATE_SendingCanceled);
        showForm();
    }
    else if (state_ == SUMMARY_STATE_Collecting)
        cancelCollecting();
}

void SummaryController::AboutTab_Created()
{
    Executable::TryExecute("App.DetailedForm.Tabs.AboutTab.Actions.ShowSummaryButton", true);
}

void SummaryController::tab_summaryRaised()
{
    Executable::Execute("App.Actions.GenerateSummary", false, static_cast<int>(Support::SUMMARY_KIND_Notepad));
}

void SummaryController::setCollectingState(Support::SUMMARY_KIND kind)
{
    FormUnit()->SetSummaryKind(kind);
    setState(SUMMARY_STATE_Collecting);
    showForm();
}

void SummaryController::setSendingFailedState()
{
    setState(SUMMARY_STATE_SendingFailed);
    showForm();
}

void SummaryController::setSendingCanceledState()
{
    setState(SUMMARY_STATE_SendingCanceled);
    showForm();
}

void SummaryController::setSendingResultState(QString const& reportId)
{
    Unit<SummaryResultViewUnit>("App.SummaryForm.Views.ResultView")->SetResultCode(reportId);
    setState(SUMMARY_STATE_SendingResult);
    showForm();
}

bool SummaryController::isProgressState(SUMMARY_STATE state)
{
    return state == SUMMARY_STATE_Collecting || state == SUMMARY_STATE_Sending;
}

void SummaryController::setState(SUMMARY_STATE state)
{
    // The animation runs only while a progress state is shown: hiding the
    // form stops it, and the next progress state starts it afresh.
    if (isProgressState(state) && !viewTimerRunning_)
    {
        ProgressView()->ResetProgress();
        startViewTimer(ViewTimerMilliseconds);
    }
    else if (!isProgressState(state))
        stopViewTimer();
    state_ = state;
    FormUnit()->SetSummaryState(state_);
    for (char const* view : {"App.SummaryForm.Views.InformationalView", "App.SummaryForm.Views.ProgressView",
                             "App.SummaryForm.Views.ResultView"})
        Unit<SummaryViewUnit>(view)->SetSummaryState(state_);
}

void SummaryController::startViewTimer(int interval)
{
    auto const* app = Unit<GuiUnits::GuiPropertiesUnit>("App.Properties");
    if (app != nullptr && app->GetPropertyVariant("IsScreenshotting").toBool())
        return;
    GuiInvoker()->StartTimer(viewTimerId_, System::Delegate<void()>(this, &SummaryController::TimerRoutine), interval,
                             false);
    viewTimerRunning_ = true;
}

void SummaryController::stopViewTimer()
{
    if (!viewTimerRunning_)
        return;
    GuiInvoker()->StopTimer(viewTimerId_);
    viewTimerRunning_ = false;
}

void SummaryController::TimerRoutine()
{
    if (!isProgressState(state_))
    {
        // A tick queued before the timer stopped: reported, nothing advanced.
        ALARM_TEXT("Unexpected switch value: " + QString::number(state_));
        return;
    }
    ProgressView()->OnProgress();
}

void SummaryController::showForm()
{
    QWidget* form = FormUnit()->GetWidget();
    if (!form->isVisible())
        form->setVisible(true);
    if (form->isMinimized())
        form->showNormal();
    form->raise();
    form->activateWindow();
}

void SummaryController::hideForm()
{
    stopViewTimer();
    SummaryFormUnit* unit = FormUnit();
    if (unit->IsWidgetCreated())
        unit->GetWidget()->hide();
}

} // namespace GUI
} // namespace Zorv

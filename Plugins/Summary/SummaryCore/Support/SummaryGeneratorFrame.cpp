// The generator's frame: its units, starting and cancelling runs, the GUI
// operations through which a run reports, and the editor copy.
#include "AgentCore/AgentApplication.h"
#include "Basis/Plugin/InterfaceProvider.h"
#include "Basis/System/DesktopLaunch.h"
#include "Basis/System/Logger.h"
#include "Basis/System/RuntimePaths.h"
#include "Basis/System/SynchronizeInvoke.h"
#include "Plugins/Summary/SummaryCore/Support/DetailedReportScript.h"
#include "Plugins/Summary/SummaryCore/Support/ReportFolder.h"
#include "Plugins/Summary/SummaryCore/Support/SummaryGenerator.h"
#include "Widgetry/GuiUnits/Executable.h"
#include "Widgetry/GuiUnits/GuiAcceleratorUnit.h"
#include "Widgetry/GuiUnits/GuiPropertiesUnit.h"
#include "Widgetry/GuiUnits/GuiUnitsTree.h"
#include "Widgetry/GuiUnits/GuiUnitsTreeNode.h"

#include <QTemporaryFile>

namespace Zorv {
namespace Support {

using GuiUnits::Executable;
using GuiUnits::GuiUnitsTree;

SummaryGenerator* SummaryGenerator::instance_ = nullptr;
QString SummaryGenerator::interpreter_ = "/bin/bash";

namespace {

// How often a waiting cancel lets the GUI calls of ending runs through: a
// run's call is a no-op once cancelled, so the wait ends soon after the run.
unsigned long const GuiCallPollMilliseconds = 20;

bool IsKnownKind(int kind)
{
    return kind == SUMMARY_KIND_Notepad || kind == SUMMARY_KIND_DiagnosticReport || kind == SUMMARY_KIND_Internal;
}

// The agent's local web facade shows its own summary page while it runs.
bool FormIsLeftAlone(SUMMARY_KIND kind)
{
    auto const* app = GuiUnitsTree::Root()["App.Properties"].GetUnit<GuiUnits::GuiPropertiesUnit>();
    return kind == SUMMARY_KIND_Internal ||
           (app != nullptr && app->GetPropertyVariant("HttpFacadePortNumber").toInt() > 0);
}

} // namespace

void SummaryGenerator::CreateInstance()
{
    instance_ = new SummaryGenerator();
}

SummaryGenerator* SummaryGenerator::GetInstance()
{
    return instance_;
}

void SummaryGenerator::DeleteInstance()
{
    delete instance_;
    instance_ = nullptr;
}

void SummaryGenerator::SetScriptInterpreter(QString const& interpreter)
{
    interpreter_ = interpreter;
}

SummaryGenerator::SummaryGenerator()
    : guiInvoker_(Plugin::InterfaceProvider::GetInterface<System::SynchronizeInvoke>())
{
    // The report holds the subscriber's identities: its files go to a folder
    // only the user can enter, never to the shared temporary folder.
    folder_ = ReportFolder::Make(System::RuntimePaths::GetUserDataDirectory());
    AddUnits();
}

SummaryGenerator::~SummaryGenerator()
{
    Cancel(true);
}

void SummaryGenerator::AddUnits()
{
    GuiUnits::GuiUnitsTreeNode& actions = GuiUnitsTree::Root()["App.Actions"];
    actions.AddChildUnit(new GuiUnits::GuiActionUnit(
        "CancelSummaryGeneration", System::Delegate<void(bool)>([this](bool wait) { Cancel(wait); })));
    actions.AddChildUnit(new GuiUnits::GuiActionUnit(
        "GenerateSummary", System::Delegate<void(bool, int)>([this](bool detailed, int kind) {
            if (IsKnownKind(kind))
                GenerateSummary(detailed, SUMMARY_KIND(kind));
            else
                LOG_WARN("SummaryGenerator: no summary of kind " << kind);
        })));
    struct Key
    {
        char const* id;
        AcceleratorTable::KEY_VIRTUAL_CODE key;
        bool detailed;
        SUMMARY_KIND kind;
    };
    Key const keys[] = {{"GenerateSummary", AcceleratorTable::KEY_5, false, SUMMARY_KIND_Notepad},
                        {"GenerateDetailedSummary", AcceleratorTable::KEY_6, true, SUMMARY_KIND_Notepad},
                        {"GenerateDiagnosticSummary", AcceleratorTable::KEY_9, false, SUMMARY_KIND_DiagnosticReport},
                        {"GenerateDetailedDiagnosticSummary", AcceleratorTable::KEY_0, true,
                         SUMMARY_KIND_DiagnosticReport}};
    for (Key const& key : keys)
        GuiUnitsTree::Root()["App.Accelerators"].AddChildUnit(new GuiUnits::GuiAcceleratorUnit(
            key.id, key.key, Qt::MetaModifier,
            System::Delegate<void()>([this, key] { Accelerate(key.detailed, key.kind); })));
}

void SummaryGenerator::Accelerate(bool detailed, SUMMARY_KIND kind)
{
    AgentApplication* application = AgentApplication::getInstance();
    if (application == nullptr || !application->isLocked())
        GenerateSummary(detailed, kind);
}

QString SummaryGenerator::GetFolder() const
{
    return folder_ ? folder_->GetPath() : QString();
}

void SummaryGenerator::GenerateSummary(bool detailed, SUMMARY_KIND kind)
{
    bool busy;
    {
        QMutexLocker lock(&syncRoot_);
        busy = isCollecting_ || isSending_;
        if (!busy)
            isCollecting_ = true;
    }
    if (busy)
    {
        GuiInvoker_ShowSummaryForm(detailed, kind);
        return;
    }
    GuiInvoker_SetCollectingState(detailed, kind);
    unsigned int number;
    {
        QMutexLocker lock(&syncRoot_);
        number = ++sequenceNumber_;
        pendingRuns_.insert(number);
    }
    auto const run = System::Delegate<void(bool, SUMMARY_KIND, unsigned int)>(
                         this, &SummaryGenerator::GenerateSummaryRoutine)
                         .BeginInvoke(detailed, kind, number);
    if (!run->HasThread())
    {
        LOG_ERROR("SummaryGenerator: the report run could not start");
        {
            QMutexLocker lock(&syncRoot_);
            isCollecting_ = false;
        }
        EndRun(number);
        GuiInvoker_HideSummaryForm(detailed, kind);
    }
}

void SummaryGenerator::Cancel(bool wait)
{
    QMutexLocker lock(&syncRoot_);
    if (!isCollecting_ && !isSending_ && pendingRuns_.isEmpty())
        return;
    isCollecting_ = false;
    isSending_ = false;
    canceledUpTo_ = sequenceNumber_;
    for (auto const& script : runningScripts_)
        script->Cancel();
    while (wait && !pendingRuns_.isEmpty())
    {
        // A run may be waiting for this thread in a GUI call: let it through.
        lock.unlock();
        if (guiInvoker_ != nullptr)
            guiInvoker_->ProcessCallbacks(true);
        lock.relock();
        if (!pendingRuns_.isEmpty())
            runEnded_.wait(&syncRoot_, GuiCallPollMilliseconds);
    }
}

bool SummaryGenerator::IsCanceled(unsigned int number) const
{
    QMutexLocker lock(&syncRoot_);
    return number <= canceledUpTo_;
}

void SummaryGenerator::EndRun(unsigned int number)
{
    QMutexLocker lock(&syncRoot_);
    pendingRuns_.remove(number);
    runEnded_.wakeAll();
}

void SummaryGenerator::CallGui(unsigned int number, std::function<void()> const& operation)
{
    System::Delegate<void()> const call([this, number, &operation] {
        if (!IsCanceled(number))
            operation();
    });
    if (guiInvoker_ != nullptr)
        guiInvoker_->InvokeNowOrSync(call);
}

void SummaryGenerator::ShowSummaryInNotepad()
{
    QString text;
    {
        QMutexLocker lock(&syncRoot_);
        text = reportText_;
    }
    if (!folder_)
        return;
    // 0600, and kept for the editor until the folder goes with the generator.
    QTemporaryFile copy(folder_->GetPath() + "/VLT_Summary_XXXXXX.txt");
    copy.setAutoRemove(false);
    if (!copy.open())
    {
        LOG_WARN("SummaryGenerator: no editor copy: " << copy.errorString());
        return;
    }
    copy.write(text.toLocal8Bit());
    copy.close();
    System::DesktopLaunch::OpenFile(copy.fileName());
}

void SummaryGenerator::GuiInvoker_SetCollectingState(bool detailed, SUMMARY_KIND kind)
{
    Executable::ExecuteChildren("App.Events.SummaryCollectingStarted", detailed, int(kind));
}

void SummaryGenerator::GuiInvoker_SummaryCollectingCompleted(bool detailed, SUMMARY_KIND kind, QString const& text)
{
    Executable::ExecuteChildren("App.Events.SummaryCollectingCompleted", detailed, int(kind), text);
}

void SummaryGenerator::GuiInvoker_SetSendingState(bool detailed, SUMMARY_KIND kind)
{
    Executable::ExecuteChildren("App.Events.SummarySendingStarted", detailed, int(kind));
}

void SummaryGenerator::GuiInvoker_SetSendingResultState(bool detailed, SUMMARY_KIND kind, QString const& reportId)
{
    Executable::ExecuteChildren("App.Events.SummarySendingCompleted", detailed, int(kind), reportId);
}

void SummaryGenerator::GuiInvoker_SetSendingFailedState(bool detailed, SUMMARY_KIND kind)
{
    Executable::ExecuteChildren("App.Events.SummarySendingFailed", detailed, int(kind));
}

void SummaryGenerator::GuiInvoker_ShowSummaryForm(bool detailed, SUMMARY_KIND kind)
{
    if (!FormIsLeftAlone(kind))
        Executable::Execute("App.SummaryForm.Actions.Show", detailed, int(kind));
}

void SummaryGenerator::GuiInvoker_HideSummaryForm(bool detailed, SUMMARY_KIND kind)
{
    if (!FormIsLeftAlone(kind))
        Executable::Execute("App.SummaryForm.Actions.Hide", detailed, int(kind));
}

} // namespace Support
} // namespace Zorv

#pragma once

#include "AgentFrame/Support/SummaryKind.h"
#include "Basis/System/StringBuilder.h"
#include "Basis/System/TimeSpan.h"

#include <QMap>
#include <QMutex>
#include <QSet>
#include <QString>
#include <QWaitCondition>
#include <functional>
#include <memory>

namespace Zorv {
namespace System {
class SynchronizeInvoke;
}
namespace Support {

class DetailedReportScript;
class ReportFolder;
class ReportProperties;

// The agent's diagnostic report generator: at most one report at a time,
// started by "App.Actions.GenerateSummary" or one of four keys, made on a
// thread of its own and told to the GUI thread as App events. Every file of
// its runs lives in one private folder that goes with the generator.
class SummaryGenerator
{
public:
    // Made on the GUI thread, whose invoker the agent registers.
    static void CreateInstance();
    static SummaryGenerator* GetInstance();
    // Cancels, waits for every run, removes the folder.
    static void DeleteInstance();

    // Starts a run, or only shows the form again while one is busy. GUI thread.
    void GenerateSummary(bool detailed, SUMMARY_KIND kind);
    // Stops the current run; with wait, also waits until every run has ended.
    // GUI thread.
    void Cancel(bool wait);
    // Opens the last collected report in the desktop's text editor from a
    // 0600 copy in the private folder. GUI thread only.
    void ShowSummaryInNotepad();

    // The private folder; empty when it could not be made (no run then writes
    // anything).
    QString GetFolder() const;

    // Tests name a stand-in for bash.
    static void SetScriptInterpreter(QString const& interpreter);

    // The report's common text, from the report time to the maker's line,
    // from a copy of the App properties (ReportProperties::TakeFromApp on the
    // GUI thread) and the os-release file. Never logged: it holds the
    // subscriber's identities. A "MainState" outside 0 to 19 while the agent
    // runs is reported and throws int 0 before anything is written.
    static void AppendCommonReportBody(System::StringBuilder& builder, ReportProperties const& properties);
    // " N.   Label:   value" with the value from the 39th column; number 0
    // leaves the number out.
    static void AppendProperty(System::StringBuilder& builder, int number, QString const& label, QString const& value);
    // "1 234 567"; 999 and below, negatives too, without groups.
    static QString IntToStringWithGroups(long long value);
    // "hh:mm:ss" with unbounded hours, "-" in front of a negative span.
    static QString DurationToString(System::TimeSpan const& span);

private:
    SummaryGenerator();
    ~SummaryGenerator();
    SummaryGenerator(SummaryGenerator const&) = delete;
    SummaryGenerator& operator=(SummaryGenerator const&) = delete;

    void AddUnits();
    void Accelerate(bool detailed, SUMMARY_KIND kind);

    // The run (its own thread).
    void GenerateSummaryRoutine(bool detailed, SUMMARY_KIND kind, unsigned int number);
    QString CollectReport(bool detailed, ReportProperties const& properties);
    QString CollectDetailedPart();
    void Upload(bool detailed, SUMMARY_KIND kind, unsigned int number, QMap<QString, QString> const& targeting,
                QString const& text);
    // Runs the operation on the GUI thread and waits for it; it is skipped
    // once the run has been cancelled, which Cancel decides on that thread.
    void CallGui(unsigned int number, std::function<void()> const& operation);
    bool IsCanceled(unsigned int number) const;
    void EndRun(unsigned int number);

    // GUI thread.
    void GuiInvoker_SetCollectingState(bool detailed, SUMMARY_KIND kind);
    void GuiInvoker_SummaryCollectingCompleted(bool detailed, SUMMARY_KIND kind, QString const& text);
    void GuiInvoker_SetSendingState(bool detailed, SUMMARY_KIND kind);
    void GuiInvoker_SetSendingResultState(bool detailed, SUMMARY_KIND kind, QString const& reportId);
    void GuiInvoker_SetSendingFailedState(bool detailed, SUMMARY_KIND kind);
    void GuiInvoker_ShowSummaryForm(bool detailed, SUMMARY_KIND kind);
    void GuiInvoker_HideSummaryForm(bool detailed, SUMMARY_KIND kind);

    mutable QMutex syncRoot_;
    // Signalled whenever a run ends.
    QWaitCondition runEnded_;
    bool isCollecting_ = false;
    bool isSending_ = false;
    QString reportText_;
    // Runs begun and not yet ended.
    QSet<unsigned int> pendingRuns_;
    QList<std::shared_ptr<DetailedReportScript>> runningScripts_;
    unsigned int sequenceNumber_ = 0;
    // Runs up to this number were cancelled.
    unsigned int canceledUpTo_ = 0;
    int reportFileIndex_ = 0;
    System::SynchronizeInvoke* guiInvoker_;
    std::unique_ptr<ReportFolder> folder_;

    static SummaryGenerator* instance_;
    static QString interpreter_;
};

} // namespace Support
} // namespace Zorv

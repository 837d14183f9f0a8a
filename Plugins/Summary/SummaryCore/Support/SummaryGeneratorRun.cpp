// One report run, on a thread of its own: the body, the detailed part, then
// the editor, the event alone or the upload by kind. Every GUI call waits for
// the GUI thread and is skipped once the run has been cancelled.
#include "AgentCore/AgentSettings.h"
#include "Basis/System/Logger.h"
#include "Basis/System/SynchronizeInvoke.h"
#include "Plugins/Summary/SummaryCore/Support/DetailedReportScript.h"
#include "Plugins/Summary/SummaryCore/Support/DiagnosticReportUpload.h"
#include "Plugins/Summary/SummaryCore/Support/ReportProperties.h"
#include "Plugins/Summary/SummaryCore/Support/SummaryGenerator.h"
#include "Plugins/Summary/SummaryCore/Support/SummarySettings.h"
#include "Plugins/Summary/SummaryFrame/Localization/SummaryResourceManager.h"

namespace Zorv {
namespace Support {

namespace {

// The output files "netinfo0.txt" to "netinfo9.txt" take turns.
int const ReportFileCount = 10;

// What the service cached for the last device that had service, also while
// none is attached.
QMap<QString, QString> CachedTargeting()
{
    QMap<QString, QString> values;
    for (char const* key : {"cached_imsi", "cached_imei", "cached_iccid", "cached_mac", "cached_short_device_id"})
        values.insert(key, AgentSettings::GetCachedTargetingParameter(key));
    return values;
}

} // namespace

void SummaryGenerator::GenerateSummaryRoutine(bool detailed, SUMMARY_KIND kind, unsigned int number)
{
    System::SynchronizeInvoke::SetCurrentThreadName("SummaryGenerator::GenerateSummaryRoutine(kind = " +
                                                    SUMMARY_KIND_ToString(kind) + ")");
    ReportProperties properties;
    CallGui(number, [&] { properties = ReportProperties::TakeFromApp(); });
    QString text;
    bool collected = true;
    try
    {
        text = CollectReport(detailed, properties);
    }
    catch (...)
    {
        LOG_ERROR("SummaryGenerator: the report's text could not be written; the run ends");
        collected = false;
    }
    {
        QMutexLocker lock(&syncRoot_);
        if (!isCollecting_)
        {
            lock.unlock();
            EndRun(number);
            return;
        }
        isCollecting_ = false;
        isSending_ = collected && kind == SUMMARY_KIND_DiagnosticReport;
        if (collected)
            reportText_ = text;
    }
    if (!collected)
        CallGui(number, [&] {
            if (kind == SUMMARY_KIND_DiagnosticReport)
                GuiInvoker_SetSendingFailedState(detailed, kind);
            else
                GuiInvoker_HideSummaryForm(detailed, kind);
        });
    else
    {
        CallGui(number, [&] { GuiInvoker_SummaryCollectingCompleted(detailed, kind, text); });
        if (kind == SUMMARY_KIND_DiagnosticReport)
        {
            CallGui(number, [&] { GuiInvoker_SetSendingState(detailed, kind); });
            Upload(detailed, kind, number, CachedTargeting(), text);
        }
        else
            // Hiding cancels the run: the editor opens in the same call.
            CallGui(number, [&] {
                GuiInvoker_HideSummaryForm(detailed, kind);
                if (kind == SUMMARY_KIND_Notepad)
                    ShowSummaryInNotepad();
            });
    }
    EndRun(number);
}

QString SummaryGenerator::CollectReport(bool detailed, ReportProperties const& properties)
{
    System::StringBuilder builder;
    AppendCommonReportBody(builder, properties);
    if (detailed)
    {
        QString const part = CollectDetailedPart();
        if (!part.isNull())
        {
            builder.WriteLine();
            builder << part;
            builder.WriteLine();
        }
    }
    return builder.ToString();
}

QString SummaryGenerator::CollectDetailedPart()
{
    Localization::SummaryResourceManager* resources = Localization::SummaryResourceManager::GetInstance();
    if (!folder_ || resources == nullptr)
    {
        LOG_WARN("SummaryGenerator: no " << (folder_ ? "script" : "private folder") << "; no detailed part");
        return QString();
    }
    DetailedReportScript::Options options;
    options.interpreter = interpreter_;
    options.operatorHost = SummarySettings::GetOperatorHost();
    options.referenceHost = SummarySettings::GetReferenceHost();
    options.timeLimitMilliseconds = SummarySettings::GetScriptTimeLimitMilliseconds();
    auto const script = std::make_shared<DetailedReportScript>(GetFolder(), options);
    int index;
    {
        QMutexLocker lock(&syncRoot_);
        index = reportFileIndex_;
        reportFileIndex_ = (reportFileIndex_ + 1) % ReportFileCount;
        if (!isCollecting_)
            return QString();
        runningScripts_ << script;
    }
    QString const output = script->Run(resources->DetailedReportFileContent(), index);
    QMutexLocker lock(&syncRoot_);
    runningScripts_.removeOne(script);
    return isCollecting_ ? output : QString();
}

void SummaryGenerator::Upload(bool detailed, SUMMARY_KIND kind, unsigned int number,
                              QMap<QString, QString> const& targeting, QString const& text)
{
    QString const url = DiagnosticReportUpload::BuildUrl(SummarySettings::GetUploadUrl(), detailed, targeting);
    DiagnosticReportUpload::Answer const answer = DiagnosticReportUpload::Send(url, text);
    {
        // A cancelled or superseded run's late answer is dropped.
        QMutexLocker lock(&syncRoot_);
        if (sequenceNumber_ != number || !isSending_)
            return;
        isSending_ = false;
    }
    CallGui(number, [&] {
        if (answer.accepted)
            GuiInvoker_SetSendingResultState(detailed, kind, answer.reportId);
        else
            GuiInvoker_SetSendingFailedState(detailed, kind);
    });
}

} // namespace Support
} // namespace Zorv

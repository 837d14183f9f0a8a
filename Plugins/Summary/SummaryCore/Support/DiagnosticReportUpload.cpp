#include "Plugins/Summary/SummaryCore/Support/DiagnosticReportUpload.h"

#include "Basis/System/HttpUtils.h"
#include "Basis/System/Logger.h"
#include "Basis/System/PlainTextProperties.h"
#include "Basis/System/StringUtils.h"

#include <QUrl>

namespace Zorv {
namespace Support {

using System::HttpUtils;

char const* const DiagnosticReportUpload::TargetingKeys[] = {"cached_imsi", "cached_imei", "cached_iccid",
                                                              "cached_mac", "cached_short_device_id"};

namespace {

QString const ShowReportIdPrefix = "show_report_id=";

void LogFailure(QString const& url, QString const& reason)
{
    LOG_WARN("DiagnosticReportUpload: the report was not taken by " << QUrl(url).host() << ": " << reason);
}

} // namespace

QString DiagnosticReportUpload::BuildUrl(QString const& baseUrl, bool detailed,
                                         QMap<QString, QString> const& cachedTargeting)
{
    System::PlainTextProperties parameters;
    for (char const* key : TargetingKeys)
        parameters.Merge(key, cachedTargeting.value(key));
    return baseUrl + "?report_type=" + (detailed ? "full" : "short") + "&" + parameters.GetHttpUrlParameters(true);
}

DiagnosticReportUpload::Answer DiagnosticReportUpload::ReadAnswer(QString const& text)
{
    QStringList const lines = System::StringUtils::SplitLines(text);
    Answer answer;
    if (lines.size() < 2 || lines[0] != "OK")
        return answer;
    answer.accepted = true;
    answer.reportId = lines[1];
    for (int i = 2; i < lines.size(); ++i)
        if (lines[i].startsWith(ShowReportIdPrefix, Qt::CaseInsensitive) &&
            lines[i].mid(ShowReportIdPrefix.size()) == "0")
        {
            answer.reportId.clear();
            break;
        }
    return answer;
}

DiagnosticReportUpload::Answer DiagnosticReportUpload::Send(QString const& url, QString const& report)
{
    if (!HttpUtils::IsHttpsUrl(url))
    {
        LogFailure(url, "not an https address; nothing was sent");
        return Answer();
    }
    QByteArray const body = report.toUtf8();
    Answer answer;
    try
    {
        // The server's protocol: the report without its closing line end.
        answer = ReadAnswer(HttpUtils::UploadAndDownloadToString(url, body.constData(), qMax(0, body.size() - 1),
                                                                 HttpUtils::ProgressDelegate()));
    }
    catch (System::HttpException const& failure)
    {
        // The exception's text holds the whole address with its query.
        LogFailure(url, failure.GetStatusCode() >= 0 ? QString("status %1").arg(failure.GetStatusCode())
                                                     : QString("no answer (connection, trust or time-out)"));
        return Answer();
    }
    if (!answer.accepted)
        LogFailure(url, "the answer is not an acceptance");
    return answer;
}

} // namespace Support
} // namespace Zorv

#include "Service/Statistics/ServiceStatisticsManager.h"

#include "Basis/System/Environment.h"
#include "Basis/System/HttpUtils.h"
#include "Basis/System/IO/Directory.h"
#include "Basis/System/IO/File.h"
#include "Basis/System/IO/IOException.h"
#include "Basis/System/IO/Path.h"
#include "Basis/System/Logger.h"
#include "Basis/System/Type.h"
#include "Service/ServerConfiguration.h"
#include "Service/ServiceSettings.h"
#include "Service/Statistics/StatisticsChecksum.h"

#include <QUrl>
#include <QtEndian>

namespace Zorv {
namespace Statistics {

using System::CriticalSectionLock;
using System::DateTime;
using System::Delegate;
using System::SynchronizeInvoke;
using System::TimeSpan;

namespace {

int const ReportChecksumSize = 4;
// Any fixed byte value: XOR with it undoes itself.
char const ScrambleKey = static_cast<char>(0xA7);
// "StatPathID" when the installation names no path of its own.
uint32_t const NoStatPathId = 4294967295u;

QString ManagerName()
{
    return System::Type::GetShortName<ServiceStatisticsManager>();
}

struct ReportKind
{
    ServiceStatisticsManager::REPORT_TYPE type;
    QString directory;
    QString extension;
    TimeSpan keepingTime;
};

} // namespace

ServiceStatisticsManager::REPORT_TYPES const ServiceStatisticsManager::ALL_REPORT_TYPES =
    REPORT_TYPES(REPORT_TYPE_Statistics) | REPORT_TYPE_UpdateStatistics;
QString const ServiceStatisticsManager::STATISTICS_REPORT_FILE_EXT = "tsr";
QString const ServiceStatisticsManager::UPDATE_REPORT_FILE_EXT = "usr";
TimeSpan const ServiceStatisticsManager::REPORT_ACTUALITY_TIME(62 * 86400);
TimeSpan const ServiceStatisticsManager::UPDATE_REPORT_ACTUALITY_TIME(3 * 86400);

QString ServiceStatisticsManager::GetUpdateStatDir()
{
    return System::IO::Path::Combine(GetStatDir(), "UpdateReports");
}

QString ServiceStatisticsManager::GetStatisticsServerUrl()
{
    QString const base = ServerConfiguration::GetStatisticsServerUrl();
    uint32_t const pathId = ServiceSettings::GetStatPathID();
    if (pathId == NoStatPathId)
        return base + "TRELKA/PushReport/";
    return base + "TRELKA" + QString::number(pathId) + "d/PushReport/";
}

QByteArray ServiceStatisticsManager::ScrambleReportBytes(QByteArray bytes)
{
    for (char& byte : bytes)
        byte ^= ScrambleKey;
    return bytes;
}

void ServiceStatisticsManager::SerializeReport(QString const& directory, DateTime const& reportTime, bool uniqueName,
                                               QString const& report, QString const& extension)
{
    if (report.isEmpty())
        return;
    QString name = reportTime.FormatIsoDate(true);
    if (uniqueName)
        name += QString("_%1_%2.%3")
                    .arg(reportTime.Format(true, "%H%M%S"))
                    .arg(System::Environment::GetRandomNumber(1000, 9999))
                    .arg(extension);
    else
        name += "." + extension;
    QString const path = System::IO::Path::Combine(directory, name);
    // The final line end is left out: every report has one.
    QByteArray const stored = ScrambleReportBytes(report.toUtf8().chopped(1));
    uchar checksum[ReportChecksumSize];
    qToLittleEndian<quint32>(StatisticsChecksum::Compute(stored), checksum);
    try
    {
        System::IO::File::WriteAllSecretBytes(
            path, QByteArray(reinterpret_cast<char const*>(checksum), ReportChecksumSize) + stored);
    }
    catch (System::IO::IOException const& e)
    {
        LOG_ERROR("Report file " << path << " not written: " << e.GetMessage());
    }
}

void ServiceStatisticsManager::PostSendReports(REPORT_TYPES reportTypes)
{
    QSharedPointer<System::SingleThreadSynchronizeInvoke> const queue = invoker_;
    if (queue)
        queue->InvokeEntry(new SynchronizeInvoke::ThreadMethodEntryTN<void, REPORT_TYPES>(
            SynchronizeInvoke::Asynchronous,
            Delegate<void(REPORT_TYPES)>(this, &ServiceStatisticsManager::SendReports), reportTypes));
}

void ServiceStatisticsManager::SendReports(REPORT_TYPES reportTypes)
{
    LOG_INFO(ManagerName() << "::SendReports(reportTypes = " << static_cast<int>(reportTypes) << ")");
    // Reports carry machine and device identities: none leaves without consent.
    if (!enabled_)
        return;
    QString const url = GetStatisticsServerUrl();
    if (!System::HttpUtils::IsHttpsUrl(url))
    {
        LOG_ERROR("Reports are not sent to " << url << ": not an https address");
        return;
    }
    // Looked up before the lock: the measurements wait on it. The stop does
    // not wait for a name server that never answers.
    if (!System::HttpUtils::IsResolvableHost(QUrl(url).host(),
                                             System::Delegate<bool()>([this] { return !IsStarted(); })))
        return;
    ReportKind const kinds[] = {
        {REPORT_TYPE_Statistics, GetStatDir(), STATISTICS_REPORT_FILE_EXT, REPORT_ACTUALITY_TIME},
        {REPORT_TYPE_UpdateStatistics, GetUpdateStatDir(), UPDATE_REPORT_FILE_EXT, UPDATE_REPORT_ACTUALITY_TIME},
    };
    CriticalSectionLock guard(lock_);
    // An update event may come while the manager stops: its queue takes nothing more.
    if (isSendRunInProgress_ || !isStarted_ || !invoker_)
        return;
    DateTime const now = DateTime::Now();
    for (ReportKind const& kind : kinds)
    {
        if (!reportTypes.testFlag(kind.type))
            continue;
        for (QString const& name : System::IO::Directory::GetFiles(kind.directory, "*." + kind.extension))
        {
            QString const path = System::IO::Path::Combine(kind.directory, name);
            DateTime date;
            if (DateTime::TryParseIsoDate(System::IO::Path::GetFileNameWithoutExtension(name), true, date) &&
                !(date + kind.keepingTime < now))
            {
                pendingReports_.append(path);
                continue;
            }
            try
            {
                System::IO::File::SafeDelete(path, QString());
            }
            catch (System::IO::IOException const& e)
            {
                LOG_ERROR(e.GetMessage());
            }
        }
    }
    isSendRunInProgress_ = !pendingReports_.isEmpty();
    if (isSendRunInProgress_)
        invoker_->InvokeEntry(new SynchronizeInvoke::ThreadMethodEntryTN<void>(
            SynchronizeInvoke::Asynchronous,
            Delegate<void()>(this, &ServiceStatisticsManager::Invoker_SendFirstStatisticsReport)));
}

void ServiceStatisticsManager::Invoker_SendFirstStatisticsReport()
{
    QString path;
    {
        CriticalSectionLock guard(lock_);
        if (pendingReports_.isEmpty())
        {
            isSendRunInProgress_ = false;
            return;
        }
        path = pendingReports_.takeFirst();
    }
    SendReportFile(path);
    // One file per entry, so that the timers run between two uploads.
    invoker_->InvokeEntry(new SynchronizeInvoke::ThreadMethodEntryTN<void>(
        SynchronizeInvoke::Asynchronous,
        Delegate<void()>(this, &ServiceStatisticsManager::Invoker_SendFirstStatisticsReport)));
}

void ServiceStatisticsManager::SendReportFile(QString const& path)
{
    bool const isUpdateReport = path.endsWith("." + UPDATE_REPORT_FILE_EXT);
    QByteArray const payload = DeserializeChecksummedFile(path);
    // A damaged file waits for its keeping time; it is never sent.
    if (payload.isEmpty())
        return;
    QByteArray const report = ScrambleReportBytes(payload);
    QMap<QString, QString> headers;
    headers["TRELKA_REPORT_SENDING_TIME_UTC"] = DateTime::Now().FormatIso(false);
    headers["TRELKA_REPORT_CHECKSUM"] = QString::number(StatisticsChecksum::Compute(report));
    headers["TRELKA_REPORT_SERVICE"] = "cm";
    {
        CriticalSectionLock guard(lock_);
        uploadTotal_ = -1;
        uploadSent_ = -1;
    }
    try
    {
        System::HttpUtils::UploadBytes(
            GetStatisticsServerUrl(), report.constData(), report.size(), headers,
            System::HttpUtils::ProgressDelegate(this, &ServiceStatisticsManager::UpdateUploadProgress));
    }
    catch (System::HttpCanceledException const&)
    {
        // The manager stops; the file goes at a later start.
        return;
    }
    catch (System::HttpException const& e)
    {
        CriticalSectionLock guard(lock_);
        // The client reports progress from the start: "failed" means nothing was sent.
        if (uploadSent_ <= 0)
            LOG_WARN(System::Type::GetShortName(typeid(e)) << ": Sending report from file '" << path
                                                           << "' failed: " << e.GetMessage());
        else
            LOG_WARN(System::Type::GetShortName(typeid(e))
                     << ": Sending report from file '" << path << "' of size " << uploadTotal_
                     << " was terminated. Uploaded bytes: " << uploadSent_ << " (" << e.GetMessage() << ")");
        if (!isUpdateReport && System::Environment::IsInternetAvailable())
            ++rawStatistics_.FailedStatisticsSendingsCount;
        return;
    }
    try
    {
        System::IO::File::SafeDelete(path, QString());
    }
    catch (System::IO::IOException const& e)
    {
        LOG_ERROR(e.GetMessage());
    }
}

bool ServiceStatisticsManager::UpdateUploadProgress(long long total, long long sent)
{
    CriticalSectionLock guard(lock_);
    uploadTotal_ = total;
    uploadSent_ = sent;
    return isStarted_;
}

void ServiceStatisticsManager::Invoker_SendUpdateReportsTimerRoutine()
{
    LOG_INFO(ManagerName() << "::Invoker_SendUpdateReportsTimerRoutine()");
    SendReports(REPORT_TYPE_UpdateStatistics);
}

} // namespace Statistics
} // namespace Zorv

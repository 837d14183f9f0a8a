/*
 * Keeps the current statistics period on disk so that it survives a restart. Writing copies the
 * period under the lock, encodes it and puts a checksum in front. Reading checks the sum, then the
 * version, and only then fills the members. When the content cannot be used, StartNewPeriod()
 * takes over, and a file that exists is handed to KeptAside before that, because the next flush
 * writes to the same path.
 */
#include "Service/Statistics/ServiceStatisticsManager.h"

#include "Basis/Communication/ProtocolMessage.h"
#include "Basis/Communication/SerializationException.h"
#include "Basis/System/IO/File.h"
#include "Basis/System/IO/IOException.h"
#include "Basis/System/IO/KeptAside.h"
#include "Basis/System/Logger.h"
#include "Basis/System/ProductVersion.h"
#include "Basis/System/SystemError.h"
#include "Basis/System/Version.h"
#include "Service/Statistics/StatisticsChecksum.h"

#include <QFile>
#include <QtEndian>
#include <cerrno>

namespace Zorv {
namespace Statistics {

using Communication::ProtocolMessage;
using System::CriticalSectionLock;

namespace {

int const ChecksumSize = 4;

// The version of the file's layout; another version is not read.
System::Version FileVersion()
{
    return System::Version(ProductVersion::MAJOR, ProductVersion::MINOR, ProductVersion::PATCH, ProductVersion::BUILD);
}

} // namespace

void ServiceStatisticsManager::SerializeRawStatistics()
{
    System::DateTime start;
    System::DateTime end;
    ServiceRawStatistics statistics;
    {
        // A shared copy: the lock is not held while the period is encoded and written.
        CriticalSectionLock guard(lock_);
        start = periodStart_;
        end = periodEnd_;
        statistics = rawStatistics_;
    }
    ProtocolMessage message;
    // The reader takes these in the same order. The version stands first so that a file of another
    // version is refused before any member is touched.
    message << FileVersion() << start << end;
    ServiceRawStatistics::Serialize(message, statistics);
    // fromRawData() copies nothing, so message must outlive payload.
    QByteArray const payload = QByteArray::fromRawData(message.GetBuffer(), message.GetBufferLen());
    uchar checksum[ChecksumSize];
    qToLittleEndian<quint32>(StatisticsChecksum::Compute(payload), checksum);
    try
    {
        // Atomic, so that a crash leaves the old period or the new one.
        System::IO::File::WriteAllSecretBytes(GetRawStatisticsPath(),
                                              QByteArray(reinterpret_cast<char const*>(checksum), ChecksumSize) +
                                                  payload);
    }
    catch (System::IO::IOException const&)
    {
        // Memory stays the master; the next flush tries again.
    }
}

QByteArray ServiceStatisticsManager::DeserializeChecksummedFile(QString const& path)
{
    QByteArray content;
    try
    {
        content = System::IO::File::ReadAllBytes(path);
    }
    catch (System::IO::IOException const&)
    {
        return QByteArray();
    }
    // A file of 4 bytes or fewer has no payload behind the checksum and gives the same empty
    // result as a failed read or a wrong sum.
    if (content.size() <= ChecksumSize)
        return QByteArray();
    quint32 const stored = qFromLittleEndian<quint32>(reinterpret_cast<uchar const*>(content.constData()));
    QByteArray const payload = content.mid(ChecksumSize);
    return StatisticsChecksum::Compute(payload) == stored ? payload : QByteArray();
}

void ServiceStatisticsManager::DeserializeRawStatistics()
{
    CriticalSectionLock guard(lock_);
    QString const path = GetRawStatisticsPath();
    QByteArray const payload = DeserializeChecksummedFile(path);
    if (payload.isEmpty())
    {
        // No file yet is a first start's state; one that is there but unreadable is a fault.
        if (QFile::exists(path))
        {
            LOG_ERROR("Incorrect raw statistics file");
            KeepRawStatisticsFileAside(path);
        }
        StartNewPeriod();
        return;
    }
    try
    {
        ProtocolMessage message;
        message.AppendBuffer(payload);
        System::Version version;
        message >> version;
        // The four numbers are the product's, so a different build number alone sends the file to
        // the handler below.
        if (version != FileVersion())
            throw Communication::SerializationException("Raw statistics of another version");
        message >> periodStart_ >> periodEnd_;
        ServiceRawStatistics::Deserialize(message, rawStatistics_);
    }
    catch (...)
    {
        // Reading may have stopped halfway, with some members already overwritten.
        // StartNewPeriod() clears the records, so half-read ones do not stay.
        LOG_WARN("Incorrect raw statistics file");
        KeepRawStatisticsFileAside(path);
        StartNewPeriod();
    }
}

void ServiceStatisticsManager::KeepRawStatisticsFileAside(QString const& path)
{
    QString const aside = System::IO::KeptAside::Keep(path);
    if (!aside.isEmpty())
        LOG_ERROR("Raw statistics file " << path << " kept aside as " << aside);
    else
        LOG_ERROR("Raw statistics file " << path
                                         << " cannot be kept aside: " << System::SystemErrorText(errno));
}

void ServiceStatisticsManager::StartNewPeriod()
{
    // DeserializeRawStatistics() calls this with lock_ already held, so the lock must let the same
    // thread enter again.
    CriticalSectionLock guard(lock_);
    CalculateReportTimes(System::DateTime::Now());
    rawStatistics_.Clear();
    // The set goes with the records, since it only tells which of them are exempt from the limit.
    alwaysKeptUsers_.clear();
    UpdateMainDeviceConnectionInfoNotConnected();
    UpdateWifiDeviceConnectionInfoNotConnected();
    UpdateFixedDeviceConnectionInfoNotConnected();
    ProcessReportStarted();
}

} // namespace Statistics
} // namespace Zorv

#include "ModemLink/Network/Device.h"

#include "Basis/Security/SecureFile.h"
#include "Basis/System/IO/File.h"
#include "Basis/System/IO/Path.h"
#include "Basis/System/Logger.h"

#include <QDir>
#include <QFileInfo>

namespace Zorv {
namespace Network {

using System::CriticalSectionLock;
using System::Version;

namespace {

char const* const CheckFailed = ": Could not check firmware update in content. ";

// The executable files of the folder, in the folder listing's order.
QStringList ListExecutables(QString const& directory)
{
    QStringList names;
    QDir const folder(QFileInfo(directory).absoluteFilePath());
    for (QFileInfo const& file : folder.entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase))
    {
        if (System::IO::File::IsExecutable(file.absoluteFilePath()))
            names << file.fileName();
    }
    return names;
}

} // namespace

bool Device::TryExtractFirmwareVersion(QString const& text, Version& version, QRegExp const& pattern)
{
    QRegExp search(pattern);
    int const groups = search.captureCount();
    if (groups < 1 || groups > 4)
    {
        LOG_ERROR("Device" << ": Incorrect regexp passed to TryExtractFirmwareVersion: " << pattern.pattern());
        return false;
    }
    if (search.indexIn(text, 0) < 0)
    {
        LOG_INFO("Device" << ": A version string '" << text << "' did not match the regexp: " << pattern.pattern()
                          << ". Considering a very old version");
        version = Version();
        return true;
    }
    int parts[4] = {0, 0, 0, 0};
    for (int group = 1; group <= groups; ++group)
    {
        bool converted = false;
        parts[group - 1] = search.cap(group).toInt(&converted, 10);
        if (!converted)
            return false;
    }
    version = Version(parts[0], parts[1], parts[2], parts[3]);
    return true;
}

void Device::CheckFirmwareUpdateAvailableInContent()
{
    bool const wasAvailable = IsFirmwareUpdateAvailable();
    SetFirmwareUpdateAvailable(false);
    QString const name = GetShortClassName();
    QString const firmware = GetDeviceInfo().firmwareVersion;
    if (firmware.isEmpty())
    {
        LOG_WARN(name << CheckFailed << "Device's FW string is empty");
        return;
    }
    Version deviceVersion;
    if (!TryExtractFirmwareVersion(firmware, deviceVersion, GetFirmwareVersionPattern()))
    {
        LOG_WARN(name << CheckFailed << "Cannot parse Device's firmware to Version: " << firmware);
        return;
    }
    QString const contentPath = GetFirmwareUpdateContentPath();
    if (contentPath.isEmpty())
    {
        LOG_WARN(name << CheckFailed << "Unknown content path");
        return;
    }
    if (!QFileInfo(contentPath).isDir())
        return;
    QStringList const executables = ListExecutables(contentPath);
    if (executables.size() != 1)
    {
        LOG_WARN("Could not find exactly one executable in the content dir. Found " << executables.size() << ":");
        for (QString const& executable : executables)
            LOG_WARN(executable);
        return;
    }
    QString const updater = executables.first();
    // The agent runs the updater with administrator rights: only signed content will do.
    if (!Security::SecureFile::IsTrustedFile(QDir(contentPath).absoluteFilePath(updater)))
    {
        LOG_WARN(name << CheckFailed << "The firmware updater is not trusted: " << updater);
        return;
    }
    Version contentVersion;
    if (!TryExtractFirmwareVersion(updater, contentVersion, GetFirmwareVersionPattern()))
    {
        LOG_WARN(name << CheckFailed << "Cannot parse Content's firmware to Version: " << updater);
        return;
    }
    if (contentVersion.CompareTo(deviceVersion) <= 0)
        return;
    if (!wasAvailable)
        OnFirmwareUpdateDetected();
    SetFirmwareUpdateAvailable(true);
    SetFirmwareUpdateNewVersion(updater);
    SetFirmwareUpdateOldVersion(firmware);
}

bool Device::IsFirmwareUpdateAvailable() const
{
    CriticalSectionLock guard(GetDeviceLock());
    return firmwareUpdateAvailable_;
}

void Device::SetFirmwareUpdateAvailable(bool available)
{
    CriticalSectionLock guard(GetDeviceLock());
    firmwareUpdateAvailable_ = available;
}

void Device::SetFirmwareUpdateOldVersion(QString const& version)
{
    CriticalSectionLock guard(GetDeviceLock());
    firmwareUpdateOldVersion_ = version;
}

void Device::SetFirmwareUpdateNewVersion(QString const& version)
{
    CriticalSectionLock guard(GetDeviceLock());
    firmwareUpdateNewVersion_ = version;
}

QString Device::GetFirmwareUpdateOldVersion() const
{
    if (!IsFirmwareUpdateAvailable())
        return QString();
    CriticalSectionLock guard(GetDeviceLock());
    return firmwareUpdateOldVersion_;
}

QString Device::GetFirmwareUpdateNewVersion() const
{
    if (!IsFirmwareUpdateAvailable())
        return QString();
    CriticalSectionLock guard(GetDeviceLock());
    return firmwareUpdateNewVersion_;
}

void Device::StartFirmwareUpdate()
{
}

QString Device::GetExternalFirmwareUpdateExecutable() const
{
    return QStringLiteral("FirmwareUpdater");
}

QString Device::GetExternalFirmwareUpdateArguments() const
{
    return System::IO::Path::QuoteFileName(GetFirmwareUpdateContentPath());
}

QString Device::GetFirmwareUpdateContentPath() const
{
    return QString();
}

QRegExp Device::GetFirmwareVersionPattern() const
{
    return QRegExp();
}

} // namespace Network
} // namespace Zorv

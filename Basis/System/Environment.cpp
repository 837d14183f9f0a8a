// Facts of the operating system, the machine and the user.
#include "Basis/System/Environment.h"

#include "Basis/System/EventHandle.h"
#include "Basis/System/OsRelease.h"

#include <QFile>
#include <QStringList>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace Zorv {
namespace System {

namespace {

CriticalSection& OsReleaseLock()
{
    static CriticalSection lock;
    return lock;
}

QString& OsReleaseOverride()
{
    static QString path;
    return path;
}

QMap<QString, QString> ReadOsRelease()
{
    QString overridePath;
    {
        CriticalSectionLock guard(OsReleaseLock());
        overridePath = OsReleaseOverride();
    }
    if (!overridePath.isEmpty())
        return OsRelease::Read({overridePath});
    return OsRelease::Read({"/etc/os-release", "/usr/lib/os-release"});
}

QString ReadFirmwareText(char const* path)
{
    QFile file(QString::fromLatin1(path));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.read(256)).trimmed();
}

} // namespace

Version Environment::GetOperatingSystemVersion()
{
    return OsRelease::VersionFromId(ReadOsRelease().value("VERSION_ID"));
}

QString Environment::GetOperatingSystemFullName()
{
    return ReadOsRelease().value("NAME");
}

QString Environment::GetOsReleaseValue(QString const& key)
{
    return ReadOsRelease().value(key);
}

void Environment::SetOsReleasePath(QString const& path)
{
    CriticalSectionLock guard(OsReleaseLock());
    OsReleaseOverride() = path;
}

QString Environment::GetComputerManufacturer()
{
    return ReadFirmwareText("/sys/class/dmi/id/sys_vendor");
}

QString Environment::GetComputerModel()
{
    return ReadFirmwareText("/sys/class/dmi/id/product_name");
}

bool Environment::IsInternetAvailable()
{
    return true;
}

QString Environment::GetUserSid()
{
    long const suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(suggested > 0 ? static_cast<size_t>(suggested) : 16384u);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr)
        return QString();
    return QString::number(found->pw_uid);
}

bool Environment::IsElevationEnabled()
{
    return true;
}

bool Environment::IsUserElevatable()
{
    return true;
}

QString Environment::SessionId_ToString(uint32_t id)
{
    return id == INVALID_SESSION_ID ? QString("INVALID_SESSION_ID") : QString::number(id);
}

bool Environment::StartInteractiveProcess(QString const&, bool)
{
    return false;
}

} // namespace System
} // namespace Zorv

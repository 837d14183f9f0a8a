/*
 * Prepares the settings store at the service's start and provides the values that are made once
 * and then kept: the time of the first start and two generated identities. InitializeSettings has
 * to run before the other accessors, since it selects the domain they read. Each read-then-write
 * sequence holds Settings::SyncRoot throughout.
 */
#include "Service/ServiceSettings.h"

#include "Basis/System/Guid.h"
#include "Basis/System/RegistryUtils.h"
#include "Basis/System/RuntimePaths.h"
#include "Basis/System/Settings.h"

#include <algorithm>

namespace Zorv {

using System::CriticalSectionLock;
using System::DateTime;
using System::Settings;

char const* const ServiceSettings::DOMAIN = "com.zorv.VelantaInternet";
char const* const ServiceSettings::MACHINE_ID_DOMAIN = "com.zorv";

namespace {

char const* const FirstStartTimeKey = "FirstStartTime";
char const* const MachineIdKey = "MachineId";
char const* const InstallationIdKey = "InstallationId";

QString NewIdentity()
{
    return System::Guid::Generate().ToString().toLower();
}

} // namespace

bool ServiceSettings::InitializeSettings()
{
    CriticalSectionLock guard(Settings::SyncRoot);
    Settings::InitializeSettings(DOMAIN);
    // Runs before KeepSecretDomainsOwnerOnly, so that an identities file the move has just created
    // is covered by it as well.
    MoveIdentitiesOutOfSharedDomain();
    bool const droppedCatalogueCache = DropCatalogueCacheSettings();
    KeepSecretDomainsOwnerOnly();
    // Rewritten only when missing or in the future: rewriting it whenever less
    // than a day had passed kept a machine started daily at day 0 for ever.
    DateTime const now = DateTime::Now();
    uint64_t const stored = Settings::GetGlobalQword(FirstStartTimeKey, 0);
    if (stored == 0 || static_cast<qint64>(stored) > now.GetSeconds())
        Settings::SetGlobalQword(FirstStartTimeKey, static_cast<uint64_t>(now.GetSeconds()));
    return droppedCatalogueCache;
}

int ServiceSettings::GetDaysFromFirstStart()
{
    CriticalSectionLock guard(Settings::SyncRoot);
    DateTime const now = DateTime::Now();
    DateTime const firstStart(
        static_cast<qint64>(Settings::GetGlobalQword(FirstStartTimeKey, static_cast<uint64_t>(now.GetSeconds()))));
    // With no stored time the first start counts as now, which gives 0. A clock set back after the
    // start would give a negative difference, hence the floor.
    return std::max(0, now.GetDaysDiff(true, firstStart));
}

QString ServiceSettings::GetInstallLocation()
{
    return System::RuntimePaths::GetGlobalDataDirectory() + "/";
}

QString ServiceSettings::GetMachineId()
{
    // Held from the read to the write, so two threads that both find no id cannot each generate
    // one and return different values.
    CriticalSectionLock guard(Settings::SyncRoot);
    QString id = System::RegistryUtils::ReadGlobalStringVariable(MACHINE_ID_DOMAIN, MachineIdKey, QString());
    if (!id.isEmpty())
        return id;
    id = NewIdentity();
    System::RegistryUtils::WriteGlobalStringVariable(MACHINE_ID_DOMAIN, MachineIdKey, id);
    return id;
}

QString ServiceSettings::GetInstallationId()
{
    CriticalSectionLock guard(Settings::SyncRoot);
    QString id = Settings::GetGlobalString(InstallationIdKey, QString());
    // An empty stored text counts as missing and is replaced.
    if (id.isEmpty())
    {
        id = NewIdentity();
        Settings::SetGlobalString(InstallationIdKey, id);
    }
    return id;
}

} // namespace Zorv

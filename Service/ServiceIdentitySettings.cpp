// The subscriber's identities (the targeting cache and the phone numbers by
// IMSI) live in a settings domain of their own that only the service reads:
// the shared domain is open to every user's agent.
#include "Service/ServiceSettings.h"

#include "Basis/System/Logger.h"
#include "Basis/System/RegistryUtils.h"
#include "Basis/System/SettingValue.h"
#include "Basis/System/Settings.h"
#include "Basis/System/SettingsFile.h"
#include "ModemLink/Network/Private/HttpBased/Facilities/HilinkLoginSettings.h"

namespace Zorv {

using System::CriticalSectionLock;
using System::DateTime;
using System::SettingValue;
using System::Settings;
using System::SettingsFile;

char const* const ServiceSettings::IDENTITIES_DOMAIN = "com.zorv.VelantaInternet.Identities";

namespace {

// The bounds table in ServiceSettingBounds.cpp spells these prefixes out again. One changed only
// here matches no entry there, gets a bound of 0 and is written at any length.
QString const PhoneNumbersPrefix = "PhoneNumbers_";
QString const TargetingCachePrefix = "TargetingCache_";
QString const SavedPreferencesPrefix = "SavedConnectionModePreferences_";

SettingsFile IdentitiesFile()
{
    return SettingsFile(System::RegistryUtils::GetGlobalFilePath(ServiceSettings::IDENTITIES_DOMAIN),
                        SettingsFile::Access::OwnerOnly);
}

// Reads the whole identities file on each call and looks the key up. A missing key and a text that
// does not convert to T both give the default, so a caller cannot tell them apart.
template <typename T>
T ReadIdentity(QString const& key, T const& defaultValue)
{
    // The same lock as in WriteIdentity and MoveOutOfSharedDomain, so within the process no read
    // falls between the two halves of a move.
    CriticalSectionLock guard(Settings::SyncRoot);
    QMap<QString, QString> const values = IdentitiesFile().Read();
    auto const found = values.constFind(key);
    T value{};
    return found != values.constEnd() && SettingValue::To(found.value(), value) ? value : defaultValue;
}

// A refused value leaves the old one in place, and the caller is not told. The bound counts key
// and stored text together: "PhoneNumbers_" with a 15-digit IMSI takes 28 of the 256 characters,
// which leaves 228 for the text.
template <typename T>
void WriteIdentity(QString const& key, T const& value)
{
    CriticalSectionLock guard(Settings::SyncRoot);
    QString const stored = SettingValue::From(value);
    if (!ServiceSettings::IsWithinBound(key, stored))
        return;
    IdentitiesFile().Update([&](QMap<QString, QString>& values) {
        // Compared before the insert, after which both sides would be equal. The test for the key
        // is needed because value() gives an empty string for a missing one.
        bool const changed = !values.contains(key) || values.value(key) != stored;
        values.insert(key, stored);
        return changed;
    });
}

// Begins with the prefix of the numbers, so the move out of the shared domain and the bound of 256
// cover the time as well.
QString PhoneNumberTimeKey(QString const& imsi)
{
    return PhoneNumbersPrefix + imsi + "_LastUpdateTime";
}

} // namespace

void ServiceSettings::KeepSecretDomainsOwnerOnly()
{
    for (char const* const domain : {Network::Private::Facilities::HilinkLoginSettings::DOMAIN, IDENTITIES_DOMAIN})
    {
        System::RegistryUtils::KeepDomainOwnerOnly(domain);
        // Reading narrows a file of root's that is open to others.
        SettingsFile(System::RegistryUtils::GetGlobalFilePath(domain), SettingsFile::Access::OwnerOnly).Read();
    }
}

void ServiceSettings::MoveIdentitiesOutOfSharedDomain()
{
    int const moved = MoveOutOfSharedDomain(IdentitiesFile(), [](QString const& key) {
        return key.startsWith(PhoneNumbersPrefix) || key.startsWith(TargetingCachePrefix);
    });
    if (moved > 0)
        LOG_INFO("ServiceSettings: " << moved << " identity values moved out of the shared settings");
}

// Works in three steps: collect the matching values from the shared file, add them to the target,
// then remove them from the shared file.
int ServiceSettings::MoveOutOfSharedDomain(SettingsFile const& target, std::function<bool(QString const&)> const& isMoved)
{
    // InitializeSettings already holds this lock when it gets here on the same thread, so SyncRoot
    // has to be re-entrant.
    CriticalSectionLock guard(Settings::SyncRoot);
    SettingsFile const shared(System::RegistryUtils::GetGlobalFilePath(DOMAIN));
    QMap<QString, QString> moved;
    QMap<QString, QString> const values = shared.Read();
    for (auto entry = values.constBegin(); entry != values.constEnd(); ++entry)
    {
        if (isMoved(entry.key()))
            moved.insert(entry.key(), entry.value());
    }
    // The usual end once an earlier start has moved everything: neither file is updated.
    if (moved.isEmpty())
        return 0;
    // Kept first, removed after: a stop between the two leaves a copy behind,
    // never a loss. A value the service wrote since wins over the old one.
    bool const kept = target.Update([&](QMap<QString, QString>& targetValues) {
        bool changed = false;
        for (auto entry = moved.constBegin(); entry != moved.constEnd(); ++entry)
        {
            if (targetValues.contains(entry.key()))
                continue;
            targetValues.insert(entry.key(), entry.value());
            changed = true;
        }
        return changed;
    });
    // Without a successful update of the target the shared file keeps its values, and the next
    // start finds them there again.
    if (!kept)
        return 0;
    // Removes by key from the map Update hands over, not by writing the earlier snapshot back, so
    // the other settings stay as they are.
    shared.Update([&](QMap<QString, QString>& sharedValues) {
        int removed = 0;
        for (QString const& key : moved.keys())
            removed += sharedValues.remove(key);
        return removed > 0;
    });
    // Counts the keys collected, including those whose old value gave way to one already in the
    // target.
    return moved.size();
}

QString ServiceSettings::GetPhoneNumber(QString const& imsi)
{
    return ReadIdentity(PhoneNumbersPrefix + imsi, QString());
}

void ServiceSettings::SetPhoneNumber(QString const& imsi, QString const& number)
{
    WriteIdentity(PhoneNumbersPrefix + imsi, number);
}

DateTime ServiceSettings::GetPhoneNumberLastUpdateTime(QString const& imsi)
{
    // Seconds as int64_t, the type the setter stores. An IMSI without a stored time reads as
    // DateTime::MinValue.
    return DateTime(ReadIdentity(PhoneNumberTimeKey(imsi), static_cast<int64_t>(DateTime::MinValue.GetSeconds())));
}

void ServiceSettings::SetPhoneNumberLastUpdateTime(QString const& imsi, DateTime const& time)
{
    WriteIdentity(PhoneNumberTimeKey(imsi), static_cast<int64_t>(time.GetSeconds()));
}

Network::DEVICE_CONNECTION_MODE_PREFERENCE ServiceSettings::GetSavedConnectionModePreference(QString const& deviceId)
{
    // Unknown stands for a device with no saved preference, so saving Unknown reads back the same
    // as never having saved one.
    return static_cast<Network::DEVICE_CONNECTION_MODE_PREFERENCE>(
        ReadIdentity(SavedPreferencesPrefix + deviceId, static_cast<int32_t>(Network::DEVICE_CONNECTION_MODE_PREFERENCE_Unknown)));
}

void ServiceSettings::SetSavedConnectionModePreference(QString const& deviceId,
                                                       Network::DEVICE_CONNECTION_MODE_PREFERENCE preference)
{
    WriteIdentity(SavedPreferencesPrefix + deviceId, static_cast<int32_t>(preference));
}

QString ServiceSettings::GetCachedTargetingParameter(QString const& name)
{
    return ReadIdentity(TargetingCachePrefix + name, QString());
}

void ServiceSettings::SetCachedTargetingParameter(QString const& name, QString const& value)
{
    WriteIdentity(TargetingCachePrefix + name, value);
}

} // namespace Zorv

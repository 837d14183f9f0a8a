// The catalogue the update check keeps and its tag, in a settings file of
// their own that only they read, with a cap of its own: a catalogue at the
// fetch's cap, each byte written as up to four (a control character's
// "\xHH"), is four times the shared file's cap.
#include "Service/ServiceSettings.h"

#include "Basis/System/Logger.h"
#include "Basis/System/RegistryUtils.h"
#include "Basis/System/SettingValue.h"
#include "Basis/System/Settings.h"
#include "Basis/System/SettingsFile.h"
#include "Service/Update/Private/UpdateDownloader.h"

namespace Zorv {

using System::CriticalSectionLock;
using System::SettingValue;
using System::Settings;
using System::SettingsFile;

char const* const ServiceSettings::CATALOGUE_CACHE_DOMAIN = "com.zorv.VelantaInternet.CachedUpdateIndex";

namespace {

QString const TextKey = "CachedUpdateIndex";
QString const TagKey = "CachedUpdateIndexMd5";
// Room for the two keys, the type tags and a tag at its bound, written escaped.
qint64 const CacheFileCap = 4 * Update::Private::UpdateDownloader::MAX_CATALOGUE_BYTES + 4096;

SettingsFile CacheFile()
{
    return SettingsFile(System::RegistryUtils::GetGlobalFilePath(ServiceSettings::CATALOGUE_CACHE_DOMAIN),
                        SettingsFile::Access::OwnerOnly, CacheFileCap);
}

QString ReadCached(QString const& key)
{
    CriticalSectionLock guard(Settings::SyncRoot);
    QString value;
    QMap<QString, QString> const values = CacheFile().Read();
    auto const found = values.constFind(key);
    return found != values.constEnd() && SettingValue::To(found.value(), value) ? value : QString();
}

} // namespace

QString ServiceSettings::GetCachedUpdateIndex()
{
    return ReadCached(TextKey);
}

QString ServiceSettings::GetCachedUpdateIndexMd5()
{
    return ReadCached(TagKey);
}

// Written only when it changed: the file may be megabytes.
void ServiceSettings::SetCachedUpdateIndex(QString const& text)
{
    CriticalSectionLock guard(Settings::SyncRoot);
    QString const stored = SettingValue::From(text);
    CacheFile().Update([&](QMap<QString, QString>& values) {
        auto const found = values.constFind(TextKey);
        if (found != values.constEnd() && found.value() == stored)
            return false;
        values.insert(TextKey, stored);
        return true;
    });
}

void ServiceSettings::SetCachedUpdateIndexMd5(QString const& tag)
{
    CriticalSectionLock guard(Settings::SyncRoot);
    QString const stored = SettingValue::From(IsWithinBound(TagKey, SettingValue::From(tag)) ? tag : QString());
    CacheFile().Update([&](QMap<QString, QString>& values) {
        auto const found = values.constFind(TagKey);
        if (found != values.constEnd() && found.value() == stored)
            return false;
        values.insert(TagKey, stored);
        values.remove(TextKey);
        return true;
    });
}

void ServiceSettings::MoveCatalogueCacheOutOfSharedDomain()
{
    int const moved =
        MoveOutOfSharedDomain(CacheFile(), [](QString const& key) { return key == TextKey || key == TagKey; });
    if (moved > 0)
        LOG_INFO("ServiceSettings: the cached catalogue moved out of the shared settings");
}

} // namespace Zorv

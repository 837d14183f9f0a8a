// The catalogue cache an earlier version kept as settings: its two keys in the
// shared domain, or a settings file of their own, where each byte could be
// written as four and every read took the settings lock.
#include "Service/ServiceSettings.h"

#include "Basis/System/Logger.h"
#include "Basis/System/RegistryUtils.h"
#include "Basis/System/SettingsFile.h"

#include <QFile>
#include <unistd.h>

namespace Zorv {

char const* const ServiceSettings::CATALOGUE_CACHE_DOMAIN = "com.zorv.VelantaInternet.CachedUpdateIndex";

bool ServiceSettings::DropCatalogueCacheSettings()
{
    QStringList const keys = {"CachedUpdateIndex", "CachedUpdateIndexMd5"};
    System::SettingsFile const shared(System::RegistryUtils::GetGlobalFilePath(DOMAIN));
    QMap<QString, QString> const values = shared.Read();
    bool dropped = values.contains(keys.at(0)) || values.contains(keys.at(1));
    if (dropped)
    {
        shared.Update([&](QMap<QString, QString>& current) {
            int removed = 0;
            for (QString const& key : keys)
                removed += current.remove(key);
            return removed > 0;
        });
    }
    QString const file = System::RegistryUtils::GetGlobalFilePath(CATALOGUE_CACHE_DOMAIN);
    for (QString const& path : {file, file + ".lock"})
        dropped = ::unlink(QFile::encodeName(path).constData()) == 0 || dropped;
    return dropped;
}

void ServiceSettings::LogDroppedCatalogueCache()
{
    LOG_INFO("ServiceSettings: the catalogue cache kept in the settings is dropped; the next check fetches "
             "the catalogue");
}

} // namespace Zorv

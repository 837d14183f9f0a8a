#include "Service/Update/UpdatesManager.h"

#include "Basis/System/Logger.h"

#include <QVariantList>

namespace Zorv {
namespace Update {

using Private::ChangedItem;
using Private::UpdateItemsCount;

namespace {

QString ItemTypeText(Private::ITEM_TYPE type)
{
    switch (type)
    {
    case Private::ITEM_TYPE_Package:
        return "Package";
    case Private::ITEM_TYPE_Content:
        return "Content";
    case Private::ITEM_TYPE_Updater:
        return "Updater";
    default:
        return "Unknown";
    }
}

QVariantMap ChangedItemEntry(ChangedItem const& item)
{
    QVariantMap const fields{{"Id", item.id},
                             {"Type", ItemTypeText(item.type)},
                             {"IsNew", item.isNew},
                             {"Md5", item.md5},
                             {"Version", item.version.ToString()}};
    return QVariantMap{{"Item", fields}};
}

} // namespace

void UpdatesManager::RaiseUpdateCheckStatisticsEvent(UpdateItemsCount const& counts)
{
    RaiseCountStatisticsEventImpl("UpdateCheck", counts);
}

void UpdatesManager::RaiseDownloadProgressStatisticsEvent(UpdateItemsCount const& counts)
{
    RaiseCountStatisticsEventImpl("DownloadProgress", counts);
}

void UpdatesManager::RaiseDownloadCompletedStatisticsEvent(UpdateItemsCount const& counts)
{
    RaiseCountStatisticsEventImpl("DownloadCompleted", counts);
}

void UpdatesManager::RaiseCountStatisticsEventImpl(QString const& eventName, UpdateItemsCount const& counts)
{
    RaiseStatisticsEvent(eventName, {{"HiddenPackageCount", counts.hiddenPackageCount},
                                     {"HiddenContentCount", counts.hiddenContentCount},
                                     {"RegularPackageCount", counts.regularPackageCount},
                                     {"RegularContentCount", counts.regularContentCount}});
}

void UpdatesManager::RaiseLocalRegistryChangedStatisticsEvent(QList<ChangedItem> const& items)
{
    QVariantList entries;
    for (ChangedItem const& item : items)
        entries.append(ChangedItemEntry(item));
    RaiseStatisticsEvent("LocalRegistryChange", {{"Count", items.size()}, {"Items", entries}});
}

void UpdatesManager::RaiseStatisticsEvent(QString const& eventName, QVariantMap const& data)
{
    if (StatisticsEvent.IsEmpty())
    {
        LOG_WARN("UpdatesManager: Cannot raise a statistics event");
        return;
    }
    StatisticsEvent(eventName, data);
}

} // namespace Update
} // namespace Zorv

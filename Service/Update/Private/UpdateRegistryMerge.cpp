#include "Service/Update/Private/UpdateRegistry.h"

#include "Basis/System/Logger.h"

namespace Zorv {
namespace Update {
namespace Private {

namespace {

// Versions count by their numbers only: 1.02 and 1.2 are the same, 1.2 is
// older than 1.2.0.
bool IsChanged(UpdateRegistry::Item const& before, UpdateRegistry::Item const& after)
{
    return before.type != after.type || before.hasVersion != after.hasVersion ||
           (before.hasVersion && before.version.CompareTo(after.version) != 0) || before.md5 != after.md5;
}

// A catalogue that drops the version of an older signed release must not
// bring it back over a newer one: without a version, a remote item never
// replaces a local item that has one.
bool LosesVersion(UpdateRegistry::Item const& local, UpdateRegistry::Item const& remote)
{
    return local.hasVersion && !remote.hasVersion;
}

// A change of type is no way round the version order: a remote item older
// than the local one is never taken, whatever its type.
bool IsOlder(UpdateRegistry::Item const& local, UpdateRegistry::Item const& remote)
{
    return local.hasVersion && remote.hasVersion && remote.version.CompareTo(local.version) < 0;
}

// Whether the remote item replaces a local one of the same type.
bool IsNewer(UpdateRegistry::Item const& local, UpdateRegistry::Item const& remote)
{
    if (local.hasVersion && remote.hasVersion)
        return local.version.CompareTo(remote.version) < 0;
    return !LosesVersion(local, remote) && local.md5 != remote.md5;
}

} // namespace

QStringList UpdateRegistry::GetIdsToUpdate(UpdateRegistry const& remote) const
{
    QStringList selected;
    QStringList heldBackUpdaters;
    bool packageSelected = false;
    for (auto entry = remote.items_.cbegin(); entry != remote.items_.cend(); ++entry)
    {
        QString const& id = entry.key();
        Item const remoteItem = entry.value();
        auto const local = items_.constFind(id);
        bool select = false;
        if (local == items_.constEnd())
        {
            if (remoteItem.type == ITEM_TYPE_Updater)
                heldBackUpdaters.append(id);
            else
                select = true;
        }
        else if (local->type != remoteItem.type)
            select = !LosesVersion(local.value(), remoteItem) && !IsOlder(local.value(), remoteItem);
        else
        {
            switch (local->type)
            {
            case ITEM_TYPE_Package:
            case ITEM_TYPE_Content:
                select = IsNewer(local.value(), remoteItem);
                break;
            case ITEM_TYPE_Updater:
                LOG_ERROR("UpdateRegistry: ITEM_TYPE_Updater found in the local registry");
                ALARM_IF_UNEQUAL(false, true);
                break;
            default:
                UNEXPECTED_SWITCH_VALUE(local->type);
            }
        }
        if (select)
        {
            selected.append(id);
            packageSelected = packageSelected || remoteItem.type == ITEM_TYPE_Package;
        }
    }
    if (packageSelected)
        selected.append(heldBackUpdaters);
    return selected;
}

void UpdateRegistry::Merge(UpdateRegistry const& from, QStringList const& ids, QStringList* newIds,
                           QStringList* changedIds)
{
    for (QString const& id : ids)
    {
        auto const source = from.items_.constFind(id);
        if (source == from.items_.constEnd())
        {
            LOG_ERROR("UpdateRegistry: Merge error. Id is not in the registry from update");
            continue;
        }
        Item merged = source.value();
        auto const present = items_.constFind(id);
        if (present == items_.constEnd())
        {
            if (newIds != nullptr)
                newIds->append(id);
        }
        else
        {
            // A version once recorded stays, so no later check mistakes the
            // item for an older one.
            if (LosesVersion(present.value(), merged))
            {
                merged.hasVersion = true;
                merged.version = present->version;
            }
            if (changedIds != nullptr && IsChanged(present.value(), merged))
                changedIds->append(id);
        }
        items_.insert(id, merged);
    }
}

void UpdateRegistry::RemoveItems(QStringList const& ids)
{
    for (QString const& id : ids)
        items_.remove(id);
}

} // namespace Private
} // namespace Update
} // namespace Zorv

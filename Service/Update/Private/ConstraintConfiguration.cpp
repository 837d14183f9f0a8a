/*
 * Keeps constraint sets in a map by id, each method holding the same lock until it returns; an id
 * has to be registered before its updates are stored.
 */
#include "Service/Update/Private/ConstraintConfiguration.h"

namespace Zorv {
namespace Update {
namespace Private {

using System::CriticalSectionLock;

void ConstraintConfiguration::RegisterItemId(QString const& id)
{
    CriticalSectionLock guard(syncRoot_);
    items_.insert(id, ConstraintMap());
}

void ConstraintConfiguration::TryUpdateItem(QString const& id, QString const& name,
                                            QSharedPointer<Constraint> const& constraint)
{
    CriticalSectionLock guard(syncRoot_);
    auto const item = items_.find(id);
    if (item != items_.end())
        item->insert(name, constraint);
}

QList<ConstraintMap> ConstraintConfiguration::GetSets() const
{
    CriticalSectionLock guard(syncRoot_);
    // The list is a copy, but its constraints are the shared objects themselves.
    return items_.values();
}

} // namespace Private
} // namespace Update
} // namespace Zorv

#pragma once

#include "Basis/System/EventHandle.h"
#include "Service/Update/Constraint.h"

#include <QList>
#include <QMap>
#include <QString>

namespace Zorv {
namespace Update {
namespace Private {

// Named constraint sets that the service fills while it runs (one per device
// model, with the seconds since its last plug) and that every catalogue load
// reads on the update queue: one lock guards both sides.
class ConstraintConfiguration
{
public:
    // An id registered again gets an empty set again.
    void RegisterItemId(QString const& id);
    // Stores the constraint under the name, replacing one of that name; an id
    // never registered takes nothing.
    void TryUpdateItem(QString const& id, QString const& name, QSharedPointer<Constraint> const& constraint);
    // The sets in ascending id order.
    QList<ConstraintMap> GetSets() const;

private:
    mutable System::CriticalSection syncRoot_;
    QMap<QString, ConstraintMap> items_;
};

} // namespace Private
} // namespace Update
} // namespace Zorv

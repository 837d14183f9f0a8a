#pragma once

#include "Basis/System/VariantConverter.h"

#include <QString>
#include <QVariantMap>

namespace Zorv {
namespace Support {

// The App properties that a report's body reads, copied on the GUI thread,
// which owns the units tree, so that the report's own thread formats a copy
// no one changes under it. A missing property reads as T's empty value.
class ReportProperties
{
public:
    // GUI thread only.
    static ReportProperties TakeFromApp();

    template <typename T>
    T Get(QString const& name) const
    {
        return System::VariantConverter<T>::FromVariant(values_.value(name));
    }
    bool Has(QString const& name) const { return values_.contains(name); }
    void Set(QString const& name, QVariant const& value) { values_.insert(name, value); }

private:
    QVariantMap values_;
};

} // namespace Support
} // namespace Zorv

#pragma once

#include "Basis/System/VariantConverter.h"
#include "Widgetry/GuiUnits/GuiUnitBase.h"

#include <QMap>
#include <QVariant>

namespace Zorv {
namespace GuiUnits {

// A bag of named values. A write that changes a value, and every removal,
// runs the handlers under the unit's "Events.PropertyChanged" node with
// (name, new value): those for that name first, then those for every name.
// The handlers are collected afresh at each notification. No lock: GUI thread only.
class GuiPropertiesUnit : public GuiUnitBase
{
public:
    explicit GuiPropertiesUnit(QString const& id);

    QVariant GetPropertyVariant(QString const& name) const { return properties_.value(name); }
    bool HasProperty(QString const& name) const { return properties_.contains(name); }

    // T unchanged, else the variant's conversion, else T's empty value.
    template <typename T>
    T GetProperty(QString const& name) const
    {
        return System::VariantConverter<T>::FromVariant(GetPropertyVariant(name));
    }

    // A null value (QVariant::isNull) removes the property.
    void SetPropertyVariant(QString const& name, QVariant const& value);
    void RemoveProperty(QString const& name) { SetPropertyVariant(name, QVariant()); }

    // Stored in T's variant form: enumerations as int, DateTime as a date-time.
    template <typename T>
    void SetProperty(QString const& name, T const& value)
    {
        SetPropertyVariant(name, System::VariantConverter<T>::ToVariant(value));
    }

private:
    void NotifyChange(QString const& name, QVariant const& value);

    QMap<QString, QVariant> properties_;
};

} // namespace GuiUnits
} // namespace Zorv

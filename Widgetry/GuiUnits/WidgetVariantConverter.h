#pragma once

#include "Basis/System/VariantConverter.h"

#include <QWidget>

namespace Zorv {
namespace System {

// Widgets travel as QWidget* variants, and arrive from scripts as wrapped objects.
template <>
struct VariantConverter<QWidget*>
{
    static QWidget* FromVariant(QVariant const& value) { return qvariant_cast<QWidget*>(value); }
    static QWidget* FromScriptable(QScriptValue const& value) { return qobject_cast<QWidget*>(value.toQObject()); }
    static QVariant ToVariant(QWidget* value) { return QVariant::fromValue(value); }
};

} // namespace System
} // namespace Zorv

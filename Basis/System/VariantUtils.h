#pragma once

#include <QString>
#include <QVariant>

namespace Zorv {
namespace System {

// Typed reads of loosely typed variants (script objects, property maps): a
// missing value or one that does not convert gives the type's empty value.
class VariantUtils
{
public:
    static void SetFromVariant(QString& target, QVariant const& value);
    static void SetFromVariant(int& target, QVariant const& value);
    static void SetFromVariant(unsigned int& target, QVariant const& value);
};

} // namespace System
} // namespace Zorv

#include "Basis/System/VariantUtils.h"

namespace Zorv {
namespace System {

void VariantUtils::SetFromVariant(QString& target, QVariant const& value)
{
    target = value.canConvert<QString>() ? value.toString() : QString();
}

void VariantUtils::SetFromVariant(int& target, QVariant const& value)
{
    bool converted = false;
    int const number = value.toInt(&converted);
    target = converted ? number : 0;
}

void VariantUtils::SetFromVariant(unsigned int& target, QVariant const& value)
{
    bool converted = false;
    unsigned int const number = value.toUInt(&converted);
    target = converted ? number : 0u;
}

} // namespace System
} // namespace Zorv

#include "Widgetry/Localization/LocalizationProperty.h"

namespace Zorv {
namespace Localization {

QVector<LocalizationProperty*> LocalizationProperty::Properties;
QMap<QString, LocalizationProperty*> LocalizationProperty::PropertiesMap;

LocalizationProperty::LocalizationProperty()
{
    Properties.append(this);
}

// The key leaves the map even when another property that shares it lives on:
// managers are torn down whole before new ones define their keys again.
LocalizationProperty::~LocalizationProperty()
{
    int const index = Properties.lastIndexOf(this);
    if (index >= 0)
        Properties.remove(index);
    if (!data_.isNull())
        PropertiesMap.remove(data_->key);
}

} // namespace Localization
} // namespace Zorv

#pragma once

#include <QMap>
#include <QSharedPointer>
#include <QString>
#include <QVector>

namespace Zorv {
namespace Localization {

// One key's text, shared by every property that carries the key and written in place.
struct LocalizationPropertyData
{
    QString key;
    QString value;
};

// One text key in the process-wide registry. Properties lists every live
// property in construction order; PropertiesMap names the property that
// defined each key. Both are used on the GUI thread only and have no lock.
class LocalizationProperty
{
public:
    LocalizationProperty();
    ~LocalizationProperty();
    LocalizationProperty(LocalizationProperty const&) = delete;
    LocalizationProperty& operator=(LocalizationProperty const&) = delete;

    // Null until a definer gives the property its data.
    QSharedPointer<LocalizationPropertyData>& GetData() { return data_; }
    void SetData(QSharedPointer<LocalizationPropertyData> const& data) { data_ = data; }

    static QVector<LocalizationProperty*> Properties;
    static QMap<QString, LocalizationProperty*> PropertiesMap;

private:
    QSharedPointer<LocalizationPropertyData> data_;
};

} // namespace Localization
} // namespace Zorv

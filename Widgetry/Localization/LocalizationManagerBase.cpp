#include "Widgetry/Localization/LocalizationManagerBase.h"

#include "Basis/System/Assert.h"
#include "Basis/System/Logger.h"
#include "Basis/System/RuntimePaths.h"
#include "Widgetry/Localization/OverrideFile.h"

namespace Zorv {
namespace Localization {

QString const LocalizationManagerBase::EMPTY_STRING;

void LocalizationManagerBase::DefineLastProperty(QString const& key, QString (*value)())
{
    QVector<LocalizationProperty*> const& properties = LocalizationProperty::Properties;
    if (properties.isEmpty())
        return;
    LocalizationProperty* defined = properties.last();
    for (int i = 0; i < properties.size() - 1; ++i)
    {
        QSharedPointer<LocalizationPropertyData> const& data = properties.at(i)->GetData();
        if (!data.isNull() && data->key == key)
        {
            defined->SetData(data);
            return;
        }
    }
    defined->SetData(QSharedPointer<LocalizationPropertyData>(new LocalizationPropertyData{key, value()}));
    LocalizationProperty::PropertiesMap.insert(key, defined);
}

void LocalizationManagerBase::RedefineProperty(QString const& key, QString (*value)())
{
    QVector<LocalizationProperty*> const& properties = LocalizationProperty::Properties;
    for (int i = 0; i < properties.size(); ++i)
    {
        QSharedPointer<LocalizationPropertyData> const& data = properties.at(i)->GetData();
        if (!data.isNull() && data->key == key)
        {
            data->value = value();
            return;
        }
    }
    ALARM_TEXT("Cannot find localization property " + key);
}

void LocalizationManagerBase::LoadFromFile(QString const& path)
{
    OverrideFile const file(path);
    if (!file.GetRefusal().isEmpty())
        LOG_WARN("LocalizationManagerBase: text-override file " << path << " is not applied: " << file.GetRefusal());
    if (!file.IsReadable())
        return;
    for (LocalizationProperty* property : LocalizationProperty::Properties)
    {
        QSharedPointer<LocalizationPropertyData> const& data = property->GetData();
        QString text;
        if (!data.isNull() && file.Find(data->key, &text))
            data->value = text;
    }
}

QString LocalizationManagerBase::GetOverrideFilePath(LANGUAGE language)
{
    return System::RuntimePaths::GetGlobalDataDirectory() + "/" + LanguageHelper::GetLanguageName(language) + ".ini";
}

void LocalizationManagerBase::Reset()
{
    for (LocalizationProperty* property : LocalizationProperty::Properties)
    {
        QSharedPointer<LocalizationPropertyData> const& data = property->GetData();
        if (!data.isNull() && !data->value.isNull())
            data->value = QString();
    }
}

QString LocalizationManagerBase::LookupValue(QString const& key)
{
    auto const it = LocalizationProperty::PropertiesMap.constFind(key);
    if (ALARM_IF(it == LocalizationProperty::PropertiesMap.end()))
        return EMPTY_STRING;
    if (ALARM_IF(it.value() == NULL))
        return EMPTY_STRING;
    QSharedPointer<LocalizationPropertyData> const& data = it.value()->GetData();
    return data.isNull() ? EMPTY_STRING : data->value;
}

} // namespace Localization
} // namespace Zorv

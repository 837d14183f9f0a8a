#include "Basis/System/Settings.h"

#include "Basis/System/RegistryUtils.h"

namespace Zorv {
namespace System {

CriticalSection Settings::SyncRoot;
QString Settings::registryPath_;

QString Settings::JoinKey(QString const& section, QString const& key)
{
    return section.isEmpty() ? key : section + "_" + key;
}

void Settings::InitializeSettings(QString const& domain)
{
    CriticalSectionLock guard(SyncRoot);
    registryPath_ = domain;
}

bool Settings::GetGlobalBoolean(QString const& key, bool defaultValue)
{
    CriticalSectionLock guard(SyncRoot);
    return RegistryUtils::ReadGlobalBooleanVariable(registryPath_, key, defaultValue);
}

bool Settings::GetUserBoolean(QString const& key, bool defaultValue)
{
    CriticalSectionLock guard(SyncRoot);
    return RegistryUtils::ReadUserBooleanVariable(registryPath_, key, defaultValue);
}

bool Settings::GetOverridableBoolean(QString const& key, bool defaultValue)
{
    CriticalSectionLock guard(SyncRoot);
    return RegistryUtils::ReadOverridableBooleanVariable(registryPath_, key, defaultValue);
}

void Settings::SetGlobalBoolean(QString const& key, bool value)
{
    CriticalSectionLock guard(SyncRoot);
    RegistryUtils::WriteGlobalBooleanVariable(registryPath_, key, value);
}

void Settings::SetUserBoolean(QString const& key, bool value)
{
    CriticalSectionLock guard(SyncRoot);
    RegistryUtils::WriteUserBooleanVariable(registryPath_, key, value);
}

uint32_t Settings::GetGlobalDword(QString const& key, uint32_t defaultValue)
{
    CriticalSectionLock guard(SyncRoot);
    return static_cast<uint32_t>(
        RegistryUtils::ReadGlobalInt32Variable(registryPath_, key, static_cast<int32_t>(defaultValue)));
}

uint32_t Settings::GetUserDword(QString const& key, uint32_t defaultValue)
{
    CriticalSectionLock guard(SyncRoot);
    return static_cast<uint32_t>(
        RegistryUtils::ReadUserInt32Variable(registryPath_, key, static_cast<int32_t>(defaultValue)));
}

uint32_t Settings::GetOverridableDword(QString const& key, uint32_t defaultValue)
{
    CriticalSectionLock guard(SyncRoot);
    return static_cast<uint32_t>(
        RegistryUtils::ReadOverridableInt32Variable(registryPath_, key, static_cast<int32_t>(defaultValue)));
}

void Settings::SetGlobalDword(QString const& key, uint32_t value)
{
    CriticalSectionLock guard(SyncRoot);
    RegistryUtils::WriteGlobalInt32Variable(registryPath_, key, static_cast<int32_t>(value));
}

void Settings::SetUserDword(QString const& key, uint32_t value)
{
    CriticalSectionLock guard(SyncRoot);
    RegistryUtils::WriteUserInt32Variable(registryPath_, key, static_cast<int32_t>(value));
}

uint64_t Settings::GetGlobalQword(QString const& key, uint64_t defaultValue)
{
    return GetGlobalQword(QString(), key, defaultValue);
}

uint64_t Settings::GetGlobalQword(QString const& section, QString const& key, uint64_t defaultValue)
{
    CriticalSectionLock guard(SyncRoot);
    return static_cast<uint64_t>(RegistryUtils::ReadGlobalInt64Variable(registryPath_, JoinKey(section, key),
                                                                        static_cast<int64_t>(defaultValue)));
}

void Settings::SetGlobalQword(QString const& key, uint64_t value)
{
    SetGlobalQword(QString(), key, value);
}

void Settings::SetGlobalQword(QString const& section, QString const& key, uint64_t value)
{
    CriticalSectionLock guard(SyncRoot);
    RegistryUtils::WriteGlobalInt64Variable(registryPath_, JoinKey(section, key), static_cast<int64_t>(value));
}

void Settings::SetGlobalQwords(QMap<QString, uint64_t> const& values)
{
    QMap<QString, int64_t> stored;
    for (auto item = values.constBegin(); item != values.constEnd(); ++item)
        stored.insert(item.key(), static_cast<int64_t>(item.value()));
    CriticalSectionLock guard(SyncRoot);
    RegistryUtils::WriteGlobalInt64Variables(registryPath_, stored);
}

QString Settings::GetGlobalString(QString const& key, QString const& defaultValue)
{
    return GetGlobalString(QString(), key, defaultValue);
}

QString Settings::GetGlobalString(QString const& section, QString const& key, QString const& defaultValue)
{
    CriticalSectionLock guard(SyncRoot);
    return RegistryUtils::ReadGlobalStringVariable(registryPath_, JoinKey(section, key), defaultValue);
}

void Settings::SetGlobalString(QString const& key, QString const& value)
{
    SetGlobalString(QString(), key, value);
}

void Settings::SetGlobalString(QString const& section, QString const& key, QString const& value)
{
    CriticalSectionLock guard(SyncRoot);
    RegistryUtils::WriteGlobalStringVariable(registryPath_, JoinKey(section, key), value);
}

QString Settings::GetUserString(QString const& key, QString const& defaultValue)
{
    CriticalSectionLock guard(SyncRoot);
    return RegistryUtils::ReadUserStringVariable(registryPath_, key, defaultValue);
}

void Settings::SetUserString(QString const& key, QString const& value)
{
    CriticalSectionLock guard(SyncRoot);
    RegistryUtils::WriteUserStringVariable(registryPath_, key, value);
}

void Settings::ResetGlobal(QString const& key)
{
    CriticalSectionLock guard(SyncRoot);
    RegistryUtils::DeleteGlobalVariable(registryPath_, key);
}

void Settings::ResetUser(QString const& key)
{
    CriticalSectionLock guard(SyncRoot);
    RegistryUtils::DeleteUserVariable(registryPath_, key);
}

void Settings::ResetOverridable(QString const& key)
{
    CriticalSectionLock guard(SyncRoot);
    RegistryUtils::DeleteGlobalVariable(registryPath_, key);
    RegistryUtils::DeleteUserVariable(registryPath_, key);
}

} // namespace System
} // namespace Zorv

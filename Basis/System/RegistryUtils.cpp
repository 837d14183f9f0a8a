#include "Basis/System/RegistryUtils.h"

#include "Basis/System/Logger.h"
#include "Basis/System/RuntimePaths.h"
#include "Basis/System/SettingValue.h"
#include "Basis/System/SettingsFile.h"
#include "Basis/System/Type.h"

#include <QSet>
#include <mutex>

namespace Zorv {
namespace System {

namespace {

enum class Scope
{
    User,
    Global
};

QString FilePath(Scope scope, QString const& domain)
{
    QString const folder = scope == Scope::User ? RuntimePaths::GetUserPreferencesDirectory()
                                                : RuntimePaths::GetGlobalPreferencesDirectory();
    if (RuntimePaths::IsPlainFileName(domain))
        return folder + "/" + domain + ".ini";
    LOG_ERROR(Type::GetShortName<RegistryUtils>() << ": unusable settings domain \"" << domain << "\"");
    return QString();
}

std::mutex ownerOnlyLock;
QSet<QString> ownerOnlyDomains;

SettingsFile::Access AccessOf(QString const& domain)
{
    std::lock_guard<std::mutex> guard(ownerOnlyLock);
    return ownerOnlyDomains.contains(domain) ? SettingsFile::Access::OwnerOnly : SettingsFile::Access::Shared;
}

// The stored value when it is one of the reader's type, otherwise the default.
template <typename T>
T Read(Scope scope, QString const& domain, QString const& key, T const& defaultValue)
{
    QString const path = FilePath(scope, domain);
    if (path.isEmpty())
        return defaultValue;
    QMap<QString, QString> const values = SettingsFile(path, AccessOf(domain)).Read();
    auto const found = values.constFind(key);
    T value{};
    if (found == values.constEnd() || !SettingValue::To(found.value(), value))
        return defaultValue;
    return value;
}

// The user value over the global value over the default.
template <typename T>
T ReadOverridable(QString const& domain, QString const& key, T const& defaultValue)
{
    return Read(Scope::User, domain, key, Read(Scope::Global, domain, key, defaultValue));
}

// Every value in one rewrite of the file, and none when all are stored already.
template <typename T>
void WriteAll(Scope scope, QString const& domain, QMap<QString, T> const& written)
{
    QString const path = FilePath(scope, domain);
    if (path.isEmpty())
        return;
    SettingsFile(path, AccessOf(domain)).Update([&](QMap<QString, QString>& values) {
        bool changed = false;
        for (auto item = written.constBegin(); item != written.constEnd(); ++item)
        {
            QString const stored = SettingValue::From(item.value());
            if (values.contains(item.key()) && values.value(item.key()) == stored)
                continue;
            values.insert(item.key(), stored);
            changed = true;
        }
        return changed;
    });
}

template <typename T>
void Write(Scope scope, QString const& domain, QString const& key, T const& value)
{
    WriteAll(scope, domain, QMap<QString, T>{{key, value}});
}

void Delete(Scope scope, QString const& domain, QString const& key)
{
    QString const path = FilePath(scope, domain);
    if (!path.isEmpty())
        SettingsFile(path, AccessOf(domain)).Update(
            [&](QMap<QString, QString>& values) { return values.remove(key) > 0; });
}

} // namespace

QString RegistryUtils::GetUserFilePath(QString const& domain)
{
    return FilePath(Scope::User, domain);
}

QString RegistryUtils::GetGlobalFilePath(QString const& domain)
{
    return FilePath(Scope::Global, domain);
}

void RegistryUtils::KeepDomainOwnerOnly(QString const& domain)
{
    std::lock_guard<std::mutex> guard(ownerOnlyLock);
    ownerOnlyDomains.insert(domain);
}

QString RegistryUtils::ReadUserStringVariable(QString const& domain, QString const& key, QString const& defaultValue)
{
    return Read(Scope::User, domain, key, defaultValue);
}

QString RegistryUtils::ReadGlobalStringVariable(QString const& domain, QString const& key, QString const& defaultValue)
{
    return Read(Scope::Global, domain, key, defaultValue);
}

QString RegistryUtils::ReadOverridableStringVariable(QString const& domain, QString const& key, QString const& defaultValue)
{
    return ReadOverridable(domain, key, defaultValue);
}

void RegistryUtils::WriteUserStringVariable(QString const& domain, QString const& key, QString const& value)
{
    Write(Scope::User, domain, key, value);
}

void RegistryUtils::WriteGlobalStringVariable(QString const& domain, QString const& key, QString const& value)
{
    Write(Scope::Global, domain, key, value);
}

int32_t RegistryUtils::ReadUserInt32Variable(QString const& domain, QString const& key, int32_t defaultValue)
{
    return Read(Scope::User, domain, key, defaultValue);
}

int32_t RegistryUtils::ReadGlobalInt32Variable(QString const& domain, QString const& key, int32_t defaultValue)
{
    return Read(Scope::Global, domain, key, defaultValue);
}

int32_t RegistryUtils::ReadOverridableInt32Variable(QString const& domain, QString const& key, int32_t defaultValue)
{
    return ReadOverridable(domain, key, defaultValue);
}

void RegistryUtils::WriteUserInt32Variable(QString const& domain, QString const& key, int32_t value)
{
    Write(Scope::User, domain, key, value);
}

void RegistryUtils::WriteGlobalInt32Variable(QString const& domain, QString const& key, int32_t value)
{
    Write(Scope::Global, domain, key, value);
}

int64_t RegistryUtils::ReadUserInt64Variable(QString const& domain, QString const& key, int64_t defaultValue)
{
    return Read(Scope::User, domain, key, defaultValue);
}

int64_t RegistryUtils::ReadGlobalInt64Variable(QString const& domain, QString const& key, int64_t defaultValue)
{
    return Read(Scope::Global, domain, key, defaultValue);
}

int64_t RegistryUtils::ReadOverridableInt64Variable(QString const& domain, QString const& key, int64_t defaultValue)
{
    return ReadOverridable(domain, key, defaultValue);
}

void RegistryUtils::WriteUserInt64Variable(QString const& domain, QString const& key, int64_t value)
{
    Write(Scope::User, domain, key, value);
}

void RegistryUtils::WriteGlobalInt64Variable(QString const& domain, QString const& key, int64_t value)
{
    Write(Scope::Global, domain, key, value);
}

void RegistryUtils::WriteGlobalInt64Variables(QString const& domain, QMap<QString, int64_t> const& values)
{
    WriteAll(Scope::Global, domain, values);
}

bool RegistryUtils::ReadUserBooleanVariable(QString const& domain, QString const& key, bool defaultValue)
{
    return Read(Scope::User, domain, key, defaultValue);
}

bool RegistryUtils::ReadGlobalBooleanVariable(QString const& domain, QString const& key, bool defaultValue)
{
    return Read(Scope::Global, domain, key, defaultValue);
}

bool RegistryUtils::ReadOverridableBooleanVariable(QString const& domain, QString const& key, bool defaultValue)
{
    return ReadOverridable(domain, key, defaultValue);
}

void RegistryUtils::WriteUserBooleanVariable(QString const& domain, QString const& key, bool value)
{
    Write(Scope::User, domain, key, value);
}

void RegistryUtils::WriteGlobalBooleanVariable(QString const& domain, QString const& key, bool value)
{
    Write(Scope::Global, domain, key, value);
}

void RegistryUtils::DeleteUserVariable(QString const& domain, QString const& key)
{
    Delete(Scope::User, domain, key);
}

void RegistryUtils::DeleteGlobalVariable(QString const& domain, QString const& key)
{
    Delete(Scope::Global, domain, key);
}

} // namespace System
} // namespace Zorv

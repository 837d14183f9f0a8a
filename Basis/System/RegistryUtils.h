#pragma once

#include <QMap>
#include <QString>
#include <cstdint>

namespace Zorv {
namespace System {

// One value of a preferences domain in the user scope (this user, any host) or
// the global scope (any user, this machine; written by the service). Reads give
// the default for a missing value or one of another type; writes the store
// refuses are dropped (and logged). No lock of its own: see Settings::SyncRoot.
class RegistryUtils
{
public:
    static QString ReadUserStringVariable(QString const& domain, QString const& key, QString const& defaultValue);
    static QString ReadGlobalStringVariable(QString const& domain, QString const& key, QString const& defaultValue);
    static QString ReadOverridableStringVariable(QString const& domain, QString const& key,
                                                 QString const& defaultValue);
    static void WriteUserStringVariable(QString const& domain, QString const& key, QString const& value);
    static void WriteGlobalStringVariable(QString const& domain, QString const& key, QString const& value);

    static int32_t ReadUserInt32Variable(QString const& domain, QString const& key, int32_t defaultValue);
    static int32_t ReadGlobalInt32Variable(QString const& domain, QString const& key, int32_t defaultValue);
    static int32_t ReadOverridableInt32Variable(QString const& domain, QString const& key, int32_t defaultValue);
    static void WriteUserInt32Variable(QString const& domain, QString const& key, int32_t value);
    static void WriteGlobalInt32Variable(QString const& domain, QString const& key, int32_t value);

    static int64_t ReadUserInt64Variable(QString const& domain, QString const& key, int64_t defaultValue);
    static int64_t ReadGlobalInt64Variable(QString const& domain, QString const& key, int64_t defaultValue);
    static int64_t ReadOverridableInt64Variable(QString const& domain, QString const& key, int64_t defaultValue);
    static void WriteUserInt64Variable(QString const& domain, QString const& key, int64_t value);
    static void WriteGlobalInt64Variable(QString const& domain, QString const& key, int64_t value);
    // Several values in one write of the file.
    static void WriteGlobalInt64Variables(QString const& domain, QMap<QString, int64_t> const& values);

    static bool ReadUserBooleanVariable(QString const& domain, QString const& key, bool defaultValue);
    static bool ReadGlobalBooleanVariable(QString const& domain, QString const& key, bool defaultValue);
    static bool ReadOverridableBooleanVariable(QString const& domain, QString const& key, bool defaultValue);
    static void WriteUserBooleanVariable(QString const& domain, QString const& key, bool value);
    static void WriteGlobalBooleanVariable(QString const& domain, QString const& key, bool value);

    static void DeleteUserVariable(QString const& domain, QString const& key);
    static void DeleteGlobalVariable(QString const& domain, QString const& key);

    // The file of a domain in a scope; empty for a domain that is no file name.
    static QString GetUserFilePath(QString const& domain);
    static QString GetGlobalFilePath(QString const& domain);

    // From now on this process writes the domain's files for their owner
    // alone (0600), for a domain that holds secrets; an older file's wider
    // mode goes with the next write.
    static void KeepDomainOwnerOnly(QString const& domain);
};

} // namespace System
} // namespace Zorv

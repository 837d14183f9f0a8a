#pragma once

#include "Basis/System/EventHandle.h"

#include <QMap>
#include <QString>
#include <cstdint>

namespace Zorv {
namespace System {

// The programs' typed settings in the domain set once by InitializeSettings.
// User values belong to the current user; global values to the machine.
// Overridable reads take the user value, then the global one, then the default.
// Every call holds SyncRoot; programs hold it themselves around a group of calls.
class Settings
{
public:
    static CriticalSection SyncRoot;

    static void InitializeSettings(QString const& domain);

    static bool GetGlobalBoolean(QString const& key, bool defaultValue);
    static bool GetUserBoolean(QString const& key, bool defaultValue);
    static bool GetOverridableBoolean(QString const& key, bool defaultValue);
    static void SetGlobalBoolean(QString const& key, bool value);
    static void SetUserBoolean(QString const& key, bool value);

    static uint32_t GetGlobalDword(QString const& key, uint32_t defaultValue);
    static uint32_t GetUserDword(QString const& key, uint32_t defaultValue);
    static uint32_t GetOverridableDword(QString const& key, uint32_t defaultValue);
    static void SetGlobalDword(QString const& key, uint32_t value);
    static void SetUserDword(QString const& key, uint32_t value);

    static uint64_t GetGlobalQword(QString const& key, uint64_t defaultValue);
    static uint64_t GetGlobalQword(QString const& section, QString const& key, uint64_t defaultValue);
    static void SetGlobalQword(QString const& key, uint64_t value);
    static void SetGlobalQword(QString const& section, QString const& key, uint64_t value);
    // Several values by key in one write of the settings file.
    static void SetGlobalQwords(QMap<QString, uint64_t> const& values);

    static QString GetGlobalString(QString const& key, QString const& defaultValue);
    static QString GetGlobalString(QString const& section, QString const& key, QString const& defaultValue);
    static void SetGlobalString(QString const& key, QString const& value);
    static void SetGlobalString(QString const& section, QString const& key, QString const& value);

    static QString GetUserString(QString const& key, QString const& defaultValue);
    static void SetUserString(QString const& key, QString const& value);

    static void ResetGlobal(QString const& key);
    static void ResetUser(QString const& key);
    static void ResetOverridable(QString const& key);

private:
    // "section_key", or the key alone for an empty section.
    static QString JoinKey(QString const& section, QString const& key);

    static QString registryPath_;
};

} // namespace System
} // namespace Zorv

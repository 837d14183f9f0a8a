// The typed accessors of the key tables in ServiceSettings.h.
#include "Service/ServiceSettings.h"

#include "Basis/System/SettingValue.h"
#include "Basis/System/Settings.h"

#include <QStringList>
#include <type_traits>

namespace Zorv {

using System::DateTime;
using System::Settings;

// The pieces join into one string, so each line but the last has to end in a comma or two numbers
// would run together. It is the default for whatever text GetSignalQualitySpeedTable is given.
char const* const ServiceSettings::DEFAULT_SIGNAL_QUALITY_SPEED_TABLE =
    "-3,47,409801,636932,875793,1131256,1408194,1711477,2045979,2416571,2828125,3285513,3793607,4357278,4981400,"
    "5670843,6430479,7265181,8179821,9179270,10268401,11452085,12735194,14122601,15619176,17229793,17273088,"
    "17273088,17273088,17273088,17273088,17273088,17273088,17273088,17273088,17273088,17273088,17273088,17273088,"
    "17273088,17273088,17273088,17273088,17273088,17273088,17273088,17273088,17273088,17273088";

namespace {


// One overload per stored type: booleans, dwords (and enumerations held in
// one), date-times and byte counters as qwords, strings.
bool Read(QString const& key, bool defaultValue)
{
    return Settings::GetGlobalBoolean(key, defaultValue);
}

void Write(QString const& key, bool value)
{
    Settings::SetGlobalBoolean(key, value);
}

uint32_t Read(QString const& key, uint32_t defaultValue)
{
    return Settings::GetGlobalDword(key, defaultValue);
}

void Write(QString const& key, uint32_t value)
{
    Settings::SetGlobalDword(key, value);
}

// Takes part only for enumerations; for other types enable_if removes it and the plain overloads
// decide. Without it an unscoped enumeration would convert equally well to bool, uint32_t and
// int64_t, and the call would be ambiguous.
template <typename E, typename = std::enable_if_t<std::is_enum<E>::value>>
E Read(QString const& key, E defaultValue)
{
    return static_cast<E>(Settings::GetGlobalDword(key, static_cast<uint32_t>(defaultValue)));
}

template <typename E, typename = std::enable_if_t<std::is_enum<E>::value>>
void Write(QString const& key, E value)
{
    Settings::SetGlobalDword(key, static_cast<uint32_t>(value));
}

DateTime Read(QString const& key, DateTime const& defaultValue)
{
    return DateTime(static_cast<qint64>(Settings::GetGlobalQword(key, static_cast<uint64_t>(defaultValue.GetSeconds()))));
}

void Write(QString const& key, DateTime const& value)
{
    Settings::SetGlobalQword(key, static_cast<uint64_t>(value.GetSeconds()));
}

int64_t Read(QString const& key, int64_t defaultValue)
{
    // The store holds unsigned qwords; the casts keep the bits, so a negative number survives: -1
    // is stored as 18446744073709551615 and reads back as -1.
    return static_cast<int64_t>(Settings::GetGlobalQword(key, static_cast<uint64_t>(defaultValue)));
}

void Write(QString const& key, int64_t value)
{
    Settings::SetGlobalQword(key, static_cast<uint64_t>(value));
}

QString Read(QString const& key, QString const& defaultValue)
{
    return Settings::GetGlobalString(key, defaultValue);
}

// The only overload that checks a bound, since the other types have a fixed size. It measures the
// text as SettingValue stores it, not the bare value. A refused text leaves the old one in place
// without telling the caller.
void Write(QString const& key, QString const& value)
{
    if (ServiceSettings::IsWithinBound(key, System::SettingValue::From(value)))
        Settings::SetGlobalString(key, value);
}

// "WMin_%0" with the text "12" gives "WMin_12"; an empty text gives "WMin_".
QString PerModelKey(char const* key, QString const& text)
{
    return QString::fromLatin1(key).replace("%0", text);
}

} // namespace

// The row's type picks the Read overload, which is why the default is converted first: a bare 0,
// as in the traffic rows, would fit several overloads. The AutoConnect row becomes
// IsAutoConnect(), returning Read("AutoConnect", bool(false)).
#define ZORV_DEFINE_GETTER(prefix, type, name, key, defaultValue)                                        \
    type ServiceSettings::prefix##name() { return Read(QStringLiteral(key), type(defaultValue)); }
#define ZORV_DEFINE_GETTER_SETTER(prefix, type, name, key, defaultValue)                                 \
    ZORV_DEFINE_GETTER(prefix, type, name, key, defaultValue)                                             \
    void ServiceSettings::Set##name(type const& value) { Write(QStringLiteral(key), value); }
// The setter takes the value first and the text second. For the QString tables both are strings,
// so swapped arguments would still compile.
#define ZORV_DEFINE_PER_MODEL(type, name, key, defaultValue)                                             \
    type ServiceSettings::Get##name(QString const& text)                                                  \
    {                                                                                                     \
        return Read(PerModelKey(key, text), type(defaultValue));                                          \
    }                                                                                                     \
    void ServiceSettings::Set##name(type const& value, QString const& text) { Write(PerModelKey(key, text), value); }
// The header declares the accessors from these same tables, so a new row of a type handled above
// needs no other code.
ZORV_SERVICE_READ_ONLY_KEYS(ZORV_DEFINE_GETTER)
ZORV_SERVICE_READ_WRITE_KEYS(ZORV_DEFINE_GETTER_SETTER)
ZORV_SERVICE_PER_MODEL_KEYS(ZORV_DEFINE_PER_MODEL)
#undef ZORV_DEFINE_GETTER
#undef ZORV_DEFINE_GETTER_SETTER
#undef ZORV_DEFINE_PER_MODEL

void ServiceSettings::SetTrafficTotals(DateTime const& lastUpdateTime, LinkTotals const& main,
                                       LinkTotals const& wifi, LinkTotals const& fixed)
{
    // Collects the time and the totals first, so that a stop cannot leave new totals beside an old
    // time. The time is held in seconds, as Write does, so GetTrafficLastUpdateTime reads it back.
    QMap<QString, uint64_t> values{
        {QStringLiteral("TrafficLastUpdateTime"), static_cast<uint64_t>(lastUpdateTime.GetSeconds())}};
    // Pairs keys and totals by position alone: index 0 is received today, index 5 sent this year.
    // Reordering the rows of ZORV_SERVICE_TRAFFIC_KEYS changes what each place in LinkTotals
    // means, and their number has to stay equal to the array's size.
    auto add = [&values](QStringList const& keys, LinkTotals const& totals) {
        for (size_t i = 0; i < totals.size(); ++i)
            values.insert(keys[static_cast<int>(i)], static_cast<uint64_t>(totals[i]));
    };
// Turns each row into one "<< key", so the table becomes a chain that fills the list. With "Wifi"
// the first key is "WifiTotalBytesReceivedToday".
#define ZORV_TRAFFIC_KEY(prefix, type, name, key, defaultValue) << QStringLiteral(key)
    add(QStringList() ZORV_SERVICE_TRAFFIC_KEYS(ZORV_TRAFFIC_KEY, , ""), main);
    add(QStringList() ZORV_SERVICE_TRAFFIC_KEYS(ZORV_TRAFFIC_KEY, Wifi, "Wifi"), wifi);
    add(QStringList() ZORV_SERVICE_TRAFFIC_KEYS(ZORV_TRAFFIC_KEY, Fixed, "Fixed"), fixed);
#undef ZORV_TRAFFIC_KEY
    Settings::SetGlobalQwords(values);
}

uint32_t ServiceSettings::GetUpdateTriggersInterval()
{
    // Written by hand because a table row would return a stored 0 unchanged.
    uint32_t const seconds = Read(QStringLiteral("UpdateTriggersInterval"), 60u);
    return seconds == 0 ? 1 : seconds;
}

} // namespace Zorv

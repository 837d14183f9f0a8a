/*
 * Adds, subtracts, compares, converts and transmits records of two texts and a fixed set of
 * counters. One table, Counters(), drives all of this: each operation walks it and follows
 * whichever member pointer is set, while the two texts are handled by hand beside the loop. The
 * table's order is the order on the wire and its keys are those of the variant map, so moving an
 * entry or renaming a field changes what is exchanged with other programs or stored data.
 */
#include "Basis/Statistics/AgentRawStatistics.h"

#include "Basis/Statistics/KeyedReader.h"
#include "Basis/System/VariantUtils.h"

#include <vector>

namespace Zorv {
namespace Statistics {

using Communication::ProtocolMessage;

namespace {

using Record = AgentRawStatistics;

// The 29 counters in field and wire order; exactly one member pointer is set.
struct Counter
{
    // Points to a string literal made by the macros below, so it needs no owner.
    char const* key;
    // Two pointers are needed because a pointer to an int member cannot refer to an unsigned int
    // one. The loops test this one and, if it is null, use the other without a further check.
    int Record::*signedField;
    unsigned int Record::*unsignedField;
};

// Key and field come from the same token, so they cannot differ. Choosing the wrong macro of the
// two does not compile, as the member pointer types do not match.
#define SIGNED_COUNTER(name) Counter{#name, &Record::name, nullptr}
#define UNSIGNED_COUNTER(name) Counter{#name, nullptr, &Record::name}

// Built on the first call and only read afterwards. As a local static it is initialised once even
// when threads race, and it is ready for records constructed during static initialisation.
std::vector<Counter> const& Counters()
{
    static std::vector<Counter> const counters = {
        SIGNED_COUNTER(OpenCount_MainWindowFromShortcut),
        SIGNED_COUNTER(OpenCount_MainWindowFromTrayIcon),
        SIGNED_COUNTER(ButtonClicks_MainWindow_DeviceOff),
        SIGNED_COUNTER(ButtonClicks_MainWindow_DeviceOn),
        SIGNED_COUNTER(ButtonClicks_MainWindow_WifiOff),
        SIGNED_COUNTER(ButtonClicks_MainWindow_WifiOn),
        SIGNED_COUNTER(ButtonClicks_MainWindow_Scan),
        SIGNED_COUNTER(ButtonClicks_MainWindow_ConnectFromReadyToConnect),
        SIGNED_COUNTER(ButtonClicks_MainWindow_ConnectFromAutoconnect),
        SIGNED_COUNTER(ButtonClicks_MainWindow_StartService),
        SIGNED_COUNTER(ButtonClicks_MainWindow_Activation),
        SIGNED_COUNTER(ButtonClicks_MainWindow_SelfCare),
        SIGNED_COUNTER(ButtonClicks_MainWindow_Settings),
        SIGNED_COUNTER(MenuItemClicks_MainMenu_Open),
        SIGNED_COUNTER(MenuItemClicks_MainMenu_Settings),
        SIGNED_COUNTER(MenuItemClicks_MainMenu_SelfCare),
        SIGNED_COUNTER(MenuItemClicks_MainMenu_WimaxOff),
        SIGNED_COUNTER(MenuItemClicks_MainMenu_WimaxOn),
        SIGNED_COUNTER(MenuItemClicks_MainMenu_WifiOn),
        SIGNED_COUNTER(MenuItemClicks_MainMenu_WifiWimaxOff),
        SIGNED_COUNTER(MenuItemClicks_MainMenu_Exit),
        SIGNED_COUNTER(ButtonClicks_UpdateWindow_CheckForUpdates_Accept),
        SIGNED_COUNTER(ButtonClicks_UpdateWindow_CheckForUpdates_Reject),
        SIGNED_COUNTER(ButtonClicks_UpdateWindow_Downloading_Cancel),
        UNSIGNED_COUNTER(OpenTicks_MainWindow),
        UNSIGNED_COUNTER(OpenTicks_NetworkTab),
        UNSIGNED_COUNTER(OpenTicks_SettingsTab),
        UNSIGNED_COUNTER(OpenTicks_AboutTab),
        SIGNED_COUNTER(SumSecondsBeforeClick_ConnectFromAutoconnect),
    };
    return counters;
}

#undef SIGNED_COUNTER
#undef UNSIGNED_COUNTER

// Adds sign times other's counter to each of target's, in unsigned arithmetic so that it wraps.
void AddCounters(Record& target, Record const& other, unsigned int sign)
{
    for (Counter const& counter : Counters())
    {
        // Signed counters are computed as unsigned and cast back because overflow of an int is
        // undefined. Taking 5 from 2 gives 4294967293, which becomes -3 again.
        if (counter.signedField)
            target.*counter.signedField = static_cast<int>(static_cast<unsigned int>(target.*counter.signedField) +
                                                           sign * static_cast<unsigned int>(other.*counter.signedField));
        else
            target.*counter.unsignedField += sign * (other.*counter.unsignedField);
    }
}

} // namespace

// The constructor runs this too, which is what keeps a new record from holding indeterminate
// counters, since the fields have no initialisers of their own.
void AgentRawStatistics::Init(QString const& userInstallationId, QString const& currentLanguage)
{
    UserInstallationId = userInstallationId;
    CurrentLanguage = currentLanguage;
    for (Counter const& counter : Counters())
    {
        if (counter.signedField)
            this->*counter.signedField = 0;
        else
            this->*counter.unsignedField = 0;
    }
}

// The texts are replaced without being compared, so empty ones in other clear those held here, and
// keeping the records of different users apart is up to the caller.
void AgentRawStatistics::Increase(AgentRawStatistics const& other)
{
    UserInstallationId = other.UserInstallationId;
    CurrentLanguage = other.CurrentLanguage;
    AddCounters(*this, other, 1u);
}

void AgentRawStatistics::Decrease(AgentRawStatistics const& other)
{
    // ~0u is 2^32 - 1, which acts as -1 modulo 2^32: for counters 5 and 3, 5 + (2^32 - 1) * 3
    // wraps to 2.
    AddCounters(*this, other, ~0u);
}

QMap<QString, QVariant> AgentRawStatistics::ToVariantMap() const
{
    QMap<QString, QVariant> map;
    map.insert("UserInstallationId", UserInstallationId);
    map.insert("CurrentLanguage", CurrentLanguage);
    // Both branches are wrapped in QVariant to keep the counter's own type. A bare int and
    // unsigned int would meet as unsigned, and a counter of -1 would be stored as 4294967295.
    for (Counter const& counter : Counters())
        map.insert(counter.key, counter.signedField ? QVariant(this->*counter.signedField)
                                                    : QVariant(this->*counter.unsignedField));
    return map;
}

AgentRawStatistics AgentRawStatistics::FromVariantMap(QMap<QString, QVariant> const& map)
{
    using System::VariantUtils;
    AgentRawStatistics record;
    VariantUtils::SetFromVariant(record.UserInstallationId, map.value("UserInstallationId"));
    VariantUtils::SetFromVariant(record.CurrentLanguage, map.value("CurrentLanguage"));
    // Only the table's keys are looked up, so other entries of the map are ignored. An absent key
    // yields an invalid QVariant, which is passed on like any other value.
    for (Counter const& counter : Counters())
    {
        if (counter.signedField)
            VariantUtils::SetFromVariant(record.*counter.signedField, map.value(counter.key));
        else
            VariantUtils::SetFromVariant(record.*counter.unsignedField, map.value(counter.key));
    }
    return record;
}

// Neither keys nor a count are written; a value is known by its position alone, so Deserialize has
// to read the same fields in the same order.
ProtocolMessage& AgentRawStatistics::Serialize(ProtocolMessage& message, AgentRawStatistics const& value)
{
    message << value.UserInstallationId << value.CurrentLanguage;
    for (Counter const& counter : Counters())
    {
        if (counter.signedField)
            message << value.*counter.signedField;
        else
            message << value.*counter.unsignedField;
    }
    return message;
}

// Overwrites each field of value, so nothing of its earlier content needs clearing first.
ProtocolMessage& AgentRawStatistics::Deserialize(ProtocolMessage& message, AgentRawStatistics& value)
{
    message >> value.UserInstallationId >> value.CurrentLanguage;
    for (Counter const& counter : Counters())
    {
        if (counter.signedField)
            message >> value.*counter.signedField;
        else
            message >> value.*counter.unsignedField;
    }
    return message;
}

// Compares the texts as well as the counters, so equal counts of two different users do not make
// equal records.
bool AgentRawStatistics::operator==(AgentRawStatistics const& other) const
{
    if (UserInstallationId != other.UserInstallationId || CurrentLanguage != other.CurrentLanguage)
        return false;
    for (Counter const& counter : Counters())
    {
        bool const same = counter.signedField ? this->*counter.signedField == other.*counter.signedField
                                              : this->*counter.unsignedField == other.*counter.unsignedField;
        if (!same)
            return false;
    }
    return true;
}

// Both operators for a single record forward to the static methods, so there is one wire format
// whichever way a record is streamed.
ProtocolMessage& operator<<(ProtocolMessage& message, AgentRawStatistics const& value)
{
    return AgentRawStatistics::Serialize(message, value);
}

ProtocolMessage& operator>>(ProtocolMessage& message, AgentRawStatistics& value)
{
    return AgentRawStatistics::Deserialize(message, value);
}

// The size passed for a record is 8 bytes for the two texts and 4 for each counter, 8 + 29 * 4 =
// 124. The 29 is written out here and not taken from the table, so a counter added there needs a
// change here too.
ProtocolMessage& operator>>(ProtocolMessage& message, QMap<QString, AgentRawStatistics>& values)
{
    // Two strings and the 29 counters.
    return Private::ReadKeyed(message, values, 8 + 29 * 4);
}

} // namespace Statistics
} // namespace Zorv

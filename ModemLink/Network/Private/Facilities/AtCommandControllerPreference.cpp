// The mode preference: read on every poll, changed on request, reset at
// initialisation to what the settings offer.
#include "ModemLink/Network/Private/Facilities/AtCommandController.h"

#include "Basis/System/Logger.h"
#include "ModemLink/Network/Private/Facilities/AtPattern.h"
#include "ModemLink/Network/Private/Facilities/AtResponsePatterns.h"
#include "ModemLink/Network/Private/Facilities/GsmUtils.h"

namespace Zorv {
namespace Network {
namespace Private {
namespace Facilities {

using namespace AtResponsePatterns;
using AtControllerReplies::PreferenceReading;

void AtCommandController::SetConnectionModePreference(DEVICE_CONNECTION_MODE_PREFERENCE preference)
{
    int const value = preference;
    if (value < DEVICE_CONNECTION_MODE_PREFERENCE_Unknown || value > DEVICE_CONNECTION_MODE_PREFERENCE_LtePreferred)
    {
        LOG_WARN(ShortName() << ": Connection mode preference out of range: " << value);
        RaisePreferenceChangeCompleted(false);
        return;
    }
    unsigned int opening = 0;
    {
        System::CriticalSectionLock guard(stateLock_);
        if (model_ != AT_DEVICE_MODEL_Unknown)
        {
            ++pendingPreferenceChanges_;
            connectionModePreference_ = preference;
            opening = opening_;
        }
    }
    if (GetModel() == AT_DEVICE_MODEL_Unknown)
    {
        RaisePreferenceChangeCompleted(false);
        return;
    }
    Post([this, opening]() { Invoker_SetConnectionModePreference(opening); });
}

void AtCommandController::SetConnectionModePreferenceSettings(bool preferredModesAllowed, bool onlyModesAllowed)
{
    System::CriticalSectionLock guard(stateLock_);
    preferredModesAllowed_ = preferredModesAllowed;
    onlyModesAllowed_ = onlyModesAllowed;
}

// Sends the value current now: of several quick requests each sends the latest.
void AtCommandController::Invoker_SetConnectionModePreference(unsigned int opening)
{
    DEVICE_CONNECTION_MODE_PREFERENCE preference;
    AT_DEVICE_MODEL model;
    bool isCurrent = false;
    {
        System::CriticalSectionLock guard(stateLock_);
        // Requested before the port closed: the count it took went with the closing.
        isCurrent = opening == opening_;
        preference = connectionModePreference_;
        model = model_;
    }
    bool isSucceeded = false;
    if (isCurrent && HasTransport())
    {
        if (preference == DEVICE_CONNECTION_MODE_PREFERENCE_Unknown)
            LOG_WARN(ShortName() << ": Connection Mode Preference cannot be set for an unknown mode.");
        for (QString const& command : AtControllerReplies::PreferenceCommands(model, preference))
        {
            isSucceeded = invoker_atHelper_->DoSimpleCmd(command, CommandTimeout, AtHelper::AT_LOG_LEVEL_All);
            if (isSucceeded)
                break;
        }
    }
    {
        System::CriticalSectionLock guard(stateLock_);
        if (opening == opening_ && pendingPreferenceChanges_ > 0)
            --pendingPreferenceChanges_;
    }
    RaisePreferenceChangeCompleted(isSucceeded);
}

void AtCommandController::RaisePreferenceChangeCompleted(bool isSucceeded)
{
    if (ConnectionModePreferenceChangeCompleted.IsEmpty())
        LOG_WARN(ShortName() << ": Mode preference change completed, but nobody listens");
    else
        ConnectionModePreferenceChangeCompleted(isSucceeded);
}

void AtCommandController::Invoker_RetrieveConnectionModePreference()
{
    if (!HasTransport())
        return;
    auto const query = [this](char const* command, QRegularExpression const& pattern, AtHelper::AT_LOG_LEVEL level) {
        return AtPattern::Strip(
            invoker_atHelper_->RetrieveSingleString(command, pattern, CommandTimeout, level, nullptr), pattern);
    };
    switch (GetModel())
    {
    case AT_DEVICE_MODEL_Huawei:
    {
        QStringList const fields = query("AT^SYSCFGEX?", REGEXP_AT_SYSCFGEX, AtHelper::AT_LOG_LEVEL_None)
                                       .split(',', Qt::SkipEmptyParts);
        if (!fields.isEmpty())
            StoreConnectionModePreference(
                AtControllerReplies::ReadAcquisitionOrder(GsmUtils::UnquoteAtString(fields.at(0)), "SYSCFGEX"));
        else
            StoreConnectionModePreference(AtControllerReplies::ReadSyscfg(
                query("AT^SYSCFG?", REGEXP_AT_SYSCFG, AtHelper::AT_LOG_LEVEL_Errors)));
        break;
    }
    case AT_DEVICE_MODEL_Vad:
        StoreConnectionModePreference(
            AtControllerReplies::ReadZsnt(query("AT+ZSNT?", REGEXP_AT_ZSNT, AtHelper::AT_LOG_LEVEL_Errors)));
        break;
    case AT_DEVICE_MODEL_VadIcera:
        StoreConnectionModePreference(
            AtControllerReplies::ReadIpsys(query("AT%IPSYS?", REGEXP_AT_IPSYS, AtHelper::AT_LOG_LEVEL_Errors)));
        break;
    case AT_DEVICE_MODEL_ZjtMarlo:
        StoreConnectionModePreference(AtControllerReplies::ReadAcquisitionOrder(
            GsmUtils::UnquoteAtString(query("AT^QCNCFG?", REGEXP_AT_QCNCFG, AtHelper::AT_LOG_LEVEL_Errors)),
            "QCNCFG"));
        break;
    case AT_DEVICE_MODEL_AlcatelLteOneTouch:
    case AT_DEVICE_MODEL_AlcatelOneTouch:
        StoreConnectionModePreference(AtControllerReplies::ReadSyssel(
            query("AT+SYSSEL?", REGEXP_AT_SYSSEL_ALCATEL, AtHelper::AT_LOG_LEVEL_Errors)));
        break;
    default:
        break;
    }
}

// A change under way keeps its requested value from the poll, and a reading
// that ends after a close stays out of the reset cache.
void AtCommandController::StoreConnectionModePreference(PreferenceReading const& reading)
{
    bool isPending = false;
    {
        System::CriticalSectionLock guard(stateLock_);
        isPending = pendingPreferenceChanges_ > 0;
        if (!isPending && reading.isRead && isPortOperationPermitted_)
            connectionModePreference_ = reading.preference;
    }
    if (!isPending || reading.isNoteUnconditional)
        Note(reading.note);
}

void AtCommandController::Invoker_TryResetConnectionModePreference()
{
    bool preferredAllowed = false;
    bool onlyAllowed = false;
    DEVICE_CONNECTION_MODE_PREFERENCE preference;
    {
        System::CriticalSectionLock guard(stateLock_);
        preferredAllowed = preferredModesAllowed_;
        onlyAllowed = onlyModesAllowed_;
        preference = connectionModePreference_;
    }
    bool const isOnly = preference == DEVICE_CONNECTION_MODE_PREFERENCE_2gOnly ||
                        preference == DEVICE_CONNECTION_MODE_PREFERENCE_3gOnly ||
                        preference == DEVICE_CONNECTION_MODE_PREFERENCE_LteOnly;
    bool const isPreferred = preference == DEVICE_CONNECTION_MODE_PREFERENCE_2gPreferred ||
                             preference == DEVICE_CONNECTION_MODE_PREFERENCE_3gPreferred;
    bool const reset = (!preferredAllowed && !onlyAllowed) || (preferredAllowed && !onlyAllowed && isOnly) ||
                       (!preferredAllowed && onlyAllowed && isPreferred);
    if (!reset)
        return;
    LOG_INFO(ShortName() << ": Resetting connection mode to LtePreferred");
    SetConnectionModePreference(DEVICE_CONNECTION_MODE_PREFERENCE_LtePreferred);
}

} // namespace Facilities
} // namespace Private
} // namespace Network
} // namespace Zorv

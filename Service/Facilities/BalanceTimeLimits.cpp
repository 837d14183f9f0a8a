// The temporary 2G-only switch for the phone number, and the time limits that
// end a reply, an SMS wait or that switch when the network stays silent.
#include "Service/Facilities/BalanceManager.h"

#include "Basis/Network/NetworkStatistics.h"
#include "Basis/System/Environment.h"
#include "Basis/System/Logger.h"
#include "ModemLink/Network/DeviceManager.h"
#include "Service/ServiceFacade.h"
#include "Service/ServiceSettings.h"

#include <QVector>

namespace Zorv {
namespace Facilities {

using Network::Device;
using Network::DEVICE_CONNECTION_MODE_PREFERENCE;
using System::CriticalSectionLock;

namespace {

bool IsGsmOrUmts(Network::DEVICE_CONNECTION_MODE mode)
{
    Network::NETWORK_TECHNOLOGY const technology =
        Network::DeviceConnectionModeHelper::DEVICE_CONNECTION_MODE_To_NETWORK_TECHNOLOGY(mode);
    return technology == Network::NETWORK_TECHNOLOGY_2g || technology == Network::NETWORK_TECHNOLOGY_3g;
}

// Takes a flag that is set and whose deadline has passed.
bool TakeIfLate(bool& flag, uint32_t deadline, bool (*isPast)(uint32_t))
{
    if (!flag || !isPast(deadline))
        return false;
    flag = false;
    return true;
}

} // namespace

uint32_t BalanceManager::DeadlineAfter(uint32_t seconds)
{
    return System::Environment::GetTickCount() + seconds * 1000u;
}

// The tick count wraps after 49 days; the difference stays right across it.
bool BalanceManager::IsPast(uint32_t deadline)
{
    return static_cast<int32_t>(System::Environment::GetTickCount() - deadline) >= 0;
}

void BalanceManager::InitiateConnectionModeChange()
{
    LOG_INFO("BalanceManager::InitiateConnectionModeChange()");
    Device* const device = ServiceFacade::GetDeviceManager()->GetCurrentMainDevice();
    Network::NetworkStatistics statistics;
    device->UpdateNetworkStatisticsConnectionMode(statistics);
    DEVICE_CONNECTION_MODE_PREFERENCE const preference = statistics.connectionModePreference;
    QString const deviceId = device->GetDeviceInfo().GetDeviceId();
    uint32_t const deadline = DeadlineAfter(ServiceSettings::GetConnectionModeChangeTimeLimit());
    // Kept on disk first, so a device that leaves before it is given back still gets it at its return.
    if (preference != Network::DEVICE_CONNECTION_MODE_PREFERENCE_Unknown)
        ServiceSettings::SetSavedConnectionModePreference(deviceId, preference);
    {
        CriticalSectionLock guard(lock_);
        isConnectionModeChangeAllowed_ = false;
        isConnectionModeChangeInProgress_ = true;
        savedConnectionModePreference_ = preference;
        savedPreferenceDeviceKind_ = device->GetKind();
        savedPreferenceDeviceId_ = deviceId;
        connectionModeChangeDeadline_ = deadline;
    }
    device->SetConnectionModePreference(Network::DEVICE_CONNECTION_MODE_PREFERENCE_2gOnly);
}

void BalanceManager::ProcessDeviceConnectionModeChange(Network::DEVICE_KIND kind,
                                                       Network::DEVICE_CONNECTION_MODE newMode)
{
    LOG_INFO("BalanceManager::ProcessDeviceConnectionModeChange(deviceKind = "
             << Network::DeviceKindHelper::ToString(kind) << ", newMode = "
             << Network::DeviceConnectionModeHelper::DEVICE_CONNECTION_MODE_ToString(newMode) << ")");
    bool completed = false;
    {
        CriticalSectionLock guard(lock_);
        if (kind == currentDeviceKind_ && isConnectionModeChangeInProgress_ && IsGsmOrUmts(newMode))
        {
            isConnectionModeChangeInProgress_ = false;
            isMsisdnRequestInProgress_ = false;
            msisdnAttemptsLeft_ = -1;
            completed = true;
        }
    }
    if (completed && GetOperatorSpecific(GetDeviceNetworkId(ServiceFacade::GetDeviceManager()->GetCurrentMainDevice()))
                         .msisdnAuto)
        RefreshMsisdn(-1);
}

void BalanceManager::FinishConnectionModeChange()
{
    if (isConnectionModeChangeDisabled_)
        return;
    LOG_INFO("BalanceManager::FinishConnectionModeChange()");
    DEVICE_CONNECTION_MODE_PREFERENCE saved;
    QString deviceId;
    {
        CriticalSectionLock guard(lock_);
        saved = std::exchange(savedConnectionModePreference_, Network::DEVICE_CONNECTION_MODE_PREFERENCE_Unknown);
        deviceId = savedPreferenceDeviceId_;
    }
    if (saved != Network::DEVICE_CONNECTION_MODE_PREFERENCE_Unknown)
        GiveBackConnectionModePreference(ServiceFacade::GetDeviceManager()->GetCurrentMainDevice(), deviceId, saved);
}

bool BalanceManager::GiveBackConnectionModePreference(Device* device, QString const& deviceId,
                                                      DEVICE_CONNECTION_MODE_PREFERENCE preference)
{
    if (!device || device->GetDeviceState() == Network::DEVICE_STATE_Absent ||
        device->GetDeviceInfo().GetDeviceId() != deviceId)
    {
        LOG_INFO("BalanceManager: the saved connection mode preference waits for its device");
        return false;
    }
    LOG_INFO("BalanceManager: the connection mode preference "
             << Network::DeviceConnectionModeHelper::DEVICE_CONNECTION_MODE_PREFERENCE_ToString(preference)
             << " is given back");
    device->SetConnectionModePreference(preference);
    ServiceSettings::SetSavedConnectionModePreference(deviceId, Network::DEVICE_CONNECTION_MODE_PREFERENCE_Unknown);
    return true;
}

void BalanceManager::GiveBackStoredConnectionModePreference(Device* device)
{
    QString const deviceId = device->GetDeviceInfo().GetDeviceId();
    if (deviceId.isEmpty())
        return;
    {
        CriticalSectionLock guard(lock_);
        // The switch of this presence is still under way: its own end gives the preference back.
        if (savedConnectionModePreference_ != Network::DEVICE_CONNECTION_MODE_PREFERENCE_Unknown)
            return;
    }
    DEVICE_CONNECTION_MODE_PREFERENCE const stored = ServiceSettings::GetSavedConnectionModePreference(deviceId);
    if (stored != Network::DEVICE_CONNECTION_MODE_PREFERENCE_Unknown)
        GiveBackConnectionModePreference(device, deviceId, stored);
}

void BalanceManager::CheckTimeLimits()
{
    struct Expiry
    {
        bool late;
        char const* warning;
        void (BalanceManager::*end)();
    };
    QVector<Expiry> expiries;
    {
        CriticalSectionLock guard(lock_);
        expiries = {
            {TakeIfLate(isBalanceRequestInProgress_, balanceReplyDeadline_, &IsPast),
             "no balance reply came in time; it counts as a reply without a match",
             &BalanceManager::ProcessBalanceNoMatch},
            {TakeIfLate(isMsisdnRequestInProgress_, msisdnReplyDeadline_, &IsPast),
             "no MSISDN reply came in time; it counts as a reply without a match",
             &BalanceManager::ProcessMsisdnNoMatch},
            {TakeIfLate(isWaitingForBalanceSms_, balanceSmsDeadline_, &IsPast),
             "the announced balance SMS did not come in time", &BalanceManager::ProcessBalanceRequestError},
            {TakeIfLate(isWaitingForMsisdnSms_, msisdnSmsDeadline_, &IsPast),
             "the announced MSISDN SMS did not come in time", &BalanceManager::FinishConnectionModeChange},
            {TakeIfLate(isConnectionModeChangeInProgress_, connectionModeChangeDeadline_, &IsPast),
             "the device did not reach 2G or 3G in time; its preference is given back",
             &BalanceManager::FinishConnectionModeChange},
        };
    }
    for (Expiry const& expiry : expiries)
    {
        if (!expiry.late)
            continue;
        LOG_WARN("BalanceManager: " << expiry.warning);
        (this->*expiry.end)();
    }
    RunDeferredRequests();
}

} // namespace Facilities
} // namespace Zorv

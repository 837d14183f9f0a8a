#include "Service/Facilities/BalanceManager.h"

#include "Basis/Network/NetworkStatistics.h"
#include "Basis/System/Logger.h"
#include "Basis/System/Type.h"
#include "ModemLink/Network/DeviceManager.h"
#include "ModemLink/Network/MessageManager.h"
#include "Service/Communication/AgentProxy.h"
#include "Service/ServiceFacade.h"
#include "Service/ServiceSettings.h"

namespace Zorv {
namespace Facilities {

using Communication::AgentProxy;
using Network::Device;
using System::CriticalSectionLock;

QString const BalanceManager::BALANCE_MANAGER_REQUEST_BALANCE_LABEL =
    System::Type::GetShortName<BalanceManager>() + "_balance";
QString const BalanceManager::BALANCE_MANAGER_REQUEST_MSISDN_LABEL =
    System::Type::GetShortName<BalanceManager>() + "_msisdn";

namespace {

Device* MainDevice()
{
    return ServiceFacade::GetDeviceManager()->GetCurrentMainDevice();
}

QString ShortClassName(Device const* device)
{
    return device ? System::Type::GetShortName(typeid(*device)) : QString("null");
}

void SendUssd(Device* device, QString const& request, QString const& label)
{
    QSharedPointer<Network::Messages::OutgoingUssdMessage> const message(new Network::Messages::OutgoingUssdMessage);
    message->SetContent(request);
    message->SetLabel(label);
    device->SendMessage(message);
}

} // namespace

BalanceManager::BalanceManager(bool isConnectionModeChangeDisabled)
    : isConnectionModeChangeDisabled_(isConnectionModeChangeDisabled)
{
}

BalanceManager::~BalanceManager() = default;

void BalanceManager::Start()
{
    Network::DeviceManager* const devices = ServiceFacade::GetDeviceManager();
    Network::MessageManager* const messages = ServiceFacade::GetMessageManager();
    devices->CurrentMainDeviceChanged.Add({this, &BalanceManager::DeviceManager_CurrentDeviceChanged});
    devices->ScanningSucceeded.Add({this, &BalanceManager::DeviceManager_ScanningSucceeded});
    devices->DeviceStateChanged.Add({this, &BalanceManager::DeviceManager_DeviceStateChanged});
    messages->MessageUpdated.Add({this, &BalanceManager::MessageManager_MessageUpdated});
    messages->MessageAdded.Add({this, &BalanceManager::MessageManager_MessageAdded});
    messages->MessageAdding.Add({this, &BalanceManager::MessageManager_MessageAdding});
}

void BalanceManager::Stop()
{
    Network::DeviceManager* const devices = ServiceFacade::GetDeviceManager();
    Network::MessageManager* const messages = ServiceFacade::GetMessageManager();
    devices->CurrentMainDeviceChanged.Remove({this, &BalanceManager::DeviceManager_CurrentDeviceChanged});
    devices->ScanningSucceeded.Remove({this, &BalanceManager::DeviceManager_ScanningSucceeded});
    devices->DeviceStateChanged.Remove({this, &BalanceManager::DeviceManager_DeviceStateChanged});
    messages->MessageUpdated.Remove({this, &BalanceManager::MessageManager_MessageUpdated});
    messages->MessageAdded.Remove({this, &BalanceManager::MessageManager_MessageAdded});
    messages->MessageAdding.Remove({this, &BalanceManager::MessageManager_MessageAdding});
}

BalanceManager::OperatorSpecific BalanceManager::GetOperatorSpecific(unsigned int networkId) const
{
    return operatorSpecifics_.value(networkId);
}

unsigned int BalanceManager::GetDeviceNetworkId(Device const* device)
{
    bool ok = false;
    unsigned int const id = device->GetDeviceInfo().imsi.left(5).toUInt(&ok);
    return ok ? id : 0;
}

void BalanceManager::DeviceManager_CurrentDeviceChanged(Network::DEVICE_KIND kind)
{
    Device* const device = ServiceFacade::GetDeviceManager()->GetDevice(kind);
    LOG_INFO("BalanceManager::DeviceManager_CurrentDeviceChanged(device = " << ShortClassName(device) << ")");
    CriticalSectionLock guard(lock_);
    if (kind == currentDeviceKind_)
        return;
    currentDeviceKind_ = kind;
    lastDeviceState_ = Network::DEVICE_STATE_Absent;
    if (device && device->Is3gppFeaturesSupported())
        isFirstScanPending_ = true;
    ClearData();
    DeviceManager_DeviceStateChanged(kind, device ? device->GetDeviceState() : Network::DEVICE_STATE_Absent);
}

void BalanceManager::DeviceManager_DeviceStateChanged(Network::DEVICE_KIND kind, Network::DEVICE_STATE state)
{
    LOG_INFO("BalanceManager::DeviceManager_DeviceStateChanged(device = "
             << ShortClassName(ServiceFacade::GetDeviceManager()->GetDevice(kind)) << ")");
    Device* const main = MainDevice();
    if (kind != main->GetKind())
        return;
    Network::DEVICE_STATE previous;
    bool arrived = false;
    bool msisdnDue = false;
    {
        CriticalSectionLock guard(lock_);
        previous = lastDeviceState_;
        arrived = previous == Network::DEVICE_STATE_Absent && state != Network::DEVICE_STATE_Absent;
        if (arrived)
        {
            isMsisdnRequestInProgress_ = false;
            isBalanceRequestInProgress_ = false;
            balanceAttemptsLeft_ = -1;
            msisdnAttemptsLeft_ = -1;
            isConnectionModeChangeAllowed_ = !isConnectionModeChangeDisabled_;
            if (main->Is3gppFeaturesSupported())
            {
                isFirstScanPending_ = true;
                msisdnDue = true;
            }
        }
        lastDeviceState_ = state;
        if (state == Network::DEVICE_STATE_Absent)
            ClearData();
    }
    if (arrived)
        GiveBackStoredConnectionModePreference(main);
    OperatorSpecific const network = GetOperatorSpecific(GetDeviceNetworkId(main));
    if (previous == Network::DEVICE_STATE_Connected && state != Network::DEVICE_STATE_Connected && network.balanceAuto)
        RefreshBalance(false, -1);
    if (msisdnDue && network.msisdnAuto)
        RefreshMsisdn(-1);
}

void BalanceManager::DeviceManager_ScanningSucceeded(Network::DEVICE_KIND kind, QString, QString, int, int, double,
                                                     int, int)
{
    LOG_INFO("BalanceManager::DeviceManager_ScanningSucceeded(device = "
             << ShortClassName(ServiceFacade::GetDeviceManager()->GetDevice(kind)) << ")");
    Device* const main = MainDevice();
    if (kind != main->GetKind())
        return;
    bool wasPending = false;
    {
        CriticalSectionLock guard(lock_);
        std::swap(wasPending, isFirstScanPending_);
    }
    if (!wasPending)
        return;
    // A modem that had not read its SIM at arrival is known by now.
    GiveBackStoredConnectionModePreference(main);
    OperatorSpecific const network = GetOperatorSpecific(GetDeviceNetworkId(main));
    if (network.balanceAuto)
        RefreshBalance(false, -1);
    if (network.msisdnAuto)
        RefreshMsisdn(-1);
}

void BalanceManager::RefreshBalance(bool isManual, int attempts)
{
    LOG_INFO("BalanceManager::RefreshBalance()");
    if (isManual)
    {
        CriticalSectionLock guard(lock_);
        isBalanceRequestManual_ = true;
    }
    Device* const device = MainDevice();
    QString const request = GetOperatorSpecific(GetDeviceNetworkId(device)).balanceRequest;
    if (request.isEmpty() || !device->Is3gppFeaturesSupported())
    {
        ProcessBalanceRequestError();
        return;
    }
    if (BeginRequest(isBalanceRequestInProgress_, balanceReplyDeadline_, balanceAttemptsLeft_, attempts,
                     "RefreshBalance", isMsisdnRequestInProgress_, isBalanceRequestDeferred_))
        SendUssd(device, request, BALANCE_MANAGER_REQUEST_BALANCE_LABEL);
}

void BalanceManager::RefreshMsisdn(int attempts)
{
    LOG_INFO("BalanceManager::RefreshMsisdn()");
    Device* const device = MainDevice();
    QString const imsi = device->GetDeviceInfo().imsi;
    QString const number = imsi.isEmpty() ? QString() : ServiceSettings::GetPhoneNumber(imsi);
    OperatorSpecific const network = GetOperatorSpecific(GetDeviceNetworkId(device));
    if (!number.isEmpty())
    {
        AgentProxy::NotifyAll("SetPhoneNumber", number);
        // Compared as an age: a configured interval near the limit of its type cannot overflow.
        System::TimeSpan const age = System::DateTime::Now() - ServiceSettings::GetPhoneNumberLastUpdateTime(imsi);
        if (age.GetTotalSeconds() <= network.msisdnRefreshInterval.GetTotalSeconds())
            return;
    }
    Network::NetworkStatistics statistics;
    device->UpdateNetworkStatisticsConnectionMode(statistics);
    bool allowed = false;
    {
        CriticalSectionLock guard(lock_);
        allowed = isConnectionModeChangeAllowed_;
    }
    if (network.msisdnRequest.isEmpty())
        return;
    if (allowed && Network::DeviceConnectionModeHelper::DEVICE_CONNECTION_MODE_To_NETWORK_TECHNOLOGY(
                       statistics.connectionMode) == Network::NETWORK_TECHNOLOGY_Lte)
    {
        InitiateConnectionModeChange();
        return;
    }
    if (BeginRequest(isMsisdnRequestInProgress_, msisdnReplyDeadline_, msisdnAttemptsLeft_, attempts,
                     "RefreshMsisdn", isBalanceRequestInProgress_, isMsisdnRequestDeferred_))
        SendUssd(device, network.msisdnRequest, BALANCE_MANAGER_REQUEST_MSISDN_LABEL);
}

bool BalanceManager::BeginRequest(bool& inProgress, uint32_t& replyDeadline, int32_t& attemptsLeft, int attempts,
                                  char const* caller, bool const& otherInProgress, bool& deferred)
{
    uint32_t const deadline = DeadlineAfter(ServiceSettings::GetBalanceReplyTimeLimit());
    CriticalSectionLock guard(lock_);
    if (inProgress)
    {
        LOG_WARN("BalanceManager: " << caller << " was called while a request is in progress");
        return false;
    }
    if (otherInProgress)
    {
        LOG_INFO("BalanceManager: " << caller << " waits for the reply of the other request");
        deferred = true;
        return false;
    }
    deferred = false;
    inProgress = true;
    replyDeadline = deadline;
    if (attemptsLeft < 0)
        attemptsLeft = attempts >= 0 ? attempts : DEFAULT_ATTEMPTS;
    return true;
}

QString BalanceManager::GetCachedBalance() const
{
    CriticalSectionLock guard(lock_);
    return cachedBalance_;
}

System::DateTime BalanceManager::GetCachedBalanceTime() const
{
    CriticalSectionLock guard(lock_);
    return cachedBalanceTime_;
}

void BalanceManager::ProcessBalanceRequestError()
{
    CriticalSectionLock guard(lock_);
    if (!isBalanceRequestManual_)
        return;
    isBalanceRequestManual_ = false;
    AgentProxy::NotifyAll("ProcessBalanceRequestFailed");
}

void BalanceManager::RunDeferredRequests()
{
    bool balance = false;
    bool msisdn = false;
    {
        CriticalSectionLock guard(lock_);
        balance = isBalanceRequestDeferred_ && !isMsisdnRequestInProgress_;
        msisdn = isMsisdnRequestDeferred_ && !isBalanceRequestInProgress_;
    }
    if (balance)
        RefreshBalance(false, -1);
    if (msisdn)
        RefreshMsisdn(-1);
}

void BalanceManager::ClearData()
{
    CriticalSectionLock guard(lock_);
    isBalanceRequestDeferred_ = false;
    isMsisdnRequestDeferred_ = false;
    isBalanceRequestInProgress_ = false;
    isMsisdnRequestInProgress_ = false;
    isWaitingForBalanceSms_ = false;
    isWaitingForMsisdnSms_ = false;
    isConnectionModeChangeAllowed_ = false;
    isConnectionModeChangeInProgress_ = false;
    balanceAttemptsLeft_ = -1;
    msisdnAttemptsLeft_ = -1;
    // A device that is still there gets its preference back now; one that
    // left keeps it in the settings until it comes back.
    if (savedConnectionModePreference_ != Network::DEVICE_CONNECTION_MODE_PREFERENCE_Unknown)
        GiveBackConnectionModePreference(ServiceFacade::GetDeviceManager()->GetDevice(savedPreferenceDeviceKind_),
                                         savedPreferenceDeviceId_, savedConnectionModePreference_);
    savedConnectionModePreference_ = Network::DEVICE_CONNECTION_MODE_PREFERENCE_Unknown;
    cachedBalance_.clear();
    cachedBalanceTime_ = System::DateTime::MinValue;
    AgentProxy::NotifyAll("SetBalance", cachedBalance_, cachedBalanceTime_);
    AgentProxy::NotifyAll("SetPhoneNumber", QString());
}

} // namespace Facilities
} // namespace Zorv

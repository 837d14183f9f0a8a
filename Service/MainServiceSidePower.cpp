// Switching the Wi-Fi and fixed devices on and off at an agent's request.
// The Wi-Fi device goes through the queue of exclusive devices to turn off
// first; the fixed device is asked at once.
#include "Service/MainService.h"
#include "Service/MainServiceQueue.h"

#include "Basis/System/LoggerText.h"
#include "Service/Communication/AgentProxy.h"

namespace Zorv {

using Communication::AgentProxy;
using MainServiceDetail::Wire;
using Network::DEVICE_KIND;
using System::CriticalSectionLock;

namespace {

int const TurningOff = Network::WIFI_STATE_TurningOff;
int const TurningOn = Network::WIFI_STATE_TurningOn;

// A link that is up or looking for a network needs no turn-on.
bool IsLive(int sideState)
{
    return sideState >= Network::WIFI_STATE_ReadyToConnect && sideState <= Network::WIFI_STATE_Connected;
}

} // namespace

void MainService::QueueTurnOn(Network::Device* device)
{
    {
        CriticalSectionLock guard(lock_);
        for (Network::Device* exclusive : ServiceFacade::GetDeviceManager()->GetExclusiveDevices(device))
        {
            if (exclusive->IsTurnOffSupported())
                devicesToTurnOff_.append(exclusive->GetKind());
        }
        pendingTurnOnKind_ = device->GetKind();
    }
    Post(&MainService::Invoker_ProcessDelayedTurnOnOff);
}

void MainService::QueueTurnOff(Network::Device* device)
{
    {
        CriticalSectionLock guard(lock_);
        devicesToTurnOff_.append(device->GetKind());
        pendingTurnOnKind_ = Network::DEVICE_KIND_Null;
    }
    Post(&MainService::Invoker_ProcessDelayedTurnOnOff);
}

void MainService::TurnOnWifi()
{
    CriticalSectionLock guard(lock_);
    QueueTurnOn(GetCurrentWifiDevice());
}

void MainService::TurnOffWifi()
{
    CriticalSectionLock guard(lock_);
    QueueTurnOff(GetCurrentWifiDevice());
}

void MainService::TurnOnFixed()
{
    Post(&MainService::Invoker_TurnOnFixedDevice, GetCurrentFixedDevice()->GetKind());
}

void MainService::TurnOffFixed()
{
    Post(&MainService::Invoker_TurnOffFixedDevice, GetCurrentFixedDevice()->GetKind());
}

void MainService::SetFixedPreferredAdapterId(QString const& adapterId)
{
    LOG_INFO("MainService::SetFixedPreferredAdapterId(adapterId = " << System::CutForLog(adapterId) << ")");
    Post(&MainService::Invoker_SetFixedPreferredAdapterId, adapterId);
}

void MainService::Invoker_SetFixedPreferredAdapterId(QString adapterId)
{
    GetCurrentFixedDevice()->SetPreferredAdapterId(adapterId);
}

void MainService::Invoker_TurnOnWifiDevice(DEVICE_KIND kind)
{
    LOG_INFO("MainService::Invoker_TurnOnWifiDevice(kind = " << Network::DeviceKindHelper::ToString(kind) << ")");
    SwitchSideDevice(true, kind, true);
}

void MainService::Invoker_TurnOffWifiDevice(DEVICE_KIND kind)
{
    LOG_INFO("MainService::Invoker_TurnOffWifiDevice(kind = " << Network::DeviceKindHelper::ToString(kind) << ")");
    SwitchSideDevice(true, kind, false);
}

void MainService::Invoker_TurnOnFixedDevice(DEVICE_KIND kind)
{
    LOG_INFO("MainService::Invoker_TurnOnFixedDevice(kind = " << Network::DeviceKindHelper::ToString(kind) << ")");
    SwitchSideDevice(false, kind, true);
}

void MainService::Invoker_TurnOffFixedDevice(DEVICE_KIND kind)
{
    LOG_INFO("MainService::Invoker_TurnOffFixedDevice(kind = " << Network::DeviceKindHelper::ToString(kind) << ")");
    SwitchSideDevice(false, kind, false);
}

// A refusal puts back the state shown before, unless something else changed it meanwhile.
void MainService::SwitchSideDevice(bool wifi, DEVICE_KIND kind, bool on)
{
    int const transit = on ? TurningOn : TurningOff;
    int oldState;
    bool isCurrent;
    {
        CriticalSectionLock guard(lock_);
        oldState = GetSideState(wifi);
        isCurrent = kind == (wifi ? currentWifiKind_ : currentFixedKind_);
        if (isCurrent)
        {
            if (on && IsLive(oldState))
                return;
            if (!on)
            {
                Network::NetworkStatistics& statistics = wifi ? wifiStatistics : fixedStatistics;
                statistics.ClearIpAddress();
                AgentProxy::NotifyAll(wifi ? "SetNetworkStatisticsWifi" : "SetNetworkStatisticsFixed",
                                      Wire(statistics));
            }
            SetSideState(wifi, transit);
            SendSideState(wifi);
        }
    }
    Network::Device* const device = ServiceFacade::GetDeviceManager()->GetDevice(kind);
    if ((on ? device->TurnOn() : device->TurnOff()) || (!on && !isCurrent))
        return;
    {
        CriticalSectionLock guard(lock_);
        if (GetSideState(wifi) != transit)
            return;
        SetSideState(wifi, oldState);
    }
    Invoker_RefreshDeviceState();
    SendSideState(wifi);
}

} // namespace Zorv

#include "ModemLink/Network/Private/ComPortDevice.h"

#include "Basis/Network/IpHelper.h"
#include "Basis/System/Assert.h"
#include "Basis/System/Environment.h"
#include "Basis/System/Logger.h"
#include "Basis/System/SingleThreadSynchronizeInvoke.h"

namespace Zorv {
namespace Network {
namespace Private {

using System::CriticalSectionLock;
using System::Environment;
using namespace Facilities;

namespace {

// Neither the connectors nor the modems bound an attempt that never reports.
int const ConnectTimeLimitSeconds = 120;
// One failed operator query must not end a working link.
uint32_t const NetworkNameGraceMilliseconds = 10000;

bool IsLinkState(DEVICE_STATE state)
{
    return state == DEVICE_STATE_Connecting || state == DEVICE_STATE_ObtainingIp || state == DEVICE_STATE_Connected;
}

} // namespace

QSharedPointer<Connector> ComPortDevice::GetInitializedConnector() const
{
    CriticalSectionLock guard(GetDeviceLock());
    if (!DeviceStateHelper::IsDeviceInitialized(GetDeviceState()))
        return QSharedPointer<Connector>();
    QSharedPointer<Connector> const connector = connector_;
    ALARM_IF(!connector);
    return connector;
}

void ComPortDevice::StartConnecting(QString const&)
{
    QSharedPointer<Connector> connector;
    {
        CriticalSectionLock guard(GetDeviceLock());
        DEVICE_STATE const state = GetDeviceState();
        if (!DeviceStateHelper::IsDeviceInitialized(state) || DeviceStateHelper::IsDeviceOff(state) ||
            IsLinkState(state))
            return;
        connector = connector_;
        if (ALARM_IF(!connector))
            return;
        connectAbandoned_ = false;
    }
    UpdateDeviceState(DEVICE_STATE_Connecting);
    // Right after the first opening no poll has handed the profile over yet.
    Invoker_InitializePdpContext();
    if (hasTimers_)
    {
        ComPortDevice* self = this;
        GetWorkerQueue()->StartTimer(connectTimerId_,
                                     System::Delegate<void()>(self, &ComPortDevice::Invoker_ConnectTimeLimitRoutine),
                                     Seconds(ConnectTimeLimitSeconds), false);
    }
    if (!connector->Connect())
        ReportConnectionFailed();
}

void ComPortDevice::ReportConnectionFailed()
{
    StopConnectTimeLimit();
    OnConnectionFailed(CONNECTING_PHASE_Unknown);
    StartScanning();
}

void ComPortDevice::StopConnectTimeLimit()
{
    if (hasTimers_)
        GetWorkerQueue()->StopTimer(connectTimerId_);
}

void ComPortDevice::Invoker_ConnectTimeLimitRoutine()
{
    StopConnectTimeLimit();
    QSharedPointer<Connector> connector;
    {
        CriticalSectionLock guard(GetDeviceLock());
        if (GetDeviceState() != DEVICE_STATE_Connecting || connector_.isNull())
            return;
        connector = connector_;
        connectAbandoned_ = true;
    }
    LOG_WARN(GetShortClassName() << ": No connection after " << ConnectTimeLimitSeconds << " s; giving up");
    ReportConnectionFailed();
    if (!connector->Disconnect())
    {
        CriticalSectionLock guard(GetDeviceLock());
        connectAbandoned_ = false;
    }
}

bool ComPortDevice::StartDisconnecting()
{
    QSharedPointer<Connector> const connector = GetInitializedConnector();
    if (connector.isNull())
        return false;
    return connector->Disconnect();
}

QString ComPortDevice::RetrieveIpAddress()
{
    QString const adapterId = GetAdapterId();
    if (adapterId.isEmpty())
        return QString();
    return IpHelper::RetrieveIpAddressByAdapterId(adapterId);
}

void ComPortDevice::UpdateConnectedState()
{
    QSharedPointer<Connector> const connector = GetInitializedConnector();
    if (connector.isNull())
        return;
    QString const adapterId = connector->GetAdapterId();
    if (!adapterId.isEmpty())
    {
        CriticalSectionLock guard(GetDeviceLock());
        adapterId_ = adapterId;
    }
    UpdateDeviceState(IsGoodIpAddress(RetrieveIpAddress()) ? DEVICE_STATE_Connected : DEVICE_STATE_ObtainingIp);
}

bool ComPortDevice::CheckConnection()
{
    QSharedPointer<Connector> const connector = GetInitializedConnector();
    if (connector.isNull())
        return false;
    connector->CheckExternalConnection();
    bool const isConnected = connector->IsConnected();
    bool const hasNetworkName = isConnected && !controller_->GetNetworkName().isEmpty();
    uint32_t const now = Environment::GetTickCount();
    {
        CriticalSectionLock guard(GetDeviceLock());
        if (!isConnected || hasNetworkName)
        {
            isNetworkNameMissing_ = false;
            return isConnected;
        }
        if (!isNetworkNameMissing_)
        {
            isNetworkNameMissing_ = true;
            networkNameMissingTick_ = now;
        }
        if (now - networkNameMissingTick_ < NetworkNameGraceMilliseconds)
            return true;
        isNetworkNameMissing_ = false;
    }
    LOG_WARN(GetShortClassName() << ": Connected without a network name for " << NetworkNameGraceMilliseconds / 1000
                                 << " s; disconnecting");
    connector->Disconnect();
    return false;
}

void ComPortDevice::ProcessGlobalIpAddressChanged()
{
    Device::ProcessGlobalIpAddressChanged();
    QString address;
    bool isActing = false;
    {
        CriticalSectionLock guard(GetDeviceLock());
        address = RetrieveIpAddress();
        if (address == lastIpAddress_)
            return;
        DEVICE_STATE const state = GetDeviceState();
        if (state == DEVICE_STATE_ObtainingIp || state == DEVICE_STATE_Connected)
        {
            LOG_INFO(GetShortClassName() << ": IP change notification received");
            isActing = true;
        }
        lastIpAddress_ = address;
    }
    if (!isActing)
        return;
    if (IsGoodIpAddress(address))
        UpdateDeviceState(DEVICE_STATE_Connected);
    else if (!CheckConnection())
        StartScanning();
    OnIpAddressChanged(address);
}

void ComPortDevice::UpdateNetworkStatisticsTraffic(NetworkStatistics& statistics)
{
    QSharedPointer<Connector> const connector = GetInitializedConnector();
    if (connector.isNull())
        return;
    AT_DEVICE_MODEL const model = controller_->GetModel();
    bool const isAdapterCounted = (model == AT_DEVICE_MODEL_Huawei && controller_->IsHuaweiNdisModeSupported()) ||
                                  model == AT_DEVICE_MODEL_AlcatelLteOneTouch;
    if (isAdapterCounted)
    {
        QString const adapterId = GetAdapterId();
        long long received = 0;
        long long sent = 0;
        if (!adapterId.isEmpty() && IpHelper::TryRetrieveTrafficByAdapterId(adapterId, received, sent))
            statistics.UpdateTraffic32(static_cast<unsigned int>(received), static_cast<unsigned int>(sent));
        return;
    }
    unsigned int received = 0;
    unsigned int sent = 0;
    if (connector->TryGetConnectionStatistics(received, sent))
        statistics.UpdateTraffic32(received, sent);
}

void ComPortDevice::SubscribeConnector(Connector& connector)
{
    ComPortDevice* self = this;
    connector.Connected.Add(System::Delegate<void()>(self, &ComPortDevice::Connector_Connected));
    connector.Disconnected.Add(System::Delegate<void()>(self, &ComPortDevice::Connector_Disconnected));
    connector.ConnectionFailed.Add(System::Delegate<void()>(self, &ComPortDevice::Connector_ConnectionFailed));
    connector.DisconnectionFailed.Add(System::Delegate<void()>(self, &ComPortDevice::Connector_DisconnectionFailed));
}

void ComPortDevice::UnsubscribeConnector(Connector& connector)
{
    ComPortDevice* self = this;
    connector.Connected.Remove(System::Delegate<void()>(self, &ComPortDevice::Connector_Connected));
    connector.Disconnected.Remove(System::Delegate<void()>(self, &ComPortDevice::Connector_Disconnected));
    connector.ConnectionFailed.Remove(System::Delegate<void()>(self, &ComPortDevice::Connector_ConnectionFailed));
    connector.DisconnectionFailed.Remove(
        System::Delegate<void()>(self, &ComPortDevice::Connector_DisconnectionFailed));
}

void ComPortDevice::Connector_Connected()
{
    LOG_INFO(GetShortClassName() << "::Connector_Connected()");
    StopConnectTimeLimit();
    UpdateConnectedState();
}

void ComPortDevice::Connector_Disconnected()
{
    LOG_INFO(GetShortClassName() << "::Connector_Disconnected()");
    bool wasConnecting;
    {
        CriticalSectionLock guard(GetDeviceLock());
        if (connectAbandoned_)
        {
            // The time limit has reported this attempt and rescanned already.
            connectAbandoned_ = false;
            return;
        }
        wasConnecting = GetDeviceState() == DEVICE_STATE_Connecting;
    }
    if (wasConnecting)
    {
        ReportConnectionFailed();
        return;
    }
    StartScanning();
}

void ComPortDevice::Connector_ConnectionFailed()
{
    LOG_INFO(GetShortClassName() << "::Connector_ConnectionFailed()");
    ReportConnectionFailed();
}

void ComPortDevice::Connector_DisconnectionFailed()
{
    LOG_INFO(GetShortClassName() << "::Connector_DisconnectionFailed()");
    ComPortDevice* self = this;
    Post(System::Delegate<void()>(self, &ComPortDevice::Invoker_RefreshAfterDisconnectionFailed));
}

void ComPortDevice::Invoker_RefreshAfterDisconnectionFailed()
{
    OnDeviceStateChanged(Invoker_RetrieveDeviceState());
}

} // namespace Private
} // namespace Network
} // namespace Zorv

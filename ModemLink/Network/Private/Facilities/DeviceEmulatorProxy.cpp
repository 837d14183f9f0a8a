#include "ModemLink/Network/Private/Facilities/DeviceEmulatorProxy.h"

#include "Basis/Communication/PipeProtocol.h"
#include "Basis/Communication/SystemPeer.h"
#include "Basis/System/Logger.h"
#include "Basis/System/Type.h"
#include "ModemLink/Network/Private/Facilities/DeviceEmulatorCalls.h"

namespace Zorv {
namespace Network {
namespace Private {
namespace Facilities {

using Communication::PeerCredentials;
using Communication::Protocol;
using System::CriticalSectionLock;

namespace {

// Never destroyed: a receive thread may end the link during exit.
System::CriticalSection& SyncRoot()
{
    static auto* lock = new System::CriticalSection;
    return *lock;
}

DeviceEmulatorProxy::Pointer& Instance()
{
    static auto* instance = new DeviceEmulatorProxy::Pointer;
    return *instance;
}

// The link whose loss is being reported, until its delegate has run.
DeviceEmulatorProxy::Pointer& Ending()
{
    static auto* ending = new DeviceEmulatorProxy::Pointer;
    return *ending;
}

QString ClassName()
{
    return System::Type::GetShortName<DeviceEmulatorProxy>();
}

} // namespace

DeviceEmulatorProxy::DeviceEmulatorProxy(System::Delegate<void()> const& disconnected)
    : disconnected_(disconnected), receiveEnded_(new System::EventHandle(System::EventHandle::CreateAutoResetEvent()))
{
}

DeviceEmulatorProxy::~DeviceEmulatorProxy() = default;

bool DeviceEmulatorProxy::TryConnect(QString const& pipeName, QString const& productVersion,
                                     System::Delegate<void()> const& disconnected)
{
    bool sent = false;
    {
        CriticalSectionLock guard(SyncRoot());
        if (!Instance().isNull())
            return true;
        QSharedPointer<Protocol> const protocol = Communication::PipeProtocol::Connect(pipeName, Communication::FrameLimits::DeviceEmulatorEnd());
        if (protocol.isNull())
            return false;
        PeerCredentials const listener = protocol->GetPeerCredentials();
        if (!Communication::IsSystemPeer(listener))
        {
            LOG_WARN(ClassName() << ": Refused the Device Emulator listening as uid "
                                 << (listener.known ? QString::number(listener.uid) : QString("unknown")));
            protocol->Disconnect();
            return false;
        }
        Pointer const proxy(new DeviceEmulatorProxy(disconnected));
        // The protocol outlives a proxy destroyed by TryDisconnect: its disposal
        // then finds no proxy to report to.
        QWeakPointer<DeviceEmulatorProxy> const weak = proxy;
        QSharedPointer<System::EventHandle> const ended = proxy->receiveEnded_;
        protocol->SetDisposedDelegate([weak, ended] {
            if (Pointer const self = weak.toStrongRef())
            {
                self->receiveThread_ = std::this_thread::get_id();
                self->ProtocolDisposedRoutine();
            }
            ended->Set();
        });
        proxy->SetProtocol(protocol);
        protocol->Start();
        Instance() = proxy;
        sent = proxy->BeginInvoke<void>(DeviceEmulatorCalls::InitializeConnection, productVersion)->IsSent();
    }
    if (sent)
        LOG_INFO(ClassName() << ": Connected to the Device Emulator");
    return sent;
}

void DeviceEmulatorProxy::TryDisconnect()
{
    Pointer proxy;
    Pointer ending;
    {
        CriticalSectionLock guard(SyncRoot());
        proxy.swap(Instance());
        if (proxy.isNull())
            ending = Ending();
    }
    if (!proxy.isNull())
    {
        proxy->ReportDisconnected();
        // Ends the link now even while a push still holds the proxy.
        proxy->GetProtocol()->Disconnect();
    }
    // No call and no disconnection report may run on after this returns: the
    // devices may go next.
    Pointer const waited = proxy.isNull() ? ending : proxy;
    if (!waited.isNull())
        waited->WaitForReceiveEnd();
}

void DeviceEmulatorProxy::WaitForReceiveEnd()
{
    if (receiveThread_ == std::this_thread::get_id())
        return;
    receiveEnded_->WaitOne();
    // Stays signalled for any later waiter.
    receiveEnded_->Set();
}

DeviceEmulatorProxy::Pointer DeviceEmulatorProxy::GetInstance()
{
    CriticalSectionLock guard(SyncRoot());
    return Instance();
}

void DeviceEmulatorProxy::ProtocolDisposedRoutine()
{
    Pointer self;
    {
        CriticalSectionLock guard(SyncRoot());
        if (Instance().data() != this)
            return;
        self.swap(Instance());
        Ending() = self;
    }
    ReportDisconnected();
    CriticalSectionLock guard(SyncRoot());
    if (Ending() == self)
        Ending().clear();
}

void DeviceEmulatorProxy::ReportDisconnected()
{
    LOG_INFO(ClassName() << ": Disconnected from the Device Emulator");
    if (!disconnected_.IsEmpty())
        disconnected_();
}

void DeviceEmulatorProxy::InitCallbacks()
{
    // The first message arrives on the receive thread.
    receiveThread_ = std::this_thread::get_id();
    RegisterWifiDeviceCallbacks();
    RegisterMainDeviceCallbacks();
}

// Property name, value type.
#define ZORV_WIFI_DEVICE_PROPERTIES(X)                                                                          \
    X(WifiMacAddress, QString) X(SupportsWifiTurningOff, bool) X(WifiDeviceAvailable, bool)                     \
    X(WifiHardwareOff, bool) X(WifiTurningOnDuration, int) X(WifiTurningOffDuration, int)                       \
    X(WifiNetworkAvailable, bool) X(AvailableWifiNetworks, QString) X(WifiSignalStrength, int)                   \
    X(WifiConnected, bool) X(WifiBssid, QString) X(WifiNetworkName, QString) X(WifiIpAddress, QString)           \
    X(WifiDownloadSpeed, int) X(WifiUploadSpeed, int)

void DeviceEmulatorProxy::RegisterWifiDeviceCallbacks()
{
#define ZORV_REGISTER_WIFI(property, type)                                                                      \
    RegisterCallback<&DeviceEmulatorProxy::ConfigureWifiDevice<&EmulatedWifiDevice::Configure##property, type>>( \
        QStringLiteral(#property) + DeviceEmulatorCalls::ValueChangedSuffix, this);
    ZORV_WIFI_DEVICE_PROPERTIES(ZORV_REGISTER_WIFI)
#undef ZORV_REGISTER_WIFI
}

// Property name, value type.
#define ZORV_MAIN_DEVICE_PROPERTIES(X)                                                                          \
    X(DeviceModel, DEVICE_MODEL) X(DriverVersion, QString) X(ModelName, QString) X(FirmwareVersion, QString)   \
    X(MacAddress, QString) X(Imei, QString) X(Iccid, QString) X(Imsi, QString) X(WebGuiUrl, QString)            \
    X(SupportedNetworkTechnologies, NETWORK_TECHNOLOGIES) X(SupportedConnectingPhases, QStringList)             \
    X(SupportsReadyToConnect, bool) X(SupportsManualScan, bool) X(SupportsLed, bool) X(SupportsTurnOff, bool)   \
    X(SupportsFirmwareUpdate, bool) X(Supports3gpp, bool) X(SupportsBattery, bool)                              \
    X(SupportsSignalThresholdLimitation, bool) X(DeviceAvailable, bool) X(HardwareOff, bool)                    \
    X(TurningOnDuration, int) X(TurningOffDuration, int) X(ScanningDuration, int) X(NoNetworkDuration, int)     \
    X(ConnectionMode, DEVICE_CONNECTION_MODE) X(NetworkAvailable, bool) X(NetworkName, QString)                 \
    X(NetworkId, int) X(BaseStationId, QString) X(SignalQuality, int) X(SignalStrength, int)                    \
    X(ReferenceSignalQuality, double) X(ReferenceSignalStrength, int) X(TransmitPower, double)                  \
    X(CenterFrequency, int) X(ConnectingDuration, int) X(LastConnectingPhaseIndex, int)                         \
    X(ConnectingSucceeds, bool) X(ObtainingIpDuration, int) X(IpAddress, QString) X(DefaultGateway, QString)    \
    X(DownloadSpeed, int) X(UploadSpeed, int) X(SimCardAbsent, bool) X(SimCardLocked, bool) X(Puk, QString)      \
    X(UnlockCode, QString) X(RegistrationStatus, DEVICE_REGISTRATION_STATUS) X(SmsSendingDuration, int)         \
    X(SmsSendingSucceeds, bool) X(SmsDeliveringDuration, int) X(SmsDeliveringSucceeds, bool)                    \
    X(UssdSendingDuration, int) X(UssdSendingResult, Messages::USSD_STATUS) X(IncomingUssdAnswerEncoding, int)  \
    X(IncomingUssdAnswer, QString) X(FirmwareUpdateAvailable, bool) X(FirmwareDownloadingDuration, int)         \
    X(FirmwareDownloadingSucceeds, bool) X(FirmwareInstallingDuration, int) X(FirmwareInstallingSucceeds, bool) \
    X(BatteryDischarging, bool) X(BatteryLevel, int)

void DeviceEmulatorProxy::RegisterMainDeviceCallbacks()
{
#define ZORV_REGISTER_MAIN(property, type)                                                                      \
    RegisterCallback<&DeviceEmulatorProxy::CallMainDevice<&EmulatedDevice::Configure##property, type>>(         \
        QStringLiteral(#property) + DeviceEmulatorCalls::ValueChangedSuffix, this);
    ZORV_MAIN_DEVICE_PROPERTIES(ZORV_REGISTER_MAIN)
#undef ZORV_REGISTER_MAIN
    RegisterCallback<&DeviceEmulatorProxy::CallMainDevice<&EmulatedDevice::EmulateUssdReceived>>(
        QStringLiteral("UssdReceived"), this);
    RegisterCallback<&DeviceEmulatorProxy::CallMainDevice<&EmulatedDevice::EmulateSmsReceived, QString, QString>>(
        QStringLiteral("SmsReceived"), this);
    RegisterCallback<&DeviceEmulatorProxy::CallMainDevice<&EmulatedDevice::EmulateRawSmsPduReceived, QString>>(
        QStringLiteral("RawSmsPduReceived"), this);
    RegisterCallback<&DeviceEmulatorProxy::DoHardReset>(QStringLiteral("DoHardReset"), this);
    RegisterCallback<&DeviceEmulatorProxy::ConfigureSupportsExclusiveDevices>(
        QStringLiteral("SupportsExclusiveDevices") + DeviceEmulatorCalls::ValueChangedSuffix, this);
}

void DeviceEmulatorProxy::DoHardReset()
{
    EmulatedDevice::UseInstance([](EmulatedDevice& device) { device.DoHardReset(); });
    EmulatedWifiDevice::UseInstance([](EmulatedWifiDevice& device) { device.DoHardReset(); });
}

void DeviceEmulatorProxy::ConfigureSupportsExclusiveDevices(bool value)
{
    CallMainDevice<&EmulatedDevice::ConfigureSupportsExclusiveDevices>(value);
    ConfigureWifiDevice<&EmulatedWifiDevice::ConfigureSupportsExclusiveDevices>(value);
}

} // namespace Facilities
} // namespace Private
} // namespace Network
} // namespace Zorv

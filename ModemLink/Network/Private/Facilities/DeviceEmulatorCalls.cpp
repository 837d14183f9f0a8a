#include "ModemLink/Network/Private/Facilities/DeviceEmulatorCalls.h"

#include <QHash>

namespace Zorv {
namespace Network {
namespace Private {
namespace Facilities {

QString const DeviceEmulatorCalls::PipeName = QStringLiteral("Velanta_VelantaInternet_DeviceEmulator_Pipe");
QString const DeviceEmulatorCalls::ValueChangedSuffix = QStringLiteral("_ValueChanged");

QString const DeviceEmulatorCalls::InitializeConnection = QStringLiteral("InitializeConnection");
QString const DeviceEmulatorCalls::RefreshConfiguration = QStringLiteral("RefreshConfiguration");
QString const DeviceEmulatorCalls::SetMainState = QStringLiteral("SetMainState");
QString const DeviceEmulatorCalls::SetWifiState = QStringLiteral("SetWifiState");
QString const DeviceEmulatorCalls::SetLedState = QStringLiteral("SetLedState");
QString const DeviceEmulatorCalls::SetPasswordProtectionEnabled = QStringLiteral("SetPasswordProtectionEnabled");
QString const DeviceEmulatorCalls::SetPin = QStringLiteral("SetPin");
QString const DeviceEmulatorCalls::SetPinTries = QStringLiteral("SetPinTries");
QString const DeviceEmulatorCalls::SetPukTries = QStringLiteral("SetPukTries");
QString const DeviceEmulatorCalls::SetCardUnlockTries = QStringLiteral("SetCardUnlockTries");
QString const DeviceEmulatorCalls::MessagesLog = QStringLiteral("MessagesLog");
QString const DeviceEmulatorCalls::MessagesRawLog = QStringLiteral("MessagesRawLog");

namespace {

using A = EmulatorArguments;

struct Group
{
    A arguments;
    EmulatedTarget target;
    QStringList properties;
};

// Properties become "<name>_ValueChanged"; the four plain calls keep their names.
QList<DeviceEmulatorCall> BuildIncomingCalls()
{
    EmulatedTarget const main = EmulatedTarget::MainDevice;
    EmulatedTarget const wifi = EmulatedTarget::WifiDevice;
    QList<DeviceEmulatorCall> calls = {
        {"DoHardReset", A::None, EmulatedTarget::BothDevices},
        {"UssdReceived", A::None, main},
        {"SmsReceived", A::TwoTexts, main},
        {"RawSmsPduReceived", A::Text, main},
    };
    QList<Group> const groups = {
        {A::Text, main,
         {"DriverVersion", "ModelName", "FirmwareVersion", "MacAddress", "Imei", "Iccid", "Imsi", "WebGuiUrl"}},
        {A::Text, wifi, {"WifiMacAddress"}},
        {A::Text, main, {"NetworkName", "BaseStationId", "IpAddress", "DefaultGateway"}},
        {A::Text, wifi, {"AvailableWifiNetworks", "WifiBssid", "WifiNetworkName", "WifiIpAddress"}},
        {A::Text, main, {"Puk", "UnlockCode", "IncomingUssdAnswer"}},
        {A::TextList, main, {"SupportedConnectingPhases"}},
        {A::Bool, main,
         {"SupportsReadyToConnect", "SupportsManualScan", "SupportsLed", "SupportsTurnOff", "SupportsFirmwareUpdate"}},
        {A::Bool, EmulatedTarget::BothDevices, {"SupportsExclusiveDevices"}},
        {A::Bool, wifi, {"SupportsWifiTurningOff"}},
        {A::Bool, main,
         {"Supports3gpp", "SupportsBattery", "SupportsSignalThresholdLimitation", "DeviceAvailable", "HardwareOff",
          "NetworkAvailable", "ConnectingSucceeds"}},
        {A::Bool, wifi, {"WifiDeviceAvailable", "WifiHardwareOff", "WifiNetworkAvailable", "WifiConnected"}},
        {A::Bool, main,
         {"SimCardAbsent", "SimCardLocked", "SmsSendingSucceeds", "SmsDeliveringSucceeds", "FirmwareUpdateAvailable",
          "FirmwareDownloadingSucceeds", "FirmwareInstallingSucceeds", "BatteryDischarging"}},
        {A::Int, main,
         {"TurningOnDuration", "TurningOffDuration", "ScanningDuration", "NoNetworkDuration", "NetworkId",
          "SignalQuality", "SignalStrength", "ReferenceSignalStrength", "CenterFrequency", "ConnectingDuration",
          "LastConnectingPhaseIndex", "ObtainingIpDuration", "DownloadSpeed", "UploadSpeed"}},
        {A::Int, wifi,
         {"WifiTurningOnDuration", "WifiTurningOffDuration", "WifiSignalStrength", "WifiDownloadSpeed",
          "WifiUploadSpeed"}},
        {A::Int, main,
         {"SmsSendingDuration", "SmsDeliveringDuration", "UssdSendingDuration", "IncomingUssdAnswerEncoding",
          "FirmwareDownloadingDuration", "FirmwareInstallingDuration", "BatteryLevel"}},
        {A::Double, main, {"ReferenceSignalQuality", "TransmitPower"}},
        {A::DeviceModel, main, {"DeviceModel"}},
        {A::ConnectionMode, main, {"ConnectionMode"}},
        {A::RegistrationStatus, main, {"RegistrationStatus"}},
        {A::UssdStatus, main, {"UssdSendingResult"}},
        {A::NetworkTechnologies, main, {"SupportedNetworkTechnologies"}},
    };
    for (Group const& group : groups)
    {
        for (QString const& property : group.properties)
            calls.append({property + DeviceEmulatorCalls::ValueChangedSuffix, group.arguments, group.target});
    }
    return calls;
}

} // namespace

QStringList const& DeviceEmulatorCalls::GetOutgoingCallNames()
{
    static QStringList const names = {InitializeConnection, RefreshConfiguration, SetMainState, SetWifiState,
                                      SetLedState, SetPasswordProtectionEnabled, SetPin, SetPinTries,
                                      SetPukTries, SetCardUnlockTries, MessagesLog, MessagesRawLog};
    return names;
}

QList<DeviceEmulatorCall> const& DeviceEmulatorCalls::GetIncomingCalls()
{
    static QList<DeviceEmulatorCall> const calls = BuildIncomingCalls();
    return calls;
}

DeviceEmulatorCall const* DeviceEmulatorCalls::FindIncomingCall(QString const& name)
{
    static QHash<QString, int> const index = [] {
        QHash<QString, int> byName;
        QList<DeviceEmulatorCall> const& calls = GetIncomingCalls();
        for (int i = 0; i < calls.size(); ++i)
            byName.insert(calls[i].name, i);
        return byName;
    }();
    auto const found = index.constFind(name);
    return found == index.constEnd() ? nullptr : &GetIncomingCalls()[*found];
}

QString DeviceEmulatorCalls::GetStateText(DEVICE_STATE state)
{
    return DeviceStateHelper::DEVICE_STATE_ToString(state).remove(QStringLiteral("DEVICE_STATE_"));
}

} // namespace Facilities
} // namespace Private
} // namespace Network
} // namespace Zorv

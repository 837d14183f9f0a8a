#pragma once

#include "Basis/Network/DeviceConnectionMode.h"
#include "Basis/Network/DeviceModel.h"
#include "Basis/Network/LinkEnums.h"
#include "Basis/Network/Messages/SmsMessage.h"
#include "Basis/Network/Messages/UssdStatus.h"
#include "ModemLink/Network/Device.h"
#include "ModemLink/Network/DeviceManager.h"
#include "ModemLink/Network/Private/EmulatedValues.h"

#include <QStringList>
#include <functional>
#include <optional>

namespace Zorv {
namespace Network {
namespace Private {

// A modem without hardware: identity, SIM, radio conditions and how long each
// phase takes are values the device emulator sets over its link; the device
// turns them into the states and events of a real modem and pushes its main
// state, LED state and SIM password settings back. One instance per process.
class EmulatedDevice : public Device
{
public:
    // The values the emulator sets, named as it names them.
    struct Configuration
    {
        DEVICE_MODEL deviceModel = DEVICE_MODEL_Unknown;
        QString driverVersion;
        QString modelName;
        QString firmwareVersion;
        QString macAddress;
        QString imei;
        QString iccid;
        QString imsi;
        QString webGuiUrl;
        QStringList supportedConnectingPhases;
        NETWORK_TECHNOLOGIES supportedNetworkTechnologies;
        bool supportsReadyToConnect = false;
        bool supportsManualScan = false;
        bool supportsLed = false;
        bool supportsTurnOff = true;
        bool supportsFirmwareUpdate = false;
        bool supportsExclusiveDevices = false;
        bool supports3gpp = false;
        bool supportsBattery = false;
        bool supportsSignalThresholdLimitation = false;
        bool deviceAvailable = false;
        bool hardwareOff = true;
        int turningOnDuration = 5;
        int turningOffDuration = 5;
        int scanningDuration = 5;
        int noNetworkDuration = 5;
        bool networkAvailable = false;
        QString networkName;
        int networkId = 0;
        QString baseStationId;
        int signalQuality = 0;
        int signalStrength = 0;
        double referenceSignalQuality = 0.0;
        int referenceSignalStrength = 0;
        double transmitPower = 0.0;
        int centerFrequency = 0;
        int connectingDuration = 5;
        int lastConnectingPhaseIndex = -1;
        bool connectingSucceeds = false;
        int obtainingIpDuration = 2;
        QString ipAddress;
        QString defaultGateway;
        int downloadSpeed = 0;
        int uploadSpeed = 0;
        bool simCardAbsent = false;
        bool simCardLocked = false;
        QString puk;
        QString unlockCode;
        DEVICE_REGISTRATION_STATUS registrationStatus = DEVICE_REGISTRATION_STATUS_Unknown;
        DEVICE_CONNECTION_MODE connectionMode = DEVICE_CONNECTION_MODE_Unknown;
        DEVICE_CONNECTION_MODE_PREFERENCE connectionModePreference = DEVICE_CONNECTION_MODE_PREFERENCE_Unknown;
        int smsSendingDuration = 2;
        int smsDeliveringDuration = 2;
        int ussdSendingDuration = 2;
        bool smsSendingSucceeds = true;
        bool smsDeliveringSucceeds = true;
        Messages::USSD_STATUS ussdSendingResult = Messages::USSD_STATUS_Other;
        int incomingUssdAnswerEncoding = 15;
        QString incomingUssdAnswer;
        bool firmwareUpdateAvailable = false;
        int firmwareDownloadingDuration = 5;
        bool firmwareDownloadingSucceeds = true;
        int firmwareInstallingDuration = 10;
        bool firmwareInstallingSucceeds = true;
        bool batteryDischarging = false;
        int batteryLevel = 0;
    };

    // The SIM password settings, reset by a hard reset.
    struct SimPasswords
    {
        bool protectionEnabled = false;
        QString pin;
        int pinTries = 0;
        int pukTries = 0;
        int cardUnlockTries = 0;
    };

    ~EmulatedDevice() override;

    // The single device, made on the first call; later arguments are ignored.
    static EmulatedDevice* CreateInstance(DeviceManager* owner, QString const& pipeName,
                                          QString const& productVersion);
    static EmulatedDevice* GetInstance();
    // Runs the action with the device unless there is none; the device's
    // destruction waits for a running action. False without a device.
    static bool UseInstance(std::function<void(EmulatedDevice&)> const& action);
    // How long the device waits between attempts to reach the emulator.
    static void SetReconnectInterval(int milliseconds);

    DEVICE_KIND GetKind() const override { return DEVICE_KIND_Emulated; }
    void Initialize() override;
    void Deinitialize() override;
    bool IsInitialized() const override;
    void Start() override;
    void Refresh(bool closeFirst) override;
    bool TryClose() override;
    void StartScanning() override;
    void StartConnecting(QString const& networkName) override;
    bool StartDisconnecting() override;
    bool TurnOn() override;
    bool TurnOff() override;
    System::DateTime GetConnectedTime() override { return System::DateTime::Now(); }
    void UpdateNetworkStatisticsSignal(NetworkStatistics& statistics) override;
    void UpdateNetworkStatisticsTraffic(NetworkStatistics& statistics) override;
    void UpdateNetworkStatisticsNetworkName(NetworkStatistics& statistics) override;
    // Also notices a network lost while connected: Ready, then a scan.
    void UpdateNetworkStatisticsConnectionMode(NetworkStatistics& statistics) override;
    void UpdateNetworkStatisticsPasswordProtectionMode(NetworkStatistics& statistics) override;
    void UpdateNetworkStatisticsPasswordsTriesRemained(NetworkStatistics& statistics) override;
    // Kept only while the device works; a value outside the enumeration is
    // refused with a WARN line.
    void SetConnectionModePreference(DEVICE_CONNECTION_MODE_PREFERENCE preference) override;
    // The configured mode as the preference lets it through.
    DEVICE_CONNECTION_MODE GetEmulatedConnectionMode() const;
    bool IsReadyToConnectSupported() const override;
    bool IsManualScanSupported() const override;
    bool IsTurnOffSupported() const override;
    bool IsLedSupported() const override;
    bool Is3gppFeaturesSupported() const override;
    void SetLedMode(bool on) override;
    QString RetrieveDefaultGateway() override;
    QString RetrieveIpAddress() override;
    QString GetDeviceName() const override;
    bool IsThresholdLimitationSupported() const override;
    // Codes compare exactly; a wrong one costs a try, an operation outside
    // its state or without tries left does nothing.
    void EnterPassword(QString const& pin) override;
    void ResetPassword(QString const& puk, QString const& newPin) override;
    void ChangePassword(QString const& oldPin, QString const& newPin) override;
    void EnablePassword(QString const& pin) override;
    void DisablePassword(QString const& pin) override;
    void EnterCardUnlockCode(QString const& code) override;
    bool CheckExclusivity(QString const& ownId, QString const& otherId) const override;
    void SetDeviceState(DEVICE_STATE state) override;
    DEVICE_STATE Invoker_RetrieveDeviceState() override { return GetDeviceState(); }
    bool IsFirmwareUpdateAvailable() const override;
    // Downloads, then installs, with progress every 5 % and 20 %; the outcomes
    // are configured. A close during it reports the device lost.
    void StartFirmwareUpdate() override;
    // Queued and completed on the worker after the configured durations, one
    // message per period, with references counted from 1 until the device closes.
    void SendRawSms(QString const& pdu, MessagePointer message) override;
    // One chat at a time: a request for another chat fails with error 0.
    void SendRawUssd(QString const& content, QString const& chatId) override;
    void CancelRawUssd(QString const& chatId) override;

    // Messages the emulator injects; ignored while the device is absent.
    void EmulateSmsReceived(QString const& address, QString const& content);
    // Blanks and line breaks are removed before decoding.
    void EmulateRawSmsPduReceived(QString const& pdu);
    // The configured answer, at once, to the chat waiting for one if any.
    void EmulateUssdReceived();

    // PIN protection on, PIN 7359, tries 3, 10 and 10; no state changes.
    void DoHardReset();

    // Values without further effect: read the next time they are needed.
    void ConfigureDeviceModel(DEVICE_MODEL value);
    void ConfigureDriverVersion(QString const& value);
    void ConfigureModelName(QString const& value);
    void ConfigureFirmwareVersion(QString const& value);
    void ConfigureMacAddress(QString const& value);
    void ConfigureImei(QString const& value);
    void ConfigureIccid(QString const& value);
    void ConfigureImsi(QString const& value);
    void ConfigureWebGuiUrl(QString const& value);
    void ConfigureSupportedNetworkTechnologies(NETWORK_TECHNOLOGIES value);
    void ConfigureSupportedConnectingPhases(QStringList const& value);
    void ConfigureSupportsReadyToConnect(bool value);
    void ConfigureSupportsManualScan(bool value);
    void ConfigureSupportsLed(bool value);
    void ConfigureSupportsTurnOff(bool value);
    void ConfigureSupportsFirmwareUpdate(bool value);
    void ConfigureSupportsExclusiveDevices(bool value);
    void ConfigureSupports3gpp(bool value);
    void ConfigureSupportsBattery(bool value);
    void ConfigureSupportsSignalThresholdLimitation(bool value);
    // A negative duration is refused with a WARN line; the old one stays.
    void ConfigureTurningOnDuration(int seconds);
    void ConfigureTurningOffDuration(int seconds);
    void ConfigureScanningDuration(int seconds);
    void ConfigureNoNetworkDuration(int seconds);
    void ConfigureConnectingDuration(int seconds);
    void ConfigureObtainingIpDuration(int seconds);
    void ConfigureSmsSendingDuration(int seconds);
    void ConfigureSmsDeliveringDuration(int seconds);
    void ConfigureUssdSendingDuration(int seconds);
    void ConfigureFirmwareDownloadingDuration(int seconds);
    void ConfigureFirmwareInstallingDuration(int seconds);
    // A mode outside the enumeration is refused with a WARN line.
    void ConfigureConnectionMode(DEVICE_CONNECTION_MODE value);
    void ConfigureNetworkName(QString const& value);
    void ConfigureNetworkId(int value);
    void ConfigureBaseStationId(QString const& value);
    void ConfigureSignalQuality(int value);
    void ConfigureSignalStrength(int value);
    void ConfigureReferenceSignalQuality(double value);
    void ConfigureReferenceSignalStrength(int value);
    void ConfigureTransmitPower(double value);
    void ConfigureCenterFrequency(int value);
    void ConfigureLastConnectingPhaseIndex(int value);
    void ConfigureDefaultGateway(QString const& value);
    void ConfigureDownloadSpeed(int bitsPerSecond);
    void ConfigureUploadSpeed(int bitsPerSecond);
    void ConfigurePuk(QString const& value);
    void ConfigureUnlockCode(QString const& value);
    void ConfigureRegistrationStatus(DEVICE_REGISTRATION_STATUS value);
    void ConfigureSmsSendingSucceeds(bool value);
    void ConfigureSmsDeliveringSucceeds(bool value);
    void ConfigureUssdSendingResult(Messages::USSD_STATUS value);
    void ConfigureIncomingUssdAnswerEncoding(int value);
    void ConfigureIncomingUssdAnswer(QString const& value);
    void ConfigureFirmwareDownloadingSucceeds(bool value);
    void ConfigureFirmwareInstallingSucceeds(bool value);
    void ConfigureFirmwareUpdateAvailable(bool value);

    // Values that move the device's state or raise events.
    void ConfigureDeviceAvailable(bool available);
    void ConfigureHardwareOff(bool off);
    void ConfigureSimCardAbsent(bool absent);
    void ConfigureSimCardLocked(bool locked);
    void ConfigureNetworkAvailable(bool available);
    void ConfigureConnectingSucceeds(bool succeeds);
    void ConfigureIpAddress(QString const& address);
    void ConfigureBatteryDischarging(bool discharging);
    void ConfigureBatteryLevel(int level);

    Configuration GetConfiguration() const;
    SimPasswords GetSimPasswords() const;

private:
    using Routine = void (EmulatedDevice::*)();
    // A timer of the worker, created by Start.
    using Timer = unsigned int EmulatedDevice::*;

    struct FirmwareProgress
    {
        int percent = 0;
        bool downloading = false;
        bool installing = false;
    };

    EmulatedDevice(DeviceManager* owner, QString const& pipeName, QString const& productVersion);

    // Under the device lock.
    // The state the SIM imposes; none without Supports3gpp.
    std::optional<DEVICE_STATE> GetSimDerivedState() const;
    bool IsNetworkAvailable() const;
    QString GetConnectingPhase() const;
    DeviceInfo BuildDeviceInfo() const;
    void SendMainState();
    void SendLedAndSimState();
    // A SIM value as the pushes carry it: empty unless available with Supports3gpp.
    void SendSimValue(QString const& call, QString const& value);
    void SendPinTries();
    enum class PinCheck
    {
        Ignored,
        Right,
        Wrong,
        WrongLastTry
    };
    // Outside the SIM states: the right PIN restores the tries and applies
    // the change under the lock; a wrong one costs a try while there are any.
    PinCheck CheckPinOutsideSimStates(QString const& pin, std::function<void()> const& applyRight);
    // Raises the completion, then PasswordResetRequired after the last try.
    void CompletePinCheck(PinCheck check, std::function<void(bool)> const& completed);
    void SetPasswordProtectionEnabled(bool enable, QString const& pin);
    void StoreValue(std::function<void(Configuration&)> const& store);
    void SetDuration(int Configuration::*duration, int seconds, char const* name);

    // An asynchronous entry on the worker; dropped before the device starts.
    void Post(std::function<void()> const& routine);
    void StartWorkerTimer(Timer timer, int milliseconds, std::function<void()> const& routine);
    void StopWorkerTimer(Timer timer);
    // Runs the routine at once for 0 seconds, else arms the state timer with it.
    void RunPhase(int Configuration::*duration, Routine routine);
    void ArmStateTimer(int seconds, Routine routine);
    void StopStateTimer();
    void QueueAutomaticScan();
    // Sets the state, raises it and scans when it is Ready.
    void EnterState(DEVICE_STATE state);
    // Raises a state already set and scans when it is Ready.
    void AnnounceState(DEVICE_STATE state);
    void LoseConnection(bool Configuration::*value, bool newValue);
    void ChangeSim(bool Configuration::*value, bool newValue);
    void ChangeBattery(std::function<void(Configuration&)> const& store);

    void Invoker_ConnectDeviceEmulatorTimerRoutine();
    void DeviceEmulatorProxy_Disconnected();
    void Invoker_Refresh();
    void Invoker_StartScanningRoutine(bool automatic);
    void Invoker_ScanningCompletedRoutine();
    void Invoker_NoNetworkCompletedRoutine();
    void Invoker_StartConnectingRoutine(QString const& networkName, bool automatic);
    void Invoker_ConnectingCompletedRoutine();
    void Invoker_ObtainingIpCompletedRoutine();
    void Invoker_DisconnectCompletedRoutine();
    void Invoker_TurningOnCompletedRoutine();
    void Invoker_TurningOffCompletedRoutine();

    // Messaging. Queues a message: a duration of 0 completes the whole queue at
    // once; otherwise the timer, started by the message that found the queue
    // empty, completes one message per period. A completion says whether
    // messages remain.
    template <typename T>
    void Enqueue(QList<T>& queue, T const& message, int Configuration::*duration, Timer timer,
                 bool (EmulatedDevice::*complete)());
    // Under the lock: the first message; the timer stops with the last. True while more remain.
    template <typename T>
    bool TakeFirst(QList<T>& queue, Timer timer, T& first);
    // Under the lock, at a close: nothing queued gets a result.
    void ResetMessaging();
    void Invoker_SendRawSmsRoutine(QString const& pdu, MessagePointer const& message);
    bool Invoker_SmsSendingCompletedRoutine();
    bool Invoker_SmsDeliveringCompletedRoutine();
    void Invoker_SendRawUssdRoutine(QString const& content, QString const& chatId);
    void Invoker_UssdSendingCompletedRoutine();
    void Invoker_CancelRawUssdRoutine(QString const& chatId);

    // Firmware update: each phase starts at 0 % and ticks on the state timer.
    struct FirmwarePhase
    {
        bool FirmwareProgress::*mark;
        int Configuration::*duration;
        bool Configuration::*succeeds;
        // Progress events in the phase, 0 % included.
        int ticks;
        void (Device::*raise)(int);
        Routine step;
    };
    static FirmwarePhase const Downloading;
    static FirmwarePhase const Installing;
    void Invoker_StartFirmwareUpdateRoutine();
    void StartFirmwarePhase(FirmwarePhase const& phase);
    // One tick: the progress moves on and is raised below 100 %; true once the
    // phase has ended there, with its outcome. A tick after a close does nothing.
    bool AdvanceFirmware(FirmwarePhase const& phase, bool& succeeded);
    void Invoker_FirmwareDownloadingRoutine();
    void Invoker_FirmwareInstallingRoutine();

    QString const pipeName_;
    QString const productVersion_;
    bool initialized_;
    bool hasTimers_;
    unsigned int reconnectTimer_;
    unsigned int stateTimer_;
    unsigned int smsSendingTimer_;
    unsigned int smsDeliveringTimer_;
    unsigned int ussdTimer_;
    bool ledOn_;
    SimPasswords sim_;
    Configuration configuration_;
    uint32_t trafficTick_;
    bool wasSoftwareOff_;
    QList<MessagePointer> messagesToSend_;
    QList<QSharedPointer<Messages::OutgoingSmsBase>> messagesToDeliver_;
    EmulatedValues::SendingReferences sendingReferences_;
    QString ussdChatId_;
    FirmwareProgress firmware_;
};

} // namespace Private
} // namespace Network
} // namespace Zorv

#pragma once

#include "ModemLink/Network/Device.h"
#include "ModemLink/Network/Private/CdromActions.h"
#include "ModemLink/Network/Private/ComPortDeviceInfo.h"
#include "ModemLink/Network/Private/PollingLogger.h"
#include "ModemLink/Network/Private/SerialPortRecords.h"
#include "ModemLink/Network/Private/Facilities/AtCommandController.h"

#include <QFileInfo>
#include <QSet>
#include <QSharedPointer>
#include <QStringList>
#include <atomic>
#include <functional>

namespace Zorv {
namespace Network {
namespace Private {

// A USB modem driven by AT commands over a serial port: finds a supported
// modem among the serial ports, opens it through its controller, chooses the
// connector of its data link and turns the controller's SIM state into the
// device state. One instance per process.
class ComPortDevice : public Device
{
public:
    // Unused here; kept as the static data of the device.
    static QFileInfo const HUAWEI_SERVICE_PATH;
    static QStringList const HUAWEI_SERVICE_FILES;
    static QString GetHuaweiServicePath();

    // The base timer routines count in seconds of this length (1000 ms); tests shorten it.
    static void SetSecondMilliseconds(int milliseconds);

    // The ports the search goes through: the machine's ttys and the "ExtraSerialPorts"
    // setting, unless a test gives its own list (an empty source restores those).
    using SerialPortSource = std::function<QList<SerialPortRecord>()>;
    static void SetSerialPortSource(SerialPortSource const& source);

    // What the CD-ROM checks do to a modem's storage; tests give a recording one
    // (null restores the system's).
    static void SetCdromActions(QSharedPointer<CdromActions> const& actions);

    static ComPortDevice* CreateInstance(DeviceManager* owner);
    static ComPortDevice* GetInstance() { return instance_; }

    ~ComPortDevice() override;

    DEVICE_KIND GetKind() const override { return DEVICE_KIND_ComPort; }
    void Deinitialize() override;
    bool IsInitialized() const override { return true; }
    void Start() override;
    void Refresh(bool close) override;
    bool TryClose() override;
    void StartScanning() override;
    void StartConnecting(QString const& network) override;
    bool StartDisconnecting() override;
    bool TurnOn() override;
    bool TurnOff() override;
    System::DateTime GetConnectedTime() override { return System::DateTime::Now(); }
    void UpdateNetworkStatisticsSignal(NetworkStatistics& statistics) override;
    void UpdateNetworkStatisticsTraffic(NetworkStatistics& statistics) override;
    void UpdateNetworkStatisticsConnectionMode(NetworkStatistics& statistics) override;
    void UpdateNetworkStatisticsPasswordProtectionMode(NetworkStatistics& statistics) override;
    void UpdateNetworkStatisticsPasswordsTriesRemained(NetworkStatistics& statistics) override;
    void UpdateNetworkStatisticsNetworkName(NetworkStatistics& statistics) override;
    bool IsReadyToConnectSupported() const override { return true; }
    bool IsManualScanSupported() const override { return true; }
    bool IsExternalFirmwareUpdateSupported() const override { return true; }
    bool Is3gppFeaturesSupported() const override { return true; }
    void SetPollingLogEnabled(bool enabled) override;
    void EnableDeviceModel(DEVICE_MODEL model) override;
    QString RetrieveDefaultGateway() override { return QString(); }
    QString RetrieveIpAddress() override;
    void ProcessGlobalDeviceInserted(QString const& devicePath) override;
    void ProcessGlobalDeviceRemoved(QString const& devicePath) override;
    void ProcessGlobalIpAddressChanged() override;
    void DeleteMessageFromCache(MessagePointer message) override;
    void SetConnectionModePreference(DEVICE_CONNECTION_MODE_PREFERENCE preference) override;
    void EnterPassword(QString const& password) override;
    void ResetPassword(QString const& unlockCode, QString const& newPassword) override;
    void ChangePassword(QString const& oldPassword, QString const& newPassword) override;
    void EnablePassword(QString const& password) override;
    void DisablePassword(QString const& password) override;
    void EnterCardUnlockCode(QString const& code) override;
    QStringList GetSupportedDevicePaths() override;
    void SetConnectionModePreferenceSettings(bool preferredModesAllowed, bool onlyModesAllowed) override;
    bool StartNetworkListRetrieval() override;
    bool StartNetworkSelection(unsigned int networkCode) override;
    void SetAutoNetworkSelection() override;
    void SetDeviceState(DEVICE_STATE state) override;
    DEVICE_STATE Invoker_RetrieveDeviceState() override;
    void SendRawUssd(QString const& text, QString const& chatId) override;
    void CancelRawUssd(QString const& chatId) override;
    void SendRawSms(QString const& pdu, MessagePointer message) override;
    void UpdateNetworkProfile() override;
    QString GetFirmwareUpdateContentPath() const override;
    QRegExp GetFirmwareVersionPattern() const override;
    virtual bool CanManageWifi() const { return true; }
    virtual bool HasIndependentWifi() const { return true; }

    // True when the link is up and the modem registered on a network.
    bool CheckConnection();
    // Connected with a good address on the link, else ObtainingIp.
    void UpdateConnectedState();

    QSharedPointer<Facilities::Connector> GetConnector() const;
    QString GetPortName() const;
    QString GetAdapterId() const;
    QString GetPollingLogFilePath() const { return pollingLogger_.GetFilePath(); }

    // The maker's companion process has no counterpart here: a warning, then true.
    bool CheckAllEthernetDevice();

private:
    explicit ComPortDevice(DeviceManager* owner);

    static int Seconds(int count);

    void Invoker_Start();
    void Invoker_PollingTimerRoutine();
    void StartPresenceTimer(int intervalSeconds);
    void StopPresenceTimer();
    // A start (a positive interval) or a stop, applied on the worker in the order asked.
    void AskPresenceTimer(int intervalSeconds);
    void Invoker_ApplyPresenceAsk(unsigned int ask, int intervalSeconds);
    void Invoker_CheckDevicePresenceTimerRoutine();
    void Invoker_SimMissingDelayTimerRoutine();
    void ReportScanningFailed(uint32_t now);
    // Scanning where the state allows it; a modem turned off only when turnsOn.
    void Scan(bool turnsOn);

    // Initialisation
    void Invoker_InitializeDeviceStep1();
    static QList<SerialPortRecord> ListSerialPorts();
    void Invoker_InitializeDeviceStep2();
    // Completes the description, then Scanning unless a link is being made or up
    // or the modem is turned off.
    void Invoker_InitializeReady();
    void Invoker_InitializePdpContext();
    void SetPermissionDeniedState();
    // A new connector for the open controller's family.
    QSharedPointer<Facilities::Connector> CreateConnector(QString const& dataPort, bool isNdisMode);
    // Gives back a port that opened but cannot be used.
    void AbandonOpenedPort(QString const& warning);
    void LogPolling(QString text);

    // Controller events
    void SubscribeController(bool subscribe);
    void AtCommandController_AtOperationStateChanged();
    void AtCommandController_SmsReceived(QString pdu);
    void AtCommandController_CbsReceived(QString page);
    void AtCommandController_UssdReceived(QString content, Facilities::AT_USSD_STATUS status, int dcs,
                                          QString chatId);
    void AtCommandController_UssdCanceled(QString chatId);
    void AtCommandController_UssdSendingFailed(QString chatId, int errorCode);
    void AtCommandController_SmsSendingSucceeded(QString messageId, int messageNumber);
    void AtCommandController_SmsSendingFailed(QString messageId, int errorCode);
    void AtCommandController_EnterPinCompleted(bool isSucceeded);
    void AtCommandController_ResetPinCompleted(bool isSucceeded);
    void AtCommandController_ChangePinCompleted(bool isSucceeded);
    void AtCommandController_EnablePinCompleted(bool isSucceeded);
    void AtCommandController_DisablePinCompleted(bool isSucceeded);
    void AtCommandController_EnterCardUnlockCodeCompleted(bool isSucceeded);
    void AtCommandController_ConnectionModePreferenceChangeCompleted(bool isSucceeded);
    void AtCommandController_PortReadFailed();
    void AtCommandController_PortWriteFailed();
    void AtCommandController_NetworkSelectionCompleted(bool isSucceeded);
    void AtCommandController_NetworkListRetrievalCompleted(bool isSucceeded, QMap<unsigned int, QString> networks);
    void AtCommandController_DeviceSmsCacheInitialized(QStringList pdus);
    void AtCommandController_MessageDeletedFromCache(MessagePointer message);
    void Invoker_SmsReceived(QString const& pdu);
    void Invoker_RawUssdReceived(QString const& text, Messages::USSD_STATUS status, QString const& chatId);
    void Invoker_PortReadFailed();
    void Invoker_PortWriteFailed();
    void Invoker_DeviceSmsCacheInitialized(QStringList const& pdus);
    void Post(System::Delegate<void()> const& work);
    // The SIM-code operations' guard: false, with the refusal's completion event, when the state does not allow it.
    bool IsSimCodeAllowed(DEVICE_STATE required, char const* operation, void (Device::*completed)(bool));
    void LogSucceeded(char const* handler, bool isSucceeded) const;
    // The network id in decimal, then the LAC and the base-station id.
    QString ReadBaseStationId() const;

    // The controller may be the connector of every opening: the device holds one
    // subscription per connector it uses and gives it up with the connector.
    void SubscribeConnector(Facilities::Connector& connector);
    void UnsubscribeConnector(Facilities::Connector& connector);
    void Connector_Connected();
    void Connector_Disconnected();
    void Connector_ConnectionFailed();
    void Connector_DisconnectionFailed();
    void Invoker_RefreshAfterDisconnectionFailed();
    // Connection: the connector while the device is initialised; null (with the assertion) when it has none.
    QSharedPointer<Facilities::Connector> GetInitializedConnector() const;
    void Invoker_ConnectTimeLimitRoutine();
    void StopConnectTimeLimit();
    // Ends a failed attempt: ConnectionFailed, then scanning.
    void ReportConnectionFailed();

    // Arrival and removal
    void ProcessCdromInserted(QString const& devicePath);
    void CheckCdromInsertion();
    void Invoker_CheckDeviceRemovalTimerRoutine();
    // An enabled row has a prefix the device path begins with.
    bool IsEnabledModemPath(QString const& devicePath) const;
    static QSharedPointer<CdromActions> GetCdromActions();
    void SwitchAlcatelLteOneTouchDriveToNetworkMode();
    void DisablePexaZjtMarloStorage();
    void DisableVelantaZjtMarloStorage();

    QSharedPointer<Facilities::Connector> connector_;
    QString lastIpAddress_;
    QSharedPointer<Facilities::AtCommandController> controller_;
    unsigned int presenceTimerId_;
    // The last ask to start or stop the presence timer.
    unsigned int presenceAsks_;
    unsigned int removalTimerId_;
    unsigned int cdromTimerId_;
    unsigned int connectTimerId_;
    unsigned int simMissingDelayTimerId_;
    unsigned int pollingTimerId_;
    bool hasTimers_;
    uint32_t activationTick_;
    uint32_t scanStartTick_;
    uint32_t lastScanSucceededTick_;
    bool isDeviceOpened_;
    int presenceChecksLeft_;
    int openAttempts_;
    int removalChecksLeft_;
    int cdromChecksLeft_;
    QString portName_;
    QString adapterId_;
    PollingLogger pollingLogger_;
    QSet<DEVICE_MODEL> enabledDeviceModels_;
    bool simMissingDelayElapsed_;
    bool turnOffPending_;
    // The attempt the time limit ended: its connector's Disconnected is not reported again.
    bool connectAbandoned_;
    // The link is up but the network name is gone: since when.
    bool isNetworkNameMissing_;
    uint32_t networkNameMissingTick_;

    static ComPortDevice* instance_;
    static System::CriticalSection singletonLock_;
    static std::atomic<int> secondMilliseconds_;
    static SerialPortSource serialPortSource_;
    static QSharedPointer<CdromActions> cdromActions_;
};

} // namespace Private
} // namespace Network
} // namespace Zorv

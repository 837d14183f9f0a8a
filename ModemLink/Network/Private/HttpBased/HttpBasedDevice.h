#pragma once

#include "Basis/System/HttpTimeouts.h"
#include "Basis/System/PlainTextProperties.h"
#include "ModemLink/Network/Device.h"
#include "ModemLink/Network/Private/CdromActions.h"
#include "ModemLink/Network/Private/HttpBased/Facilities/HttpBasedCommandController.h"
#include "ModemLink/Network/Private/HttpBased/HtmlPollingLogger.h"

#include <QList>
#include <QSet>
#include <QSharedPointer>
#include <atomic>
#include <functional>

namespace Zorv {
namespace Network {
namespace Messages {
class OutgoingSmsMessage;
}
namespace Private {

// A USB modem or router driven over HTTP through a web API on the device: it
// finds which command controller the device answers, polls it every second and
// turns its properties into the device state, events and statistics. One
// instance per process.
class HttpBasedDevice : public Device
{
public:
    using CommandController = Facilities::HttpBasedCommandController;
    using CommandControllerPointer = QSharedPointer<CommandController>;

    enum DETECTION_STATE
    {
        DETECTION_STATE_None = 0,
        DETECTION_STATE_SimpleDetection = 1,
        DETECTION_STATE_AggressiveDetection = 2,
        DETECTION_STATE_Polling = 3
    };

    enum UPDATE_STATE
    {
        UPDATE_STATE_NotStarted = 0,
        UPDATE_STATE_Downloading = 1,
        UPDATE_STATE_Installing = 2,
        UPDATE_STATE_OK = 3,
        UPDATE_STATE_DownloadFail = 4,
        UPDATE_STATE_InstallFail = 5
    };

    enum WIMAX_CONNECTING_PHASE
    {
        WIMAX_CONNECTING_PHASE_Initiating = 0,
        WIMAX_CONNECTING_PHASE_Ranging = 1,
        WIMAX_CONNECTING_PHASE_SBC = 2,
        WIMAX_CONNECTING_PHASE_EAP = 3,
        WIMAX_CONNECTING_PHASE_Registration = 4,
        WIMAX_CONNECTING_PHASE_DSX = 5,
        WIMAX_CONNECTING_PHASE_ObtainingIP = 6,
        WIMAX_CONNECTING_PHASE_Unknown = 7
    };

    // The web APIs a device may speak, each with the maker of its controller;
    // tests put makers of their own in.
    enum CONTROLLER_FAMILY
    {
        // Asked first, for the device models ZjtQdl and Gct.
        CONTROLLER_FAMILY_MakerApi = 0,
        // Asked second, for the device model Huawei.
        CONTROLLER_FAMILY_Hilink = 1
    };
    using ControllerFactory = std::function<CommandControllerPointer(CommandController::PollingLogDelegate const&)>;

    // Process-wide and assignable so that tests can lower them; assigned before
    // the device starts.
    static System::HttpTimeouts ShortPollingTimeouts;
    static System::HttpTimeouts LongPollingTimeouts;
    static System::HttpTimeouts FirmwareUpdatePollingTimeouts;
    static System::HttpTimeouts NetworkSelectionPollingTimeouts;

    static QString const GCT_DEVICE_PREFIX;
    static QString const VID216F_PID0044_DEVICE_PREFIX;

    // An empty factory restores the family's own controller.
    static void SetControllerFactory(CONTROLLER_FAMILY family, ControllerFactory const& factory);
    // The timers count in seconds of this length (1000 ms); tests shorten it.
    static void SetSecondMilliseconds(int milliseconds);
    // What the CD-ROM checks do to the router's drive; tests give a recording one
    // (null restores the system's).
    static void SetCdromActions(QSharedPointer<CdromActions> const& actions);

    static HttpBasedDevice* CreateInstance(DeviceManager* owner);
    static HttpBasedDevice* GetInstance();

    ~HttpBasedDevice() override;

    DEVICE_KIND GetKind() const override { return DEVICE_KIND_HttpBased; }
    void Initialize() override;
    void Deinitialize() override;
    bool IsInitialized() const override { return true; }
    void Start() override;
    void Refresh(bool) override {}
    bool TryClose() override;
    void StartScanning() override {}
    void StartConnecting(QString const& network) override;
    bool StartDisconnecting() override;
    bool TurnOn() override;
    bool TurnOff() override;
    System::DateTime GetConnectedTime() override;
    void UpdateNetworkStatisticsSignal(NetworkStatistics& statistics) override;
    void UpdateNetworkStatisticsTraffic(NetworkStatistics& statistics) override;
    void UpdateNetworkStatisticsConnectionMode(NetworkStatistics& statistics) override;
    void UpdateNetworkStatisticsPasswordProtectionMode(NetworkStatistics& statistics) override;
    void UpdateNetworkStatisticsPasswordsTriesRemained(NetworkStatistics& statistics) override;
    void UpdateNetworkStatisticsNetworkName(NetworkStatistics& statistics) override;
    bool IsReadyToConnectSupported() const override;
    bool IsTurnOffSupported() const override;
    bool IsLedSupported() const override { return false; }
    bool IsExternalFirmwareUpdateSupported() const override;
    void SetPollingLogEnabled(bool enabled) override;
    void EnableDeviceModel(DEVICE_MODEL model) override;
    bool IsFirmwareUpdateAvailable() const override;
    void StartFirmwareUpdate() override;
    QString RetrieveDefaultGateway() override;
    QString RetrieveIpAddress() override;
    System::TimeSpan RetrieveWaitAutoconnectDelay() override;
    QString GetDeviceName() const override;
    void ProcessGlobalDeviceInserted(QString const& devicePath) override;
    void ProcessGlobalDeviceRemoved(QString const& devicePath) override;
    void SendMessage(MessagePointer message) override;
    void SetConnectionModePreference(DEVICE_CONNECTION_MODE_PREFERENCE preference) override;
    void EnterPassword(QString const& password) override;
    void ResetPassword(QString const& unlockCode, QString const& newPassword) override;
    void ChangePassword(QString const& oldPassword, QString const& newPassword) override;
    void EnablePassword(QString const& password) override;
    void DisablePassword(QString const& password) override;
    void EnterCardUnlockCode(QString const& code) override;
    bool StartNetworkListRetrieval() override;
    bool StartNetworkSelection(unsigned int networkCode) override;
    void SetAutoNetworkSelection() override;
    DEVICE_STATE Invoker_RetrieveDeviceState() override { return GetDeviceState(); }
    QString GetFirmwareUpdateContentPath() const override;
    QRegExp GetFirmwareVersionPattern() const override;

    virtual QString GetWimaxInterfaceTypeValue() const { return QStringLiteral("wimax"); }
    virtual QString GetLteInterfaceTypeValue() const { return QStringLiteral("lte"); }
    virtual bool IsSupportedDevice(QString const& devicePath) const;
    // A value outside the enumeration is an unexpected switch value.
    virtual QString GetUpdateStateName(UPDATE_STATE state) const;
    virtual QString GetWimaxConnectingPhaseName(WIMAX_CONNECTING_PHASE phase) const;
    // Builds and sets the description of a newly attached device.
    virtual void InitializeAttachedDevice();

    static QString GetPropertyName(Facilities::PROPERTY_KIND kind);
    static QString GetDetectionStateName(DETECTION_STATE state);

    QString GetPollingLogFilePath() const { return pollingLogger_.GetFilePath(); }

private:
    explicit HttpBasedDevice(DeviceManager* owner);

    static int Milliseconds(int deviceMilliseconds);
    static ControllerFactory GetControllerFactory(CONTROLLER_FAMILY family);
    static QSharedPointer<CdromActions> GetCdromActions();

    // Posts the routine to the device's queue, after what is queued there; runs
    // it at once before the start.
    void Post(System::Delegate<void()> const& routine);
    CommandControllerPointer GetCommandController() const;
    // True when another device than this one is the current main device.
    bool IsAnotherMainDeviceCurrent() const;
    bool Invoker_TryClose();

    // Detection
    void Invoker_SetDetectionState(DETECTION_STATE state);
    void Invoker_AggressiveDetectionTimerRoutine();
    void Invoker_SimpleDetectionTimerRoutine();
    void EnableRelaxation();
    void DisableRelaxation();
    void ResolverInvoker_TimerRoutine();
    void HttpBogusInvoker_TimerRoutine();
    DEVICE_MODEL ChooseDeviceModel(QString const& modelName) const;

    // CD-ROM switch
    void ProcessCdromInserted(QString const& devicePath);
    void CheckCdromInsertion();
    void SwitchZjtQdlDriveToDongleMode();

    // Polling log
    void LogPolling(QString const& title, QString const& content);

    // Polling and property processing
    void Invoker_PollingTimerRoutine();
    bool UpdateProperties(System::PlainTextProperties const& properties);
    bool Invoker_ProcessPolledProperties();
    QString GetWimaxConnectingPhase() const;
    bool IsWimax() const;
    bool IsLte() const;
    QString ReadString(Facilities::PROPERTY_KIND kind, QString const& defaultValue = QString()) const;
    int ReadInt(Facilities::PROPERTY_KIND kind, int defaultValue) const;
    // The text under the lock, then logged after the label.
    QString ReadLogged(Facilities::PROPERTY_KIND kind, char const* label) const;

    // Turns the radio on or off through the attached controller.
    bool SwitchRadio(bool on);

    // Operations on the device's queue
    void Invoker_SetConnectionModePreference(DEVICE_CONNECTION_MODE_PREFERENCE preference);
    using CodeOperation = std::function<bool(CommandController&)>;
    // Sends one SIM-code operation, polls once, then raises its completion.
    void RunCodeOperation(CodeOperation const& operation, char const* failureText,
                          void (Device::*completed)(bool));
    void Invoker_EnterPassword(QString const& password);
    void Invoker_ResetPassword(QString const& unlockCode, QString const& newPassword);
    void Invoker_ChangePassword(QString const& oldPassword, QString const& newPassword);
    void Invoker_EnablePassword(QString const& password);
    void Invoker_DisablePassword(QString const& password);
    void Invoker_EnterCardUnlockCode(QString const& code);
    void Invoker_SendSms(QSharedPointer<Messages::OutgoingSmsMessage> const& sms);
    void Invoker_FetchUnreadSmses();
    void Invoker_RetrieveNetworkList();
    void Invoker_SelectNetwork(unsigned int networkId, unsigned int technology);
    void Invoker_SetAutoNetworkSelection();

    HtmlPollingLogger pollingLogger_;
    unsigned int detectionTimerId_;
    unsigned int cdromTimerId_;
    QSharedPointer<System::SingleThreadSynchronizeInvoke> resolverInvoker_;
    QList<CommandControllerPointer> commandControllers_;
    DETECTION_STATE detectionState_;
    int aggressiveTicksLeft_;
    int cdromChecksLeft_;
    CommandControllerPointer commandController_;
    System::PlainTextProperties polledProperties_;
    QString ipAddress_;
    bool scanningFailedRaised_;
    bool scanningSucceededRaised_;
    bool connectionFailedRaised_;
    quint64 previousReceivedBytes_;
    quint64 previousSentBytes_;
    UPDATE_STATE updateState_;
    bool firmwareUpdateDetectedRaised_;
    int downloadProgress_;
    int installProgress_;
    QSet<DEVICE_MODEL> enabledDeviceModels_;
    QSharedPointer<System::SingleThreadSynchronizeInvoke> bogusInvoker_;
    bool hasTimers_;

    static HttpBasedDevice* instance_;
    static System::CriticalSection staticLock_;
    static std::atomic<int> secondMilliseconds_;
};

} // namespace Private
} // namespace Network
} // namespace Zorv

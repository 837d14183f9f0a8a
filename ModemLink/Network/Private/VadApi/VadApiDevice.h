#pragma once

#include "Basis/Network/Messages/OutgoingSmsMessages.h"
#include "Basis/System/SingleThreadSynchronizeInvoke.h"
#include "ModemLink/Network/Device.h"
#include "ModemLink/Network/Private/VadApi/VadApiKit.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <atomic>
#include <cstdint>
#include <functional>

namespace Zorv {
namespace Network {
namespace Private {

// The device of kind 14: one maker's USB modems reached through DongleKit and
// DongleScan. A one-second poll on its worker finds the modem, follows the SIM,
// its PIN and the network lock, caches the radio values for the statistics and
// reports the network; the modem carries the data session, SMS and USSD, and
// the kit's notices about them reach the worker.
class VadApiDevice : public Device
{
public:
    static VadApiDevice* CreateInstance(DeviceManager* owner);
    static VadApiDevice* GetInstance();
    static QString VadApiResultToString(unsigned long result);
    // The length of one second of the device's periods and windows, in milliseconds.
    static void SetSecondMilliseconds(int milliseconds);

    ~VadApiDevice() override;

    DEVICE_KIND GetKind() const override { return DEVICE_KIND_Vad; }
    void Initialize() override;
    void Deinitialize() override;
    bool IsInitialized() const override;
    virtual void SetInitialized(bool initialized);
    void Start() override;
    void Refresh(bool closeFirst) override;
    bool TryClose() override;
    void StartScanning() override;
    void UpdateNetworkProfile() override;
    void SendMessage(MessagePointer message) override;
    void SendRawUssd(QString const& text, QString const& chatId) override;
    void CancelRawUssd(QString const& chatId) override;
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
    bool IsReadyToConnectSupported() const override { return true; }
    bool IsManualScanSupported() const override { return true; }
    bool IsTurnOffSupported() const override { return false; }
    bool Is3gppFeaturesSupported() const override { return true; }
    QString RetrieveDefaultGateway() override;
    QString RetrieveIpAddress() override;
    void ProcessGlobalDeviceInserted(QString const& devicePath) override;
    void ProcessGlobalIpAddressChanged() override;
    void SetConnectionModePreference(DEVICE_CONNECTION_MODE_PREFERENCE preference) override;
    void EnterPassword(QString const& pin) override;
    void ResetPassword(QString const& puk, QString const& newPin) override;
    void ChangePassword(QString const& oldPin, QString const& newPin) override;
    void EnablePassword(QString const& pin) override;
    void DisablePassword(QString const& pin) override;
    void EnterCardUnlockCode(QString const& code) override;
    QStringList GetSupportedDevicePaths() override;
    bool StartNetworkListRetrieval() override;
    bool StartNetworkSelection(unsigned int network) override;
    void SetAutoNetworkSelection() override;
    DEVICE_STATE Invoker_RetrieveDeviceState() override;

    void ProcessCdromInserted(QString const& devicePath);
    // Runs one polling pass on the worker and waits for it.
    void Poll();

private:
    explicit VadApiDevice(DeviceManager* owner);

    // Logs one kit call with its result and duration when the scope ends.
    struct InvokeVadApiFunHelper
    {
        InvokeVadApiFunHelper(VadApiDevice const& device, char const* name, ZtResult const& result);
        ~InvokeVadApiFunHelper();
        InvokeVadApiFunHelper(InvokeVadApiFunHelper const&) = delete;
        InvokeVadApiFunHelper& operator=(InvokeVadApiFunHelper const&) = delete;

        uint32_t startTicks;
        VadApiDevice const& device;
        char const* name;
        ZtResult const& result;
    };

    template <typename Call>
    ZtResult InvokeLogged(char const* name, Call const& call) const
    {
        ZtResult result = UNI_ERROR_FALSE;
        InvokeVadApiFunHelper const scope(*this, name, result);
        result = call();
        return result;
    }

    // Queues the call on the worker without waiting; nothing before Start.
    template <typename... A>
    void Post(void (VadApiDevice::*method)(A...), A... args)
    {
        QSharedPointer<System::SingleThreadSynchronizeInvoke> const queue = GetWorkerQueue();
        if (queue.isNull())
            return;
        VadApiDevice* self = this;
        queue->InvokeEntry(new System::SynchronizeInvoke::ThreadMethodEntryTN<void, A...>(
            System::SynchronizeInvoke::Asynchronous, System::Delegate<void(A...)>(self, method), args...));
    }

    VadApiEntryPoints const& Kit() const { return kit_.Get(); }
    static int Seconds(double count);
    // The ERROR line of a failed kit call: "<name> returned an error: <code> (<text>)".
    void LogCallError(char const* name, ZtResult result) const;
    static QString ResultText(ZtResult result);
    bool RegisterCallbacks();
    void ResetCachedFields();

    // The session's address families, each reported by its own kit notice.
    enum SessionFamily
    {
        SessionFamilyIpv4 = 0,
        SessionFamilyIpv6 = 1,
        SessionFamilies = 2
    };
    // A USSD request waiting for, or out for, its answer.
    struct QueuedUssd
    {
        QString text;
        QString chatId;
        uint64_t serial = 0;
    };

    // Scanning and the data session.
    void Invoker_StartScanning();
    void Invoker_Scan();
    void Invoker_UpdateNetworkProfile();
    void Invoker_ProcessSessionStateChanged(SessionFamily family, unsigned long state,
                                            unsigned long sessionEndReason);

    // SMS.
    void Invoker_ReadSmsConfig();
    void Invoker_CheckNewSms();
    void Invoker_ReadAndDeleteSms(unsigned long storageType, unsigned long index, bool isStatusReport);
    MessagePointer GetMessageFromSmsInfo(sms_info const& record, bool isStatusReport) const;
    void Invoker_SendSms(QSharedPointer<Messages::OutgoingSmsMessage> message);

    // USSD.
    void Invoker_SendQueuedUssd();
    void Invoker_ProcessUssdEvent(unsigned long code, QString data, unsigned long dcs);
    void Invoker_UssdOnErrorTimerRoutine();
    void Invoker_UssdAnswerTimerRoutine();
    void Invoker_CancelUssd();
    // Drops the queued requests without events, as a close does.
    void ClearUssdQueue();

    // Polling, insertion and addresses.
    void Invoker_PollingTimerRoutine();
    void CheckCdromInsertion();

    // Presence and SIM.
    void Invoker_CheckDevicePresence();
    void Invoker_InitializeAttachedDevice();
    void Invoker_CheckSimAndPin();
    bool Invoker_InitializeAfterPinOk();
    bool InitializeService(char const* name, ZtResult result);
    QString ReadText(char const* name, ZtResult (*getter)(unsigned char, char*), bool& succeeded) const;

    // PIN operations.
    void Invoker_EnterPassword(QString pin);
    void Invoker_ResetPassword(QString puk, QString newPin);
    void Invoker_ChangePassword(QString oldPin, QString newPin);
    void Invoker_EnablePassword(QString pin, bool enable);
    void Invoker_EnterCardUnlockCode(QString code);
    using CodeOperation = std::function<ZtResult(unsigned long* pinTries, unsigned long* pukTries)>;
    // A kit call with a code; on a refusal the tries it wrote are stored.
    ZtResult InvokeCodeOperation(char const* name, CodeOperation const& operation);
    // The PIN status that follows an operation, its tries stored; false after the ERROR line.
    bool QueryPinStatusAfterOperation(unsigned long& status);
    void StoreTries(unsigned long pinTries, unsigned long pukTries);
    static int ToTries(unsigned long tries);
    void RaiseEnableCompleted(bool enable, bool success);

    // Radio values.
    void Invoker_RetrieveSignalStrength();
    void Invoker_RetrieveConnectionModePreference();
    void Invoker_RetrieveNetworkName();
    QString GetBaseStationId() const;

    // Mode preference and network selection.
    void Invoker_SetConnectionModePreference(DEVICE_CONNECTION_MODE_PREFERENCE preference);
    void Invoker_SetConnectionModePreferenceTimerRoutine();
    void Invoker_RetrieveNetworkList();
    void Invoker_SelectNetwork(unsigned int networkId, unsigned int accessTechnology);
    void Invoker_SetAutoNetworkSelection();

    // The kit's notices, on its threads.
    static void SessionStateRoutine(unsigned long state, unsigned long sessionEndReason);
    static void SessionStateIpv6Routine(unsigned long state, unsigned long sessionEndReason);
    static void NewSmsRoutine(unsigned long storageType, unsigned long kind, unsigned long index);
    static void NewClass0SmsRoutine(sms_info* message);
    static long UssdEventRoutine(unsigned long enableResponse, unsigned long dataLen, char const* data,
                                 unsigned long dcs);
    // Runs the action with the live device, under the instance lock; nothing without one.
    template <typename Action>
    static void WithInstance(Action const& action);

    static VadApiDevice* instance_;
    static System::CriticalSection instanceLock_;
    static std::atomic<int> secondMilliseconds_;
    static QStringList const VAD_CD_PREFIXES;

    VadApiKit kit_;
    bool isInitialized_;
    uint32_t networkId_;
    QString networkName_;
    QString cellId_;
    QString locationAreaCode_;
    QString ipAddress_;
    int signalStrength_;
    int referenceSignalStrength_;
    int referenceSignalQuality_;
    int signalQuality_;
    DEVICE_CONNECTION_MODE connectionMode_;
    DEVICE_REGISTRATION_STATUS registrationStatus_;
    PASSWORD_PROTECTION_MODE passwordProtectionMode_;
    int pinTriesRemained_;
    int pukTriesRemained_;
    int unlockCodeTriesRemained_;
    DEVICE_CONNECTION_MODE_PREFERENCE connectionModePreference_;
    uint32_t deviceAttachedTicks_;
    uint32_t pinOkTicks_;
    int cdromChecksLeft_;
    unsigned int cdromTimerId_;
    bool isAutoNetworkSelection_;
    unsigned int connectionModePreferenceTimerId_;
    DEVICE_CONNECTION_MODE_PREFERENCE pendingConnectionModePreference_;
    uint32_t scanningStartTicks_;
    uint32_t scanningSucceededTicks_;
    bool isSessionUp_[SessionFamilies];
    ZtSmsSettings smsConfig_;
    bool isSmsConfigRead_;
    QList<QueuedUssd> ussdQueue_;
    bool isUssdInProgress_;
    uint64_t lastUssdSerial_;
    uint64_t outstandingUssdSerial_;
    unsigned int ussdTimerId_;
    unsigned int ussdAnswerTimerId_;
};

} // namespace Private
} // namespace Network
} // namespace Zorv

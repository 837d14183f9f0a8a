#pragma once

#include "Basis/Network/DeviceConnectionMode.h"
#include "Basis/Network/LinkEnums.h"
#include "Basis/System/EventHandle.h"
#include "Basis/System/Delegate.h"
#include "Basis/System/Event.h"
#include "ModemLink/Network/Private/Facilities/AtControllerReplies.h"
#include "ModemLink/Network/Private/Facilities/AtControllerTypes.h"
#include "ModemLink/Network/Private/Facilities/AtHelper.h"
#include "ModemLink/Network/Private/Facilities/AtSmsKey.h"
#include "ModemLink/Network/Private/Facilities/Connector.h"

#include <QMap>
#include <QMultiMap>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

namespace Zorv {
namespace System {
class SingleThreadSynchronizeInvoke;
}
namespace Network {
class Message;
namespace Private {
namespace Facilities {

// Drives one serial modem through its AT port: brings it from a bare port to
// Ready through its SIM states, polls it once a second on its own worker thread,
// dispatches its unsolicited result codes and carries out the device's SIM,
// SMS, USSD and operator requests. Public operations check their state and post;
// the worker alone uses the transport; getters return what the last poll cached
// and never wait.
class AtCommandController : public Connector
{
public:
    explicit AtCommandController(System::Delegate<void(QString)> const& logComString);
    // The owner calls Dispose first.
    ~AtCommandController() override;

    // Connector
    bool IsInitialized() override;
    bool IsConnected() override;
    bool Connect() override;
    bool Disconnect() override;
    void CheckExternalConnection() override;
    bool TryGetConnectionStatistics(unsigned int& bytesReceived, unsigned int& bytesSent) override;
    void SetPdpContextParameters(QString const& pdpType, QString const& apn) override;
    void SetDialParams(QString const& number, QString const& userName, QString const& password) override;

    // Life cycle
    bool OpenDevice(QString const& portName, AT_DEVICE_MODEL model);
    void CloseDevice(bool synchronous);
    void Dispose();
    void SetPortOperationPermitted(bool permitted);
    bool IsPortOperationPermitted();

    // Cached values
    AT_DEVICE_OPERATION_STATE GetOperationState();
    AT_DEVICE_MODEL GetModel();
    QString GetModelName();
    QString GetImsi();
    QString GetImei();
    QString GetFirmwareVersion();
    QString GetIccid();
    QString GetNetworkName();
    QString GetBsid();
    QString GetLac();
    DEVICE_REGISTRATION_STATUS GetRegistrationStatus();
    unsigned int GetNetworkId();
    int GetRssi();
    int GetSinr();
    int GetRsrp();
    double GetRsrq();
    bool IsAutoNetworkSelection();
    DEVICE_CONNECTION_MODE GetConnectionMode();
    DEVICE_CONNECTION_MODE_PREFERENCE GetConnectionModePreference();
    PASSWORD_PROTECTION_MODE GetPinEnabled();
    int GetCardUnlockTries();
    int GetPinTries();
    int GetPukTries();
    bool IsHuaweiNdisModeSupported();

    // SIM codes: each completion event comes with false at once when the state
    // does not allow the operation or a code has the wrong form.
    void EnterPin(QString const& pin);
    void ResetPin(QString const& puk, QString const& pin);
    void EnterCardUnlockCode(QString const& code);
    void EnablePin(QString const& pin);
    void DisablePin(QString const& pin);
    void ChangePin(QString const& oldPin, QString const& newPin);

    // Mode preference: the outcome comes with ConnectionModePreferenceChangeCompleted,
    // here and at once for a modem of no family or a value outside the enumeration.
    void SetConnectionModePreference(DEVICE_CONNECTION_MODE_PREFERENCE preference);
    // Which choices the settings offer; read at the next initialisation.
    void SetConnectionModePreferenceSettings(bool preferredModesAllowed, bool onlyModesAllowed);

    // Drops the ZjtMarlo modem's own data session; waits for it. Other families: nothing.
    void ForceDisconnectZjtMarlo();

    // SMS: the stored parts of a message the user deleted go from the SIM, then
    // MessageDeletedFromCache; nothing outside Ready.
    void DeleteMessageFromCache(QSharedPointer<Message> message);
    // One SMS-SUBMIT PDU as hexadecimal text; the outcome comes with SmsSendingSucceeded
    // or SmsSendingFailed, here and at once outside Ready or for a PDU of another form.
    void SendSms(QString const& pdu, QString const& messageId);

    // USSD: a refused request fails here and at once; a cancel waits for the modem.
    void SendUssd(QString const& text, QString const& chatId);
    void CancelUssd(QString const& chatId);
    // The chat that holds the USSD dialogue.
    void RestrictUssdToChatId(QString const& chatId);
    void UnrestrictUssd();

    // Operators: outside Ready the list and the selection complete with false at
    // once, the automatic selection does nothing.
    void RetrieveNetworkList();
    void SelectNetwork(unsigned int networkId);
    void SetAutoNetworkSelection();

    System::Event<void(QString)> CbsReceived;
    System::Event<void(QString, AT_USSD_STATUS, int, QString)> UssdReceived;
    System::Event<void(QString)> UssdCanceled;
    System::Event<void(QString, int)> UssdSendingFailed;
    System::Event<void(QString)> SmsReceived;
    System::Event<void(QStringList)> DeviceSmsCacheInitialized;
    System::Event<void(QSharedPointer<Message>)> MessageDeletedFromCache;
    System::Event<void(QString, int)> SmsSendingSucceeded;
    System::Event<void(QString, int)> SmsSendingFailed;
    System::Event<void()> AtOperationStateChanged;
    System::Event<void(bool)> EnterPinCompleted;
    System::Event<void(bool)> ResetPinCompleted;
    System::Event<void(bool)> ChangePinCompleted;
    System::Event<void(bool)> EnablePinCompleted;
    System::Event<void(bool)> DisablePinCompleted;
    System::Event<void(bool)> EnterCardUnlockCodeCompleted;
    System::Event<void(bool)> ConnectionModePreferenceChangeCompleted;
    System::Event<void()> PortReadFailed;
    System::Event<void()> PortWriteFailed;
    System::Event<void(bool)> NetworkSelectionCompleted;
    System::Event<void(bool, QMap<unsigned int, QString>)> NetworkListRetrievalCompleted;

    // One of the SIM-code operations: what it needs, sends after and raises.
    struct SimCodeOperation
    {
        enum FollowUp
        {
            Initialization,
            ProtectionAndTries,
            Tries
        };

        char const* name;
        AT_DEVICE_OPERATION_STATE allowedIn;
        System::Event<void(bool)> AtCommandController::*completed;
        AtHelper::AT_LOG_LEVEL logLevel;
        FollowUp followUp;
    };

private:
    // The start of every log line.
    static QString ShortName();
    // The seconds a plain command's answer may take.
    static constexpr int CommandTimeout = 3;

    // Life cycle, on the worker
    void Invoker_InitializeComPort(QString portName, AT_DEVICE_MODEL model);
    void Invoker_DeinitializeComPort();
    void AtHelper_UnsolicitedStringRead(QString line);
    void AtHelper_ReadFailed();
    void AtHelper_WriteFailed();
    // False, with the assertion, when no port is open.
    bool HasTransport() const;
    void ResetCachedValues();

    // Initialisation
    void Invoker_InitializeDevice();
    void Invoker_RetrieveModelName();
    void Invoker_RetrieveHuaweiDialMode();
    void Invoker_RetrieveStaticData();
    void Invoker_RetrieveModelSpecificValues();
    QString RetrieveFirmwareVersion();
    AtHelper::AT_LOG_LEVEL InitializationLogLevel();

    // Polling and unsolicited result codes
    void Invoker_PollingTimerRoutine();
    void Invoker_PollReady(bool retryTries);
    void Invoker_ProcessComString(QString line);
    void Invoker_ProcessNetworkState(QString const& line, QString const& remainder);
    void Invoker_ProcessPduLine(QString const& line);
    void Invoker_ProcessNewCbs(QString const& pdu);
    void Invoker_ProcessUnhandledCode(QString const& line);

    // Registration, signal and operator, every poll
    void Invoker_RetrieveRegistrationInfo();
    bool Invoker_RetrieveRegistration(QString const& query, QRegularExpression const& pattern, bool isLte,
                                      AtControllerReplies::RegistrationReading* reading);
    void Invoker_RetrieveSignalStrength();
    void Invoker_RetrieveNetworkName();
    // A name from "AT+COPS?" in the format just set; false when the SIM check took over.
    bool Invoker_RetrieveOperatorName(QString const& formatCommand, bool withErrorCode, QString* name);
    void StoreNetworkName(QString const& name, unsigned int id, bool isAutomatic);
    bool IsLte();

    // LTE values and radio technology, per family
    void Invoker_RetrieveSignalQuality_Huawei();
    void Invoker_RetrieveReferenceSignalLevel_ZjtMarlo();
    void Invoker_RetrieveSignalQuality_ZjtMarlo();
    void Invoker_RetrieveLteValues_ZjtMarlo(QString const& query, QRegularExpression const& pattern,
                                            AtControllerReplies::LteReading (*read)(QString const&),
                                            bool isReferenceSignal);
    void Invoker_ProcessLteRsrp(QString const& text);
    void Invoker_ProcessHcsq(QString const& text);
    void Invoker_RetrieveConnectionMode_Huawei();
    void Invoker_RetrieveConnectionMode_Vad();
    void Invoker_RetrieveConnectionMode_VadIcera();
    void Invoker_RetrieveConnectionMode_ZjtMarlo();
    void Invoker_RetrieveConnectionMode_AlcatelLteOneTouch();
    // "AT+ZPAS?" or "AT+SSND?": the whole remainder names the technology.
    void Invoker_RetrieveConnectionModeText(QString const& command, QRegularExpression const& pattern,
                                            char const* reply);
    void StoreConnectionMode(DEVICE_CONNECTION_MODE mode, QString const& warning);

    // The modem's own data session and the PDP context
    bool SwitchSession(bool connect);
    void RaiseSwitchFailed(bool connect);
    void Invoker_SetPdpContextParameters(QString pdpType, QString apn);
    void Invoker_ChangeConnectionStatusRmnetZjtMarlo(bool connect);
    void Invoker_ChangeConnectionStatusEcmAlcatel(bool connect);
    // True when the reply says the session is up; anything but 0 or 1 counts as down.
    bool Invoker_RetrieveSessionState(QString const& query, QRegularExpression const& pattern,
                                      AtHelper::AT_LOG_LEVEL logLevel, QString const& reply);
    void Invoker_RetrieveConnectionStatusRmnetZjtMarlo();
    void Invoker_RetrieveConnectionStatusEcmAlcatel();
    void Invoker_ProcessQrmnetZjt(QString const& value);
    void Invoker_ForceDisconnectZjtMarlo();

    // Mode preference
    void Invoker_RetrieveConnectionModePreference();
    void Invoker_SetConnectionModePreference(unsigned int opening);
    void Invoker_TryResetConnectionModePreference();
    void StoreConnectionModePreference(AtControllerReplies::PreferenceReading const& reading);
    void RaisePreferenceChangeCompleted(bool isSucceeded);

    // SIM and PIN
    bool Invoker_CheckSimAndPin();
    bool Invoker_RetrieveTriesRemained();
    void Invoker_RetrieveTriesRemained_Huawei();
    void Invoker_RetrieveTriesRemained_AlcatelLteOneTouch();
    void Invoker_RetrieveTriesRemained_ZjtMarlo();
    void StoreTries(AtControllerReplies::TriesReading const& reading);
    QString Invoker_RetrieveIccid();
    void Invoker_RetrievePinEnabled();
    void Invoker_RunSimCodeCommand(SimCodeOperation const& operation, QString const& command);
    // Checks the state and the codes' forms and posts the command; otherwise the
    // completion event with false, here.
    void PostSimCodeCommand(SimCodeOperation const& operation, bool codesValid, QString const& command);

    // SMS reception and the SIM message cache
    using AtSmsMap = QMultiMap<AtSmsKey, AtSmsFields>;
    void Invoker_RetrieveSms();
    // A +CMTI line: the SMS check runs now; the lines of a burst share one check.
    void Invoker_RequestSmsCheck();
    void Invoker_RunRequestedSmsCheck();
    bool Invoker_RetrieveSmsCount(int& used, int& total);
    // Returns how many locations hold no incoming message.
    int Invoker_RetrieveAllSmses(AtSmsMap& readSmses, AtSmsMap& unreadSmses, int total, int used);
    bool Invoker_ReadSms(int index, QString& pdu, bool& isRead);
    bool Invoker_DeleteMessage(int index);
    // Deletes the location and then its cache entry; a failed deletion keeps the entry.
    bool Invoker_DeleteCachedSms(AtSmsKey const& key, int index);
    // Deletes the oldest cached messages beyond the limit.
    void Invoker_TrimSmsCache(int keepLimit);
    void Invoker_DeleteMessageFromCache(QSharedPointer<Message> message);
    void RaiseSmsReceived(QString const& pdu);

    // SMS sending
    void Invoker_SendSms(QString pdu, QString messageId);

    // USSD
    void Invoker_SendUssd(QString text, QString chatId);
    void Invoker_CancelUssd(QString chatId);
    void Invoker_ProcessNewUssd(QString line, QString const& chatId);

    // Operators
    void Invoker_RetrieveNetworkList();
    void Invoker_SelectNetwork(unsigned int networkId);
    void Invoker_SetAutoNetworkSelection();

    void Post(System::Delegate<void()> const& work);
    void Note(AtControllerReplies::Note const& note);
    void RaiseStateChanged();

    mutable System::CriticalSection stateLock_;
    QSharedPointer<System::SingleThreadSynchronizeInvoke> invoker_;
    unsigned int pollingTimerId_;
    QSharedPointer<AtHelper> invoker_atHelper_;
    System::Delegate<void(QString)> logComString_;

    // Guarded by stateLock_ from here on.
    AT_DEVICE_OPERATION_STATE operationState_;
    QString modelName_;
    AT_DEVICE_MODEL model_;
    QString imsi_;
    QString imei_;
    QString firmwareVersion_;
    QString iccid_;
    QString networkName_;
    QString bsid_;
    QString lac_;
    DEVICE_REGISTRATION_STATUS registrationStatus_;
    unsigned int networkId_;
    DEVICE_CONNECTION_MODE connectionMode_;
    DEVICE_CONNECTION_MODE_PREFERENCE connectionModePreference_;
    int pendingPreferenceChanges_;
    // Counts closings: a change requested before one is dropped.
    unsigned int opening_;
    bool preferredModesAllowed_;
    bool onlyModesAllowed_;
    PASSWORD_PROTECTION_MODE pinEnabled_;
    int rssi_;
    int sinr_;
    int rsrp_;
    double rsrq_;
    QString restrictedUssdChatId_;
    // One entry per incoming message the last complete SMS check found on the SIM.
    AtSmsMap deviceSmsCache_;
    bool isDeviceSmsCacheInitialized_;
    // Locations that held no incoming message at that check; they stay on the SIM.
    int deviceSmsKeptAside_;
    // A +CMTI asked for an SMS check that has not yet begun.
    bool smsCheckRequested_;
    int cardUnlockTries_;
    int pinTries_;
    int pukTries_;
    QString apn_;
    bool isHuaweiNdisModeSupported_;
    bool isAutoNetworkSelection_;
    bool retryTriesRetrieval_;
    bool isPortOperationPermitted_;
    bool cbsPduExpected_;
    bool statusReportPduExpected_;
    bool isConnected_;
    // After Dispose the queue has no worker: nothing may wait on it.
    bool disposed_;
};

} // namespace Facilities
} // namespace Private
} // namespace Network
} // namespace Zorv

#pragma once

#include "Basis/Network/DeviceConnectionMode.h"
#include "ModemLink/Network/DeviceEventSet.h"
#include "Basis/Network/DeviceInfo.h"
#include "Basis/Network/DeviceKind.h"
#include "Basis/Network/DeviceModel.h"
#include "Basis/Network/DeviceState.h"
#include "Basis/Network/FirmwareUpdateResult.h"
#include "Basis/Network/Message.h"
#include "Basis/Network/Messages/UssdStatus.h"
#include "Basis/Network/NetworkProfile.h"
#include "Basis/Network/NetworkStatistics.h"
#include "Basis/System/DateTime.h"
#include "Basis/System/Event.h"
#include "Basis/System/EventHandle.h"
#include "Basis/System/InvocationTypes.h"
#include "Basis/System/SingleThreadSynchronizeInvoke.h"
#include "Basis/System/TimeSpan.h"
#include "Basis/System/Version.h"

#include <QList>
#include <QMap>
#include <QRegExp>
#include <QSet>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

namespace Zorv {
namespace Network {

class DeviceManager;

// The WiMAX Common API's device status.
enum WIMAX_API_DEVICE_STATUS : int
{
    WIMAX_API_DEVICE_STATUS_UnInitialized = 0,
    WIMAX_API_DEVICE_STATUS_RF_OFF_HW_SW = 1,
    WIMAX_API_DEVICE_STATUS_RF_OFF_HW = 2,
    WIMAX_API_DEVICE_STATUS_RF_OFF_SW = 3,
    WIMAX_API_DEVICE_STATUS_Ready = 4,
    WIMAX_API_DEVICE_STATUS_Scanning = 5,
    WIMAX_API_DEVICE_STATUS_Connecting = 6,
    WIMAX_API_DEVICE_STATUS_Data_Connected = 7
};

// A value outside the enumeration is an unexpected switch value (int 0 thrown).
QString WIMAX_API_DEVICE_STATUS_ToString(WIMAX_API_DEVICE_STATUS status);

// The base of every device kind. A started device delivers its events on its
// own worker thread ("<ShortClassName>::Invoker"); without a running worker
// they are delivered at once on the raising thread.
class Device : public DeviceEventSet
{
public:
    static constexpr int WIFI_SIGNAL_QUALITY_UNKNOWN = -1;
    static constexpr int WIFI_SCANNING_INTERVAL_SECONDS = 15;

    static QString const CONNECTING_PHASE_Init;
    static QString const CONNECTING_PHASE_Ranging;
    static QString const CONNECTING_PHASE_SBC;
    static QString const CONNECTING_PHASE_Auth;
    static QString const CONNECTING_PHASE_Registration;
    static QString const CONNECTING_PHASE_DSx;
    static QString const CONNECTING_PHASE_Unknown;
    static QString const CONNECTING_PHASE_ObtainingIp;

    // The error code of a failure this base reports itself.
    static constexpr int MESSAGE_SENDING_ERROR_NotSent = 0;

    explicit Device(DeviceManager* owner);
    virtual ~Device();
    Device(Device const&) = delete;
    Device& operator=(Device const&) = delete;

    virtual DEVICE_KIND GetKind() const = 0;
    virtual void Initialize();
    virtual void Deinitialize();
    virtual bool IsInitialized() const = 0;
    virtual void Start();
    virtual void Refresh(bool closeFirst) = 0;
    virtual bool TryClose() = 0;
    virtual void StartScanning() = 0;
    virtual void StartConnecting(QString const& network) = 0;
    virtual bool StartDisconnecting() = 0;
    virtual bool TurnOn() = 0;
    virtual bool TurnOff() = 0;
    virtual System::DateTime GetConnectedTime() = 0;
    virtual void UpdateNetworkStatisticsSignal(NetworkStatistics& statistics);
    virtual void UpdateNetworkStatisticsTraffic(NetworkStatistics& statistics);
    virtual void UpdateNetworkStatisticsConnectionMode(NetworkStatistics& statistics);
    virtual void UpdateNetworkStatisticsPasswordProtectionMode(NetworkStatistics& statistics);
    virtual void UpdateNetworkStatisticsPasswordsTriesRemained(NetworkStatistics& statistics);
    virtual void UpdateNetworkStatisticsNetworkName(NetworkStatistics& statistics);
    virtual bool IsGoodSignalForRelaxation(int signalQuality, int signalStrength) const;
    virtual bool IsReadyToConnectSupported() const;
    virtual bool IsManualScanSupported() const;
    virtual bool IsTurnOffSupported() const;
    virtual bool IsLedSupported() const;
    virtual bool IsExternalFirmwareUpdateSupported() const;
    virtual bool Is3gppFeaturesSupported() const;
    virtual bool IsMultipleAdaptersSupported() const;
    virtual void SetLedMode(bool enabled);
    virtual void SetSupplicantLogEnabled(bool enabled);
    virtual void SetPollingLogEnabled(bool enabled);
    virtual void EnableDeviceModel(DEVICE_MODEL model);
    virtual bool IsFirmwareUpdateAvailable() const;
    virtual void StartFirmwareUpdate();
    virtual QString GetExternalFirmwareUpdateExecutable() const;
    virtual QString GetExternalFirmwareUpdateArguments() const;
    virtual QString RetrieveDefaultGateway() = 0;
    virtual QString RetrieveIpAddress() = 0;
    virtual System::TimeSpan RetrieveWaitAutoconnectDelay();
    virtual QStringList GetAvailableNetworks() const;
    virtual QString GetExternalConnectionProfileName(QString const& first, QString const& second);
    virtual QString GetExternalConnectionAdapterId() const;
    virtual QString GetDeviceName() const;
    virtual void ProcessGlobalDeviceInserted(QString const& devicePath);
    virtual void ProcessGlobalDeviceRemoved(QString const& devicePath);
    virtual void ProcessGlobalIpAddressChanged();
    virtual bool IsThresholdLimitationSupported() const;
    virtual void SendMessage(MessagePointer message);
    virtual void DeleteMessageFromCache(MessagePointer message);
    virtual void SetConnectionModePreference(DEVICE_CONNECTION_MODE_PREFERENCE preference);
    virtual void EnterPassword(QString const& password);
    virtual void ResetPassword(QString const& unlockCode, QString const& newPassword);
    virtual void ChangePassword(QString const& oldPassword, QString const& newPassword);
    virtual void EnablePassword(QString const& password);
    virtual void DisablePassword(QString const& password);
    virtual void EnterCardUnlockCode(QString const& code);
    virtual QStringList GetSupportedDevicePaths();
    virtual QString GetExclusivityId() const;
    // Asked with this device's exclusivity id first: true when the two cannot work together.
    virtual bool CheckExclusivity(QString const& ownId, QString const& otherId) const;
    virtual void SetConnectionModePreferenceSettings(bool first, bool second);
    virtual void ProcessWakeup(unsigned int value);
    virtual void ProcessSleep();
    virtual void SetPreferredAdapterId(QString const& adapterId);
    virtual bool StartNetworkListRetrieval();
    virtual bool StartNetworkSelection(unsigned int networkCode);
    virtual void SetAutoNetworkSelection();
    virtual void SetDeviceInfo(DeviceInfo const& info);
    virtual void SetDeviceState(DEVICE_STATE state);
    virtual void UpdateDeviceState(DEVICE_STATE state);
    virtual DEVICE_STATE Invoker_RetrieveDeviceState() = 0;
    virtual void SendRawUssd(QString const& text, QString const& chatId);
    virtual void CancelRawUssd(QString const& chatId);
    virtual void SendRawSms(QString const& pdu, MessagePointer message);
    virtual void OnRawUssdReceived(QString const& text, Messages::USSD_STATUS status, QString const& chatId);
    virtual void OnRawUssdCanceled(QString const& chatId);
    virtual void OnRawSmsReceived(QString const& pdu);
    virtual void UpdateNetworkProfile();
    virtual QString GetFirmwareUpdateContentPath() const;
    virtual QRegExp GetFirmwareVersionPattern() const;

    DeviceManager* GetOwner() const { return owner_; }
    bool IsStarted() const;
    void SetStarted(bool started);
    bool IsNull() const { return GetKind() == DEVICE_KIND_Null; }
    DEVICE_STATE GetDeviceState() const;
    void RefreshDeviceState();
    DeviceInfo GetDeviceInfo() const;
    unsigned int GetCurrentConnectionId() const;
    void SetCurrentConnectionId(unsigned int id);
    NetworkProfile GetNetworkProfile() const;
    void SetNetworkProfile(NetworkProfile const& profile);
    QSet<int> GetPreferredWimaxNetworkIds() const;
    void SetPreferredWimaxNetworkIds(QSet<int> const& ids);
    QSet<int> GetIgnoredWimaxNetworkIds() const;
    void SetIgnoredWimaxNetworkIds(QSet<int> const& ids);
    unsigned char GetWimaxDeviceIndex() const;
    void SetWimaxDeviceIndex(unsigned char index);
    bool IsAboutToSleep() const;
    void ClearIsAboutToSleepFlag();

    // The content directory every device of the process shares.
    static void SetContentDir(QString const& directory);
    static QString GetContentDir();

    // Firmware update from the content directory.
    void CheckFirmwareUpdateAvailableInContent();
    static bool TryExtractFirmwareVersion(QString const& text, System::Version& version, QRegExp const& pattern);
    void SetFirmwareUpdateAvailable(bool available);
    void SetFirmwareUpdateOldVersion(QString const& version);
    void SetFirmwareUpdateNewVersion(QString const& version);
    QString GetFirmwareUpdateOldVersion() const;
    QString GetFirmwareUpdateNewVersion() const;

    // The device names ("sr0", "sdb1") of the media of every CD-ROM drive of the
    // USB device whose "USB\VID_xxxx&PID_xxxx&" begins with the prefix and that
    // reports the vendor and product names; empty arguments match everything.
    static QStringList FindCdromVolumes(QString const& usbIdPrefix, QString const& vendorName,
                                        QString const& productName);

    static int CalculateSignalQualityPercentBySignalQuality(int signalQuality);
    static int CalculateSignalQualityPercentBySignalStrength(int signalStrength);
    bool IsGoodIpAddress(QString const& address) const;
    static QString FormatMacAddress(unsigned char const* bytes);
    static QString NormalizeAdapterName(QString const& name);
    static QString NormalizeAdapterId(QString const& id);

    // Raisers: called from any thread.
    void OnDeviceStateChanged(DEVICE_STATE state);
    bool TryRaiseOnScanningSucceeded(QString const& networkName, QString const& baseStationId, int signalQuality,
                                     int signalStrength, double referenceSignalQuality, int referenceSignalStrength,
                                     int signalQualityPercent);
    void OnScanningFailed();
    void OnConnectionFailed(QString const& phase);
    void OnIpAddressChanged(QString ipAddress);
    void OnFirmwareUpdateDetected();
    void OnFirmwareUpdateDownloading(int percents);
    void OnFirmwareUpdateInstalling(int percents);
    void OnFirmwareUpdateCompleted(FIRMWARE_UPDATE_RESULT result);
    void OnBatteryStatusChanged(bool isDischarging, int batteryLevel);
    void OnMessageReceived(MessagePointer message);
    void OnMessageSendingStarted(MessagePointer message);
    void OnMessageSendingSucceeded(QString const& messageId, int messageNumber);
    void OnMessageSendingFailed(QString const& messageId, int errorCode);
    void OnEnterPasswordCompleted(bool success);
    void OnResetPasswordCompleted(bool success);
    void OnChangePasswordCompleted(bool success);
    void OnEnablePasswordCompleted(bool success);
    void OnDisablePasswordCompleted(bool success);
    void OnEnterCardUnlockCodeCompleted(bool success);
    void OnConnectionModePreferenceChangeCompleted(bool success);
    void OnDeviceInfoChanged();
    void OnNetworkSelectionCompleted(bool success);
    void OnNetworkListRetrievalCompleted(bool success, NetworkMap const& networks);
    void OnDeviceMessageCacheInitialized(MessageList messages);
    void OnMessageDeletedFromCache(MessagePointer message);

protected:
    // The short name of the most derived class, for log lines and the worker's name.
    QString GetShortClassName() const;
    void WarnNotSupported(char const* operation) const;
    // The network adapter's identity (MAC address, driver, maker and model,
    // firmware) written into the description, which then supports the one
    // technology; false, and nothing written, without a MAC address.
    static bool ReadAdapterIdentity(QString const& adapterId, NETWORK_TECHNOLOGY technology, DeviceInfo& info);
    System::CriticalSection& GetDeviceLock() const { return lock_; }
    QSharedPointer<System::SingleThreadSynchronizeInvoke> const& GetWorkerQueue() const { return workerQueue_; }
    // Retrieves the state on the worker queue and raises it.
    void Invoker_RefreshDeviceState();

private:
    // Delivers at once without a running worker or on the worker thread, else
    // queues; the kind is asked only when somebody listens.
    template <typename... E>
    void Raise(System::Event<void(DEVICE_KIND, E...)> const& event,
               typename System::InvocationTypes<E>::ConstRefParam... args)
    {
        auto const deliver = [this, &event](E... values) {
            if (!event.IsEmpty())
                event(GetKind(), values...);
        };
        if (workerQueue_.isNull())
            deliver(args...);
        else
            workerQueue_->InvokeNowOrAsync(System::Delegate<void(E...)>(deliver), args...);
    }

    QString GetDeviceId() const;
    void RaiseSendingFailed(QString const& messageId);
    void RaiseSendingFailed(MessagePointer const& message);
    void SendSms(MessagePointer const& message);
    void SendUssd(MessagePointer const& message);


    DeviceManager* owner_;
    NetworkProfile networkProfile_;
    mutable System::CriticalSection lock_;
    QSharedPointer<System::SingleThreadSynchronizeInvoke> workerQueue_;
    bool started_;
    DeviceInfo deviceInfo_;
    DEVICE_STATE deviceState_;
    unsigned int currentConnectionId_;
    QSet<int> preferredWimaxNetworkIds_;
    QSet<int> ignoredWimaxNetworkIds_;
    bool firmwareUpdateAvailable_;
    bool aboutToSleep_;
    QString firmwareUpdateOldVersion_;
    QString firmwareUpdateNewVersion_;
    unsigned char wimaxDeviceIndex_;
};

} // namespace Network
} // namespace Zorv

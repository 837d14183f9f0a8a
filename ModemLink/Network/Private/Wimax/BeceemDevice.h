#pragma once

#include "Basis/System/EventHandle.h"
#include "ModemLink/Network/Private/Wimax/CommonApiDeviceImpl.h"

#include <QSharedPointer>

namespace Zorv {
namespace Network {
namespace Private {

// The WiMAX device of cards with a Beceem chipset: the Common-API device with
// the Beceem library's network search, its channel of chipset messages, and
// the card's LEDs blinking by connection state and traffic.
class BeceemDevice : public CommonApiDeviceImpl<BeceemDevice>
{
    friend class CommonApiDeviceImpl<BeceemDevice>;

public:
    enum BLINK_INVOKER_STATE
    {
        BLINK_INVOKER_STATE_None = 0,
        BLINK_INVOKER_STATE_Connecting = 1,
        BLINK_INVOKER_STATE_NoNetwork = 2,
        BLINK_INVOKER_STATE_Connected = 3
    };

    // The process-wide device, made on the first call.
    static BeceemDevice* CreateInstance(DeviceManager* owner, QString const& expectedDriverVersion,
                                        QString const& expectedFirmwareVersion);
    static BeceemDevice* GetInstance();

    BeceemDevice(DeviceManager* owner, QString const& expectedDriverVersion, QString const& expectedFirmwareVersion);
    ~BeceemDevice() override;

    DEVICE_KIND GetKind() const override;
    void Initialize() override;
    void Deinitialize() override;
    void Start() override;
    bool TryClose() override;
    void StartScanning() override;
    void StartConnecting(QString const& networkName) override;
    bool TurnOff() override;
    System::DateTime GetConnectedTime() override;
    void UpdateNetworkStatisticsNetworkName(NetworkStatistics& statistics) override;
    bool IsLedSupported() const override;
    void SetLedMode(bool enabled) override;
    void SetSupplicantLogEnabled(bool enabled) override;
    QString GetDeviceName() const override;
    void ProcessGlobalDeviceInserted(QString const& devicePath) override;
    bool IsThresholdLimitationSupported() const override;
    virtual bool CanManageWifi() const;

    // The EAP supplicant that Initialize kills when it runs stray.
    static QString GetSupplicantPath();

    void NetworkSearchRoutine(WIMAX_API_DEVICE_ID* id, WIMAX_API_NSP_INFO* list, uint32_t listSize,
                              uint32_t searchProgress);
    void RaiseScanningFailed();

protected:
    QString GetMainModulePath() const override;
    QString GetMainModuleRegistryPath() const override;
    bool SubscribeDeviceNotifications(WIMAX_API_DEVICE_ID* id) override;
    void UnsubscribeDeviceNotifications(WIMAX_API_DEVICE_ID* id) override;
    void InitializeAttachedDevice() override;
    void CheckVersions(DeviceInfo const& info) override;
    void Invoker_ProcessDeviceStatusChange(unsigned char deviceIndex, WIMAX_API_DEVICE_STATUS status,
                                           WIMAX_API_STATUS_REASON reason,
                                           WIMAX_API_CONNECTION_PROGRESS_INFO progress) override;

private:
    struct SearchedNsp
    {
        QString name;
        uint32_t id;
        unsigned char rssi;
        unsigned char cinr;
    };

    bool BindExtensions();
    void KillStraySupplicant();
    // The records of a search list as far as they lie within it.
    QList<SearchedNsp> ReadSearchList(WIMAX_API_NSP_INFO const* list, uint32_t listSize) const;
    void TakeSearchedNsp(SearchedNsp const& nsp);

    static void BeceemProprietaryCallbackRoutine(void* context, void const* message, uint32_t length);
    void ProcessProprietaryMessage(QByteArray const& message);
    void ProcessDeviceInformation(QByteArray const& message);
    void ProcessPacketCounter(QByteArray const& message);
    void ProcessOptionsAnswer(QByteArray const& message);
    void ProcessIpRefresh();
    void SendProprietaryMessage(QByteArray const& message);
    void SendGpioMessage(unsigned int gpio, unsigned int value);
    void SendGlobalLedMessage(bool mode);
    void RequestReceivedTransmittedPackets();

    QSharedPointer<System::SingleThreadSynchronizeInvoke> GetBlinkInvoker() const;
    BLINK_INVOKER_STATE GetBlinkState() const;
    void PostBlinkState(BLINK_INVOKER_STATE state);
    void PostBlinkStateUnlessAlready(BLINK_INVOKER_STATE state);
    // Puts the LEDs to rest and waits until they are.
    void RestLeds();
    void ResetGpioLines();
    void BlinkInvoker_SetState(BLINK_INVOKER_STATE state);
    void BlinkInvoker_SetLedMode(bool mode);
    void BlinkInvoker_ApplyCurrentLedMode();
    void BlinkInvoker_TimerRoutine();
    void BlinkInvoker_ConnectedTick();

    BeceemExtensionApi extensions_;
    QString expectedDriverVersion_;
    QString expectedFirmwareVersion_;
    QString supplicantFile_;
    System::EventHandle deviceInfoReceivedEvent_;
    QSharedPointer<System::SingleThreadSynchronizeInvoke> blinkInvoker_;
    mutable System::CriticalSection blinkLock_;
    unsigned int blinkTimerId_;
    bool isSupplicantLogEnabled_;
    BLINK_INVOKER_STATE blinkState_;
    bool isLedModeEnabled_;
    uint64_t lastCounterValues_[2];
    uint64_t previousCounterValues_[2];
    bool blinkPhase_;
};

} // namespace Private
} // namespace Network
} // namespace Zorv

#pragma once

#include "ModemLink/Network/Device.h"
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
    bool IsManualScanSupported() const override { return true; }
    void SetPollingLogEnabled(bool enabled) override;
    void EnableDeviceModel(DEVICE_MODEL model) override;
    QString RetrieveDefaultGateway() override { return QString(); }
    QString RetrieveIpAddress() override { return QString(); }
    void SetDeviceState(DEVICE_STATE state) override;
    DEVICE_STATE Invoker_RetrieveDeviceState() override;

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
    void Invoker_CheckDevicePresenceTimerRoutine();
    void Invoker_SimMissingDelayTimerRoutine();
    void ReportScanningFailed(uint32_t now);

    // Initialisation
    void Invoker_InitializeDeviceStep1();
    static QList<SerialPortRecord> ListSerialPorts();
    void Invoker_InitializeDeviceStep2();
    // Completes the description, then Scanning unless a link is being made or up.
    void Invoker_InitializeReady();
    void Invoker_InitializePdpContext();
    void SetPermissionDeniedState();
    // A new connector for the open controller's family.
    QSharedPointer<Facilities::Connector> CreateConnector(QString const& dataPort, bool isNdisMode);
    // Gives back a port that opened but cannot be used.
    void AbandonOpenedPort(QString const& warning);
    void LogPolling(QString text);

    void AtCommandController_AtOperationStateChanged();

    // The controller may be the connector of every opening: the device holds one
    // subscription per connector it uses and gives it up with the connector.
    void SubscribeConnector(Facilities::Connector& connector);
    void UnsubscribeConnector(Facilities::Connector& connector);
    void Connector_Connected();
    void Connector_Disconnected();
    void Connector_ConnectionFailed();
    void Connector_DisconnectionFailed();

    QSharedPointer<Facilities::Connector> connector_;
    QSharedPointer<Facilities::AtCommandController> controller_;
    unsigned int presenceTimerId_;
    unsigned int simMissingDelayTimerId_;
    unsigned int pollingTimerId_;
    bool hasTimers_;
    uint32_t activationTick_;
    uint32_t scanStartTick_;
    uint32_t lastScanSucceededTick_;
    bool isDeviceOpened_;
    int presenceChecksLeft_;
    int openAttempts_;
    QString portName_;
    QString adapterId_;
    PollingLogger pollingLogger_;
    QSet<DEVICE_MODEL> enabledDeviceModels_;
    bool simMissingDelayElapsed_;
    bool turnOffPending_;

    static ComPortDevice* instance_;
    static System::CriticalSection singletonLock_;
    static std::atomic<int> secondMilliseconds_;
    static SerialPortSource serialPortSource_;
};

} // namespace Private
} // namespace Network
} // namespace Zorv

#pragma once

#include "Basis/System/DynamicLibrary.h"
#include "Basis/System/Environment.h"
#include "Basis/System/Logger.h"
#include "Basis/System/Version.h"
#include "ModemLink/Network/Device.h"
#include "ModemLink/Network/Private/Wimax/WimaxApi.h"

#include <QString>
#include <initializer_list>
#include <utility>

namespace Zorv {
namespace Network {
namespace Private {

// The WiMAX device over a vendor library of the WiMAX Common API: it binds the
// library, opens the API, attaches one card, follows its insertion, removal and
// status, and reads its link, traffic and network. A subclass names the library
// and makes the subscriptions, the set-up of a new card and the version checks.
class CommonApiDevice : public Device
{
public:
    explicit CommonApiDevice(DeviceManager* owner);
    ~CommonApiDevice() override;

    // Where the vendor libraries are looked for; empty means the common library folder.
    static void SetLibraryDirectory(QString const& directory);
    static QString GetLibraryDirectory();

    void Initialize() override;
    void Deinitialize() override;
    bool IsInitialized() const override;
    void Start() override;
    void Refresh(bool intensive) override;
    bool TryClose() override;
    void StartConnecting(QString const& nspName) override;
    bool StartDisconnecting() override;
    bool TurnOn() override;
    bool TurnOff() override;
    void UpdateNetworkStatisticsSignal(NetworkStatistics& statistics) override;
    void UpdateNetworkStatisticsTraffic(NetworkStatistics& statistics) override;
    void UpdateNetworkStatisticsConnectionMode(NetworkStatistics& statistics) override;
    void UpdateNetworkStatisticsNetworkName(NetworkStatistics& statistics) override;
    bool IsReadyToConnectSupported() const override;
    bool IsManualScanSupported() const override;
    QString RetrieveDefaultGateway() override;
    QString RetrieveIpAddress() override;
    void ProcessGlobalIpAddressChanged() override;
    DEVICE_STATE Invoker_RetrieveDeviceState() override;

    // Called by the library's callbacks, on its threads: they log and post.
    void DeviceInsertRemoveRoutine(WIMAX_API_DEVICE_ID* id, int8_t cardPresence);
    void ConnectToNetworkRoutine(WIMAX_API_DEVICE_ID* id, WIMAX_API_NETWORK_CONNECTION_RESP response);
    void DeviceStatusChangeRoutine(WIMAX_API_DEVICE_ID* id, WIMAX_API_DEVICE_STATUS status,
                                   WIMAX_API_STATUS_REASON reason, WIMAX_API_CONNECTION_PROGRESS_INFO progress);
    void ControlPowerManagementRoutine(WIMAX_API_DEVICE_ID* id, WIMAX_API_RF_STATE powerState);

    static QString WIMAX_API_RET_ToString(WIMAX_API_RET value);
    static QString WIMAX_API_RF_STATE_ToString(WIMAX_API_RF_STATE value);
    static QString WIMAX_API_NETWORK_CONNECTION_RESP_ToString(WIMAX_API_NETWORK_CONNECTION_RESP value);
    static QString WIMAX_API_STATUS_REASON_ToString(WIMAX_API_STATUS_REASON value);
    static QString WIMAX_API_CONNECTION_PROGRESS_INFO_ToString(WIMAX_API_CONNECTION_PROGRESS_INFO value);

    static QString ToConnectingPhase(WIMAX_API_STATUS_REASON reason);
    static QString ToConnectingPhase(WIMAX_API_CONNECTION_PROGRESS_INFO progress);
    static int DecodeCinr(unsigned char value);
    static int DecodeRssi(unsigned char value);
    static double DecodeTransmitPower(unsigned char value);
    static QString ConstructDeviceVersionString(WIMAX_API_DEVICE_VERSION const& version);

    void CompareVersions(System::Version const& installed, System::Version const& expected, QString const& name);
    void CompareVersions(QString const& installed, QString const& expected, QString const& name);

protected:
    // Relative to the library folder.
    virtual QString GetMainModulePath() const;
    virtual QString GetMainModuleRegistryPath() const = 0;
    virtual void SetInitialized(bool initialized);
    virtual bool SubscribeGlobalNotifications(WIMAX_API_DEVICE_ID* id) = 0;
    virtual void UnsubscribeGlobalNotifications(WIMAX_API_DEVICE_ID* id) = 0;
    virtual bool SubscribeDeviceNotifications(WIMAX_API_DEVICE_ID* id) = 0;
    virtual void UnsubscribeDeviceNotifications(WIMAX_API_DEVICE_ID* id) = 0;
    virtual void ProcessPermissionDenied();
    virtual void InitializeAttachedDevice() = 0;
    virtual void CheckVersions(DeviceInfo const& info) = 0;
    virtual void Invoker_Refresh();
    virtual void Invoker_ProcessDeviceInsertRemove(int8_t cardPresence);
    virtual void Invoker_ProcessConnectToNetwork(unsigned char deviceIndex, WIMAX_API_NETWORK_CONNECTION_RESP response);
    virtual void Invoker_ProcessDeviceStatusChange(unsigned char deviceIndex, WIMAX_API_DEVICE_STATUS status,
                                                   WIMAX_API_STATUS_REASON reason,
                                                   WIMAX_API_CONNECTION_PROGRESS_INFO progress);
    virtual void Invoker_ProcessControlPowerManagement(unsigned char deviceIndex, WIMAX_API_RF_STATE powerState);
    virtual DEVICE_STATE TranslateCommonApiWimaxStatus(WIMAX_API_DEVICE_STATUS status);

    // Logs one library call with its result and duration when the scope ends.
    class InvokeWimaxApiFunHelper
    {
    public:
        InvokeWimaxApiFunHelper(CommonApiDevice const& device, char const* callText, WIMAX_API_RET const& result);
        ~InvokeWimaxApiFunHelper();
        InvokeWimaxApiFunHelper(InvokeWimaxApiFunHelper const&) = delete;
        InvokeWimaxApiFunHelper& operator=(InvokeWimaxApiFunHelper const&) = delete;

    private:
        uint32_t start_;
        CommonApiDevice const& device_;
        char const* callText_;
        WIMAX_API_RET const& result_;
    };

    template <typename Call>
    WIMAX_API_RET InvokeLogged(char const* callText, Call const& call) const
    {
        WIMAX_API_RET result = WIMAX_API_RET_FAILED;
        InvokeWimaxApiFunHelper const scope(*this, callText, result);
        result = call();
        return result;
    }

    WimaxCommonApi const& GetApi() const { return api_; }
    System::DynamicLibrary& GetLibrary() { return library_; }
    // The handle of the global calls.
    WIMAX_API_DEVICE_ID* GetGlobalDeviceId() { return &deviceId_; }
    // A copy of the handle aimed at the attached card, taken under the state lock.
    WIMAX_API_DEVICE_ID TakeCardDeviceId() const;
    unsigned char GetAttachedDeviceIndex() const { return GetWimaxDeviceIndex(); }
    QString GetLibraryPath() const;
    // Looks the names up in the loaded library; false, with the missing names
    // logged, when any does not resolve.
    bool BindEntryPoints(std::initializer_list<std::pair<char const*, void**>> table);

private:
    void Invoker_StartIntensiveRefresh();
    void Invoker_RefreshDeviceTimerRoutine();
    void OpenApi(int32_t privilege, WIMAX_API_RET& result);
    bool BindCommonApi();
    // The listed cards, empty on failure; false when permission was denied.
    bool ListCards(QVector<WIMAX_API_HW_DEVICE_ID>& cards);
    void AttachFirstUsableCard(QVector<WIMAX_API_HW_DEVICE_ID> const& cards);
    void Attach(WIMAX_API_DEVICE_ID& id, WIMAX_API_DEVICE_STATUS status);
    bool ControlPower(WIMAX_API_RF_STATE state, char const* callText);
    // Translation of a library status read by this device: the Scanning seen
    // while connecting is ignored (false).
    bool AcceptStatus(WIMAX_API_DEVICE_STATUS status) const;
    void IncreaseConnectionIdWhenLeftConnected(DEVICE_STATE oldState, DEVICE_STATE newState);
    void WriteEntryLine(QString const& method, QString const& arguments) const;
    // GetDeviceStatus with its result line; a status outside the API's is a failure.
    WIMAX_API_RET QueryDeviceStatus(WIMAX_API_DEVICE_ID& id, WIMAX_API_DEVICE_STATUS& status);
    static bool IsKnownStatus(WIMAX_API_DEVICE_STATUS status);
    static QString StatusChangeArguments(unsigned char deviceIndex, WIMAX_API_DEVICE_STATUS status,
                                         WIMAX_API_STATUS_REASON reason, WIMAX_API_CONNECTION_PROGRESS_INFO progress);
    static QString PowerManagementArguments(unsigned char deviceIndex, WIMAX_API_RF_STATE powerState);

    // Queues the call on the worker without waiting; a virtual method runs its override.
    template <typename... A>
    void Post(void (CommonApiDevice::*method)(A...), A... args)
    {
        QSharedPointer<System::SingleThreadSynchronizeInvoke> const queue = GetWorkerQueue();
        if (queue.isNull())
            return;
        CommonApiDevice* self = this;
        queue->InvokeEntry(new System::SynchronizeInvoke::ThreadMethodEntryTN<void, A...>(
            System::SynchronizeInvoke::Asynchronous, System::Delegate<void(A...)>(self, method), args...));
    }

    WIMAX_API_DEVICE_ID deviceId_;
    System::DynamicLibrary library_;
    WimaxCommonApi api_;
    bool isConnecting_;
    bool isInitialized_;
    uint64_t lastReceivedBytes_;
    uint64_t lastSentBytes_;
    QString lastIpAddress_;
    unsigned int refreshTimerId_;
    int intensiveRefreshCount_;
    WIMAX_API_CONNECTION_PROGRESS_INFO lastConnectionProgress_;
};

} // namespace Private
} // namespace Network
} // namespace Zorv

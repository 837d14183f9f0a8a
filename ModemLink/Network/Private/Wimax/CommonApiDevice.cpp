#include "ModemLink/Network/Private/Wimax/CommonApiDevice.h"

#include "Basis/System/Assert.h"
#include "Basis/System/IO/Path.h"
#include "ModemLink/Network/DeviceManager.h"
#include "ModemLink/Network/Private/Wimax/WimaxTimeBase.h"

#include <QMutex>
#include <QMutexLocker>
#include <QVector>
#include <cstring>
#include <utility>

namespace Zorv {
namespace Network {
namespace Private {

using System::CriticalSectionLock;

namespace {

// Room for the cards of the first GetListDevice call.
constexpr uint32_t INITIAL_LISTED_DEVICES = 5;
// A card index is one byte, so no library can list more cards than this; a
// larger count asked for is a broken answer, not a reason to allocate.
constexpr uint32_t MAX_LISTED_DEVICES = 255;
// Refreshes of one intensive refresh after a card's insertion.
constexpr int INTENSIVE_REFRESH_COUNT = 10;

QMutex libraryDirectoryLock;
QString libraryDirectory;

WIMAX_API_DEVICE_ID MakeDeviceId(int32_t privilege)
{
    WIMAX_API_DEVICE_ID id;
    std::memset(&id, 0, sizeof id);
    id.structureSize = sizeof id;
    id.privilege = privilege;
    return id;
}

} // namespace

CommonApiDevice::CommonApiDevice(DeviceManager* owner)
    : Device(owner),
      deviceId_(MakeDeviceId(0)),
      api_(),
      isConnecting_(false),
      isInitialized_(false),
      lastReceivedBytes_(0),
      lastSentBytes_(0),
      refreshTimerId_(0),
      intensiveRefreshCount_(0),
      lastConnectionProgress_(WIMAX_API_DEVICE_CONNECTION_PROGRESS_Registered)
{
}

CommonApiDevice::~CommonApiDevice() = default;

void CommonApiDevice::SetLibraryDirectory(QString const& directory)
{
    QMutexLocker guard(&libraryDirectoryLock);
    libraryDirectory = directory;
}

QString CommonApiDevice::GetLibraryDirectory()
{
    QMutexLocker guard(&libraryDirectoryLock);
    return libraryDirectory.isEmpty() ? System::Environment::GetBasisDirectory() : libraryDirectory;
}

QString CommonApiDevice::GetLibraryPath() const
{
    return System::IO::Path::Combine(GetLibraryDirectory(), GetMainModulePath());
}

QString CommonApiDevice::GetMainModulePath() const
{
    return QString();
}

void CommonApiDevice::SetInitialized(bool initialized)
{
    isInitialized_ = initialized;
}

bool CommonApiDevice::IsInitialized() const
{
    return isInitialized_;
}

void CommonApiDevice::WriteEntryLine(QString const& method, QString const& arguments) const
{
    LOG_INFO(GetShortClassName() << "::" << method << "(" << arguments << ")");
}

CommonApiDevice::InvokeWimaxApiFunHelper::InvokeWimaxApiFunHelper(CommonApiDevice const& device, char const* callText,
                                                                   WIMAX_API_RET const& result)
    : start_(System::Environment::GetTickCount()), device_(device), callText_(callText), result_(result)
{
}

CommonApiDevice::InvokeWimaxApiFunHelper::~InvokeWimaxApiFunHelper()
{
    uint32_t const elapsed = System::Environment::GetTickCount() - start_;
    LOG_INFO(device_.GetShortClassName() << ": " << callText_ << " returned " << WIMAX_API_RET_ToString(result_)
                                         << ", invocation time: " << elapsed << " ms");
}

bool CommonApiDevice::BindCommonApi()
{
    return BindEntryPoints({
        {"WiMaxAPIOpen", reinterpret_cast<void**>(&api_.WiMaxAPIOpen)},
        {"GetListDevice", reinterpret_cast<void**>(&api_.GetListDevice)},
        {"WiMaxDeviceOpen", reinterpret_cast<void**>(&api_.WiMaxDeviceOpen)},
        {"WiMaxDeviceClose", reinterpret_cast<void**>(&api_.WiMaxDeviceClose)},
        {"WiMaxAPIClose", reinterpret_cast<void**>(&api_.WiMaxAPIClose)},
        {"GetNetworkList", &api_.GetNetworkList},
        {"CmdConnectToNetwork", reinterpret_cast<void**>(&api_.CmdConnectToNetwork)},
        {"CmdDisconnectFromNetwork", reinterpret_cast<void**>(&api_.CmdDisconnectFromNetwork)},
        {"GetDeviceStatus", reinterpret_cast<void**>(&api_.GetDeviceStatus)},
        {"GetDeviceInformation", &api_.GetDeviceInformation},
        {"CmdControlPowerManagement", reinterpret_cast<void**>(&api_.CmdControlPowerManagement)},
        {"GetLinkStatus", reinterpret_cast<void**>(&api_.GetLinkStatus)},
        {"GetStatistics", reinterpret_cast<void**>(&api_.GetStatistics)},
        {"GetConnectedNSP", reinterpret_cast<void**>(&api_.GetConnectedNSP)},
        {"SubscribeDeviceInsertRemove", reinterpret_cast<void**>(&api_.SubscribeDeviceInsertRemove)},
        {"UnsubscribeDeviceInsertRemove", reinterpret_cast<void**>(&api_.UnsubscribeDeviceInsertRemove)},
        {"SubscribeControlPowerManagement", reinterpret_cast<void**>(&api_.SubscribeControlPowerManagement)},
        {"UnsubscribeControlPowerManagement", reinterpret_cast<void**>(&api_.UnsubscribeControlPowerManagement)},
        {"SubscribeConnectToNetwork", reinterpret_cast<void**>(&api_.SubscribeConnectToNetwork)},
        {"UnsubscribeConnectToNetwork", reinterpret_cast<void**>(&api_.UnsubscribeConnectToNetwork)},
        {"SubscribeDeviceStatusChange", reinterpret_cast<void**>(&api_.SubscribeDeviceStatusChange)},
        {"UnsubscribeDeviceStatusChange", reinterpret_cast<void**>(&api_.UnsubscribeDeviceStatusChange)},
    });
}

bool CommonApiDevice::BindEntryPoints(std::initializer_list<std::pair<char const*, void**>> table)
{
    QStringList missing;
    for (auto const& entry : table)
    {
        *entry.second = library_.GetSymbol(entry.first);
        if (*entry.second == nullptr)
            missing << entry.first;
    }
    if (missing.isEmpty())
        return true;
    LOG_ERROR(GetShortClassName() << ": the WiMAX library " << GetLibraryPath()
                                  << " lacks the entry points: " << missing.join(", "));
    return false;
}

void CommonApiDevice::Initialize()
{
    SetInitialized(false);
    QString const path = GetLibraryPath();
    if (!library_.Load(path))
    {
        api_ = WimaxCommonApi();
        LOG_INFO(GetShortClassName() << ": WiMAX is not available: no Common API library at " << path);
        return;
    }
    // A call through an entry point the library lacks would jump to null.
    if (!BindCommonApi())
    {
        LOG_INFO(GetShortClassName() << ": WiMAX is not available");
        library_.Unload();
        return;
    }
    SetInitialized(true);
}

void CommonApiDevice::OpenApi(int32_t privilege, WIMAX_API_RET& result)
{
    deviceId_ = MakeDeviceId(privilege);
    result = InvokeLogged("WiMaxAPIOpen()", [this]() { return api_.WiMaxAPIOpen(&deviceId_); });
}

void CommonApiDevice::Start()
{
    if (!IsInitialized())
        return;
    Device::Start();
    refreshTimerId_ = GetWorkerQueue()->CreateTimer();
    WIMAX_API_RET result;
    OpenApi(0, result);
    if (result != WIMAX_API_RET_PERMISSION_DENIED)
    {
        SubscribeGlobalNotifications(&deviceId_);
        return;
    }
    OpenApi(1, result);
    if (result == WIMAX_API_RET_PERMISSION_DENIED)
        ProcessPermissionDenied();
}

void CommonApiDevice::Deinitialize()
{
    if (!IsInitialized())
        return;
    if (GetDeviceState() != DEVICE_STATE_PermissionDenied)
    {
        TryClose();
        UnsubscribeGlobalNotifications(&deviceId_);
        InvokeLogged("WiMaxAPIClose()", [this]() { return api_.WiMaxAPIClose(&deviceId_); });
    }
    Device::Deinitialize();
}

void CommonApiDevice::Refresh(bool intensive)
{
    if (!IsInitialized())
        return;
    QSharedPointer<System::SingleThreadSynchronizeInvoke> const queue = GetWorkerQueue();
    if (queue.isNull())
        return;
    CommonApiDevice* self = this;
    queue->InvokeNowOrSync(System::Delegate<void()>(self, &CommonApiDevice::Invoker_Refresh));
    if (intensive && !DeviceStateHelper::IsDeviceInitialized(GetDeviceState()))
        Post(&CommonApiDevice::Invoker_StartIntensiveRefresh);
}

void CommonApiDevice::Invoker_StartIntensiveRefresh()
{
    intensiveRefreshCount_ = INTENSIVE_REFRESH_COUNT;
    CommonApiDevice* self = this;
    GetWorkerQueue()->StartTimer(refreshTimerId_,
                                 System::Delegate<void()>(self, &CommonApiDevice::Invoker_RefreshDeviceTimerRoutine),
                                 WimaxTimeBase::Default.intensiveRefreshMilliseconds, false);
}

void CommonApiDevice::Invoker_RefreshDeviceTimerRoutine()
{
    if (intensiveRefreshCount_ > 0 && !DeviceStateHelper::IsDeviceInitialized(GetDeviceState()))
    {
        --intensiveRefreshCount_;
        Invoker_Refresh();
    }
    else
    {
        GetWorkerQueue()->StopTimer(refreshTimerId_);
    }
}

bool CommonApiDevice::ListCards(QVector<WIMAX_API_HW_DEVICE_ID>& cards)
{
    uint32_t count = INITIAL_LISTED_DEVICES;
    cards = QVector<WIMAX_API_HW_DEVICE_ID>(static_cast<int>(count), WIMAX_API_HW_DEVICE_ID());
    auto const list = [this, &cards, &count]() { return api_.GetListDevice(&deviceId_, cards.data(), &count); };
    WIMAX_API_RET result = InvokeLogged("GetListDevice()", list);
    if (result == WIMAX_API_RET_BUFFER_SIZE_TOO_SMALL)
    {
        if (count > MAX_LISTED_DEVICES)
        {
            LOG_ERROR(GetShortClassName() << ": GetListDevice() asked for room for " << count
                                          << " devices; at most " << MAX_LISTED_DEVICES << " are read");
            count = MAX_LISTED_DEVICES;
        }
        cards = QVector<WIMAX_API_HW_DEVICE_ID>(static_cast<int>(count), WIMAX_API_HW_DEVICE_ID());
        result = InvokeLogged("GetListDevice()", list);
    }
    if (result == WIMAX_API_RET_PERMISSION_DENIED)
    {
        cards.clear();
        return false;
    }
    if (result != WIMAX_API_RET_SUCCESS)
    {
        cards.clear();
        return true;
    }
    LOG_INFO(GetShortClassName() << ": GetListDevice() result: count = " << count);
    // Only the records we gave room for exist.
    cards.resize(static_cast<int>(qMin<uint32_t>(count, static_cast<uint32_t>(cards.size()))));
    return true;
}

void CommonApiDevice::Invoker_Refresh()
{
    if (GetDeviceState() == DEVICE_STATE_PermissionDenied)
        return;
    WriteEntryLine("Invoker_Refresh", QString());
    QVector<WIMAX_API_HW_DEVICE_ID> cards;
    if (!ListCards(cards))
    {
        ProcessPermissionDenied();
        return;
    }
    bool found = false;
    DEVICE_STATE state;
    {
        CriticalSectionLock guard(GetDeviceLock());
        for (WIMAX_API_HW_DEVICE_ID const& card : cards)
            found = found || card.deviceIndex == GetAttachedDeviceIndex();
        state = GetDeviceState();
    }
    if (found)
    {
        if (state != DEVICE_STATE_Absent)
            return;
        if (Invoker_RetrieveDeviceState() != DEVICE_STATE_Absent)
        {
            InitializeAttachedDevice();
            Invoker_RefreshDeviceState();
        }
        return;
    }
    TryClose();
    if (!cards.isEmpty())
        AttachFirstUsableCard(cards);
}

void CommonApiDevice::AttachFirstUsableCard(QVector<WIMAX_API_HW_DEVICE_ID> const& cards)
{
    WIMAX_API_DEVICE_ID id = deviceId_;
    for (WIMAX_API_HW_DEVICE_ID const& card : cards)
    {
        id.deviceIndex = card.deviceIndex;
        WIMAX_API_RET result = InvokeLogged("WiMaxDeviceOpen()", [this, &id]() { return api_.WiMaxDeviceOpen(&id); });
        if (result == WIMAX_API_RET_PERMISSION_DENIED)
        {
            ProcessPermissionDenied();
            return;
        }
        if (result != WIMAX_API_RET_SUCCESS)
            continue;
        id.devicePresenceStatus = 1;
        WIMAX_API_DEVICE_STATUS status;
        result = QueryDeviceStatus(id, status);
        if (result == WIMAX_API_RET_PERMISSION_DENIED)
        {
            ProcessPermissionDenied();
            return;
        }
        if (result == WIMAX_API_RET_SUCCESS && SubscribeDeviceNotifications(&id))
        {
            Attach(id, status);
            return;
        }
        InvokeLogged("WiMaxDeviceClose()", [this, &id]() { return api_.WiMaxDeviceClose(&id); });
    }
}

void CommonApiDevice::Attach(WIMAX_API_DEVICE_ID& id, WIMAX_API_DEVICE_STATUS status)
{
    if (id.deviceIndex == 0 || !AcceptStatus(status))
        return;
    DEVICE_STATE const newState = TranslateCommonApiWimaxStatus(status);
    DEVICE_STATE oldState = DEVICE_STATE_Absent;
    unsigned char attachedMeanwhile;
    {
        CriticalSectionLock guard(GetDeviceLock());
        attachedMeanwhile = GetAttachedDeviceIndex();
        if (attachedMeanwhile == 0)
        {
            SetWimaxDeviceIndex(id.deviceIndex);
            oldState = GetDeviceState();
            SetDeviceState(newState);
        }
    }
    if (attachedMeanwhile != 0)
    {
        if (attachedMeanwhile != id.deviceIndex)
        {
            UnsubscribeDeviceNotifications(&id);
            InvokeLogged("WiMaxDeviceClose()", [this, &id]() { return api_.WiMaxDeviceClose(&id); });
        }
        return;
    }
    if (oldState == DEVICE_STATE_Absent && newState != DEVICE_STATE_Absent)
        InitializeAttachedDevice();
    Invoker_RefreshDeviceState();
}

bool CommonApiDevice::IsKnownStatus(WIMAX_API_DEVICE_STATUS status)
{
    return status >= WIMAX_API_DEVICE_STATUS_UnInitialized && status <= WIMAX_API_DEVICE_STATUS_Data_Connected;
}

WIMAX_API_RET CommonApiDevice::QueryDeviceStatus(WIMAX_API_DEVICE_ID& id, WIMAX_API_DEVICE_STATUS& status)
{
    status = WIMAX_API_DEVICE_STATUS_UnInitialized;
    WIMAX_API_CONNECTION_PROGRESS_INFO progress = WIMAX_API_DEVICE_CONNECTION_PROGRESS_Registered;
    WIMAX_API_RET const result = InvokeLogged("GetDeviceStatus()", [this, &id, &status, &progress]() {
        return api_.GetDeviceStatus(&id, &status, &progress);
    });
    if (result != WIMAX_API_RET_SUCCESS)
        return result;
    if (!IsKnownStatus(status))
    {
        LOG_ERROR(GetShortClassName() << ": GetDeviceStatus() gave the unknown status " << static_cast<int>(status));
        return WIMAX_API_RET_FAILED;
    }
    LOG_INFO(GetShortClassName() << ": GetDeviceStatus() result is " << WIMAX_API_DEVICE_STATUS_ToString(status));
    return result;
}

WIMAX_API_DEVICE_ID CommonApiDevice::TakeCardDeviceId() const
{
    CriticalSectionLock guard(GetDeviceLock());
    WIMAX_API_DEVICE_ID id = deviceId_;
    id.deviceIndex = GetAttachedDeviceIndex();
    id.devicePresenceStatus = 1;
    return id;
}

bool CommonApiDevice::AcceptStatus(WIMAX_API_DEVICE_STATUS status) const
{
    CriticalSectionLock guard(GetDeviceLock());
    return !(status == WIMAX_API_DEVICE_STATUS_Scanning && isConnecting_);
}

bool CommonApiDevice::TryClose()
{
    if (!IsInitialized())
        return false;
    WIMAX_API_DEVICE_ID id;
    {
        CriticalSectionLock guard(GetDeviceLock());
        if (GetAttachedDeviceIndex() == 0)
            return false;
        id = TakeCardDeviceId();
    }
    UnsubscribeDeviceNotifications(&id);
    InvokeLogged("WiMaxDeviceClose()", [this, &id]() { return api_.WiMaxDeviceClose(&id); });
    DEVICE_STATE newState = DEVICE_STATE_PermissionDenied;
    {
        CriticalSectionLock guard(GetDeviceLock());
        if (GetDeviceState() != DEVICE_STATE_PermissionDenied)
        {
            SetDeviceInfo(DeviceInfo());
            newState = DEVICE_STATE_Absent;
        }
        SetWimaxDeviceIndex(0);
        SetDeviceState(newState);
        isConnecting_ = false;
    }
    OnDeviceStateChanged(newState);
    GetOwner()->RemoveAllExclusivity(this);
    return true;
}

void CommonApiDevice::Invoker_ProcessDeviceInsertRemove(int8_t cardPresence)
{
    WriteEntryLine("Invoker_ProcessDeviceInsertRemove", "cardPresence = " + QString::number(cardPresence));
    if (cardPresence != 0)
        Invoker_StartIntensiveRefresh();
    else
        TryClose();
}

bool CommonApiDevice::ControlPower(WIMAX_API_RF_STATE state, char const* callText)
{
    if (!IsInitialized())
        return false;
    WIMAX_API_DEVICE_ID id = TakeCardDeviceId();
    WIMAX_API_RET const result =
        InvokeLogged(callText, [this, &id, state]() { return api_.CmdControlPowerManagement(&id, state); });
    if (result == WIMAX_API_RET_PERMISSION_DENIED)
    {
        ProcessPermissionDenied();
        return true;
    }
    return result == WIMAX_API_RET_SUCCESS;
}

bool CommonApiDevice::TurnOn()
{
    return ControlPower(WIMAX_API_RF_ON, "CmdControlPowerManagement(powerState = WIMAX_API_RF_ON)");
}

bool CommonApiDevice::TurnOff()
{
    return ControlPower(WIMAX_API_RF_OFF, "CmdControlPowerManagement(powerState = WIMAX_API_RF_OFF)");
}

DEVICE_STATE CommonApiDevice::TranslateCommonApiWimaxStatus(WIMAX_API_DEVICE_STATUS status)
{
    switch (status)
    {
    case WIMAX_API_DEVICE_STATUS_UnInitialized:
        return DEVICE_STATE_Absent;
    case WIMAX_API_DEVICE_STATUS_RF_OFF_HW_SW:
    case WIMAX_API_DEVICE_STATUS_RF_OFF_HW:
        return DEVICE_STATE_HardwareOff;
    case WIMAX_API_DEVICE_STATUS_RF_OFF_SW:
        return DEVICE_STATE_SoftwareOff;
    case WIMAX_API_DEVICE_STATUS_Ready:
        return DEVICE_STATE_Ready;
    case WIMAX_API_DEVICE_STATUS_Scanning:
        return DEVICE_STATE_Scanning;
    case WIMAX_API_DEVICE_STATUS_Connecting:
        return DEVICE_STATE_Connecting;
    case WIMAX_API_DEVICE_STATUS_Data_Connected:
        return IsGoodIpAddress(RetrieveIpAddress()) ? DEVICE_STATE_Connected : DEVICE_STATE_ObtainingIp;
    }
    UNEXPECTED_SWITCH_VALUE(status);
}

bool CommonApiDevice::IsReadyToConnectSupported() const
{
    return true;
}

bool CommonApiDevice::IsManualScanSupported() const
{
    return true;
}

void CommonApiDevice::CompareVersions(System::Version const& installed, System::Version const& expected,
                                      QString const& name)
{
    System::Version const& actual = installed;
    ALARM_IF_UNEQUAL(actual, expected);
    if (installed == expected)
        return;
    if (installed > expected)
        LOG_WARN(GetShortClassName() << ": " << name << " versions are different. Installed: " << installed
                                     << ", expected: " << expected);
    else
        LOG_ERROR(GetShortClassName() << ": " << name << " versions are different. Installed: " << installed
                                      << ", expected: " << expected);
}

void CommonApiDevice::CompareVersions(QString const& installed, QString const& expected, QString const& name)
{
    QString const& actual = installed;
    ALARM_IF_UNEQUAL(actual, expected);
    if (installed != expected)
        LOG_ERROR(GetShortClassName() << ": " << name << " versions are different. Installed: " << installed
                                      << ", expected: " << expected);
}

} // namespace Private
} // namespace Network
} // namespace Zorv

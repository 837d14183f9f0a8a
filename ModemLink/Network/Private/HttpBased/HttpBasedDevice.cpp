/*
 * Sets up, starts and closes the single HTTP modem device, and keeps the replaceable controller
 * factories and CD-ROM actions. A static initializer hands DeviceManager a factory that leads to
 * CreateInstance. The first Start builds controllers for the models enabled by then and creates
 * the timers, and each Start queues aggressive detection. Closing drops the attached controller
 * and returns to detection, while Deinitialize ends with detection off. The static lock guards the
 * instance, the factories and the CD-ROM actions; the device lock guards the attached state.
 */
#include "ModemLink/Network/Private/HttpBased/HttpBasedDevice.h"

#include "Basis/System/Assert.h"
#include "Basis/System/Environment.h"
#include "Basis/System/Logger.h"
#include "Basis/System/SingleThreadSynchronizeInvoke.h"
#include "ModemLink/Network/DeviceManager.h"
#include "ModemLink/Network/Private/HttpBased/Facilities/HuaweiHilinkCommandController.h"
#include "ModemLink/Network/Private/HttpBased/Facilities/ZorvHttpCommandController.h"

#include <QMap>

namespace Zorv {
namespace Network {
namespace Private {

using System::CriticalSectionLock;

HttpBasedDevice* HttpBasedDevice::instance_ = nullptr;
System::CriticalSection HttpBasedDevice::staticLock_;
// Atomic, because Milliseconds reads it without taking the static lock.
std::atomic<int> HttpBasedDevice::secondMilliseconds_(1000);

System::HttpTimeouts HttpBasedDevice::ShortPollingTimeouts(1000, 1000, 1000, 1000);
System::HttpTimeouts HttpBasedDevice::LongPollingTimeouts(3000, 3000, 3000, 3000);
System::HttpTimeouts HttpBasedDevice::FirmwareUpdatePollingTimeouts(10000, 10000, 10000, 10000);
// A manual selection may take the modem minutes of searching.
System::HttpTimeouts HttpBasedDevice::NetworkSelectionPollingTimeouts(10000, 10000, 10000, 180000);

QString const HttpBasedDevice::GCT_DEVICE_PREFIX = QStringLiteral("USB\\VID_1076&");
QString const HttpBasedDevice::VID216F_PID0044_DEVICE_PREFIX = QStringLiteral("USB\\VID_216F&PID_0044");

namespace {

// The web interface's host name is resolved again this often (device ms).
int const ResolverIntervalMilliseconds = 5000;
// The loopback request that wakes the HTTP stack of some system versions.
int const BogusIntervalMilliseconds = 1000;

// Gives every controller class a creating function of the same signature, so that its address fits
// the factory table.
template <class Controller>
HttpBasedDevice::CommandControllerPointer MakeController(
    HttpBasedDevice::CommandController::PollingLogDelegate const& pollingLog)
{
    return HttpBasedDevice::CommandControllerPointer(new Controller(pollingLog));
}

QMap<int, HttpBasedDevice::ControllerFactory>& ControllerFactories()
{
    // Built on first use rather than at load, so static initialization order does not matter.
    // Callers hold staticLock_ while they use the returned reference.
    static QMap<int, HttpBasedDevice::ControllerFactory> factories{
        {HttpBasedDevice::CONTROLLER_FAMILY_MakerApi, &MakeController<Facilities::ZorvHttpCommandController>},
        {HttpBasedDevice::CONTROLLER_FAMILY_Hilink, &MakeController<Facilities::HuaweiHilinkCommandController>}};
    return factories;
}

QSharedPointer<CdromActions>& CdromActionsSlot()
{
    static QSharedPointer<CdromActions> actions;
    return actions;
}

// Installed as the library loads; whether the kind is registered is the service's choice.
[[maybe_unused]] bool const httpBasedFactoryInstalled = [] {
    // Only the function is registered here; the device is constructed when it is called.
    DeviceManager::SetDeviceFactory(DEVICE_KIND_HttpBased, [](DeviceManager* manager) -> Device* {
        return HttpBasedDevice::CreateInstance(manager);
    });
    return true;
}();

} // namespace

// Affects controllers built afterwards: Start asks for factories once, so a replacement made after
// the first start does not reach the existing controllers.
void HttpBasedDevice::SetControllerFactory(CONTROLLER_FAMILY family, ControllerFactory const& factory)
{
    CriticalSectionLock guard(staticLock_);
    if (factory)
        ControllerFactories().insert(family, factory);
    else if (family == CONTROLLER_FAMILY_MakerApi)
        ControllerFactories().insert(family, &MakeController<Facilities::ZorvHttpCommandController>);
    else
        ControllerFactories().insert(family, &MakeController<Facilities::HuaweiHilinkCommandController>);
}

HttpBasedDevice::ControllerFactory HttpBasedDevice::GetControllerFactory(CONTROLLER_FAMILY family)
{
    CriticalSectionLock guard(staticLock_);
    // The factory is returned by value, so the caller runs it after the lock is released.
    return ControllerFactories().value(family);
}

void HttpBasedDevice::SetSecondMilliseconds(int milliseconds)
{
    secondMilliseconds_ = milliseconds;
}

int HttpBasedDevice::Milliseconds(int deviceMilliseconds)
{
    // The product is taken in 64 bits and divided last, so short seconds keep their precision.
    // With a second of 10 ms, 1000 becomes 10; 50 would become 0 and is raised to 1, so a timer
    // does not get a zero period.
    return qMax(1, static_cast<int>(static_cast<qint64>(deviceMilliseconds) * secondMilliseconds_ / 1000));
}

void HttpBasedDevice::SetCdromActions(QSharedPointer<CdromActions> const& actions)
{
    CriticalSectionLock guard(staticLock_);
    CdromActionsSlot() = actions;
}

QSharedPointer<CdromActions> HttpBasedDevice::GetCdromActions()
{
    CriticalSectionLock guard(staticLock_);
    // The system's actions are created on demand, also after a null was set. The shared pointer
    // keeps the caller's object alive if another one replaces it meanwhile.
    if (CdromActionsSlot().isNull())
        CdromActionsSlot().reset(new CdromActions);
    return CdromActionsSlot();
}

HttpBasedDevice* HttpBasedDevice::CreateInstance(DeviceManager* owner)
{
    CriticalSectionLock guard(staticLock_);
    // While an instance exists, the owner passed in is ignored and the existing device is
    // returned.
    if (instance_ == nullptr)
        instance_ = new HttpBasedDevice(owner);
    return instance_;
}

HttpBasedDevice* HttpBasedDevice::GetInstance()
{
    CriticalSectionLock guard(staticLock_);
    return instance_;
}

HttpBasedDevice::HttpBasedDevice(DeviceManager* owner)
    : Device(owner),
      pollingLogger_("Polling"),
      detectionTimerId_(0),
      cdromTimerId_(0),
      detectionState_(DETECTION_STATE_None),
      aggressiveTicksLeft_(0),
      cdromChecksLeft_(0),
      scanningFailedRaised_(false),
      scanningSucceededRaised_(false),
      connectionFailedRaised_(false),
      previousReceivedBytes_(0),
      previousSentBytes_(0),
      updateState_(UPDATE_STATE_NotStarted),
      firmwareUpdateDetectedRaised_(false),
      downloadProgress_(0),
      installProgress_(0),
      hasTimers_(false)
{
}

HttpBasedDevice::~HttpBasedDevice()
{
    CriticalSectionLock guard(staticLock_);
    // Clearing the pointer makes GetInstance return null after destruction and lets CreateInstance
    // build a new device.
    if (instance_ == this)
        instance_ = nullptr;
}

void HttpBasedDevice::Initialize()
{
    Device::Initialize();
    System::Version const version = System::Environment::GetOperatingSystemVersion();
    // Both bounds are exclusive: 10.4.11 and 10.5.8 get the invoker, 10.4.0 and 10.6.0 do not.
    // Start and Deinitialize take a null invoker to mean that no wake-up requests are needed.
    if (version.CompareTo(System::Version(10, 4, 0, 0)) > 0 && version.CompareTo(System::Version(10, 6, 0, 0)) < 0)
        bogusInvoker_.reset(new System::SingleThreadSynchronizeInvoke(GetShortClassName() + "::HttpBogusInvoker"));
}

void HttpBasedDevice::Start()
{
    // The base start must come first, since the timers below are created on the worker queue,
    // which a device lacks before it is started.
    Device::Start();
    HttpBasedDevice* self = this;
    if (!hasTimers_)
    {
        QSet<DEVICE_MODEL> models;
        {
            // The set is copied so that the factories and controller constructors run without the
            // device lock.
            CriticalSectionLock guard(GetDeviceLock());
            models = enabledDeviceModels_;
        }
        // The delegate holds a plain pointer to the device, so a controller must not log after the
        // device is gone.
        CommandController::PollingLogDelegate const log(
            [self](QString title, QString content) { self->LogPolling(title, content); });
        auto const append = [&](CONTROLLER_FAMILY family) { commandControllers_ << GetControllerFactory(family)(log); };
        // Both models share one controller, so enabling the two still appends it once. The order
        // of the appends is the order of the list.
        if (models.contains(DEVICE_MODEL_ZjtQdl) || models.contains(DEVICE_MODEL_Gct))
            append(CONTROLLER_FAMILY_MakerApi);
        if (models.contains(DEVICE_MODEL_Huawei))
            append(CONTROLLER_FAMILY_Hilink);
        detectionTimerId_ = GetWorkerQueue()->CreateTimer();
        cdromTimerId_ = GetWorkerQueue()->CreateTimer();
        hasTimers_ = true;
    }
    // The state is changed on the worker queue, where closing changes it too.
    Post(System::Delegate<void()>([self] { self->Invoker_SetDetectionState(DETECTION_STATE_AggressiveDetection); }));
    if (!bogusInvoker_.isNull())
    {
        bogusInvoker_->StartTimer(bogusInvoker_->CreateTimer(),
                                  System::Delegate<void()>(self, &HttpBasedDevice::HttpBogusInvoker_TimerRoutine),
                                  Milliseconds(BogusIntervalMilliseconds), false);
    }
    if (resolverInvoker_.isNull())
    {
        resolverInvoker_.reset(new System::SingleThreadSynchronizeInvoke(GetShortClassName() + "::ResolverInvoker"));
        resolverInvoker_->StartTimer(resolverInvoker_->CreateTimer(),
                                     System::Delegate<void()>(self, &HttpBasedDevice::ResolverInvoker_TimerRoutine),
                                     Milliseconds(ResolverIntervalMilliseconds), true);
    }
    SetStarted(true);
}

void HttpBasedDevice::Deinitialize()
{
    if (!IsInitialized())
        return;
    if (!resolverInvoker_.isNull())
        resolverInvoker_->Dispose(false);
    if (!bogusInvoker_.isNull())
        bogusInvoker_->Dispose(false);
    // A device never started has no queue to close on.
    if (!GetWorkerQueue().isNull())
    {
        // Closing an attached device sets aggressive detection again, so the change to None has to
        // follow it; in the reverse order detection would be left on. With nothing attached,
        // TryClose leaves the state alone and None is still needed.
        TryClose();
        HttpBasedDevice* self = this;
        GetWorkerQueue()->InvokeNowOrSync(
            System::Delegate<void()>([self] { self->Invoker_SetDetectionState(DETECTION_STATE_None); }));
    }
    Device::Deinitialize();
}

void HttpBasedDevice::Post(System::Delegate<void()> const& routine)
{
    // Before the start nothing is attached: the routine only reports that.
    if (GetWorkerQueue().isNull())
    {
        routine();
        return;
    }
    GetWorkerQueue()->InvokeEntry(
        new System::SynchronizeInvoke::ThreadMethodEntryT0<void>(System::SynchronizeInvoke::Asynchronous, routine));
}

HttpBasedDevice::CommandControllerPointer HttpBasedDevice::GetCommandController() const
{
    // The returned copy keeps the controller alive after the lock is released, even if a close
    // resets the member meanwhile. It is null while nothing is attached.
    CriticalSectionLock guard(GetDeviceLock());
    return commandController_;
}

bool HttpBasedDevice::IsAnotherMainDeviceCurrent() const
{
    Device const* const current = GetOwner()->GetCurrentMainDevice();
    // A placeholder whose IsNull is true counts as no current device.
    return current != nullptr && current != this && !current->IsNull();
}

QString HttpBasedDevice::GetDeviceName() const
{
    return GetDeviceInfo().modelName;
}

bool HttpBasedDevice::TryClose()
{
    if (GetWorkerQueue().isNull())
        return false;
    HttpBasedDevice* self = this;
    // False means that the device was not started or had nothing attached.
    return GetWorkerQueue()->InvokeNowOrSync(System::Delegate<bool()>(self, &HttpBasedDevice::Invoker_TryClose));
}

bool HttpBasedDevice::Invoker_TryClose()
{
    // What was lost is noted under the lock, but the events are raised after it is released, so
    // handlers do not run with the device lock held.
    bool lostUpdate = false;
    FIRMWARE_UPDATE_RESULT lostResult = FIRMWARE_UPDATE_RESULT_DeviceLostOnDownload;
    {
        CriticalSectionLock guard(GetDeviceLock());
        // With no controller attached there is nothing to report, so a second close raises no
        // events.
        if (commandController_.isNull())
            return false;
        commandController_.reset();
        ipAddress_.clear();
        polledProperties_.Clear();
        // With these flags cleared, the next attached device can raise its own scanning and
        // connection events.
        scanningFailedRaised_ = false;
        scanningSucceededRaised_ = false;
        connectionFailedRaised_ = false;
        // Only a running update counts as lost; finished and failed states stay as they are. The
        // result is chosen before the state is reset: Installing gives DeviceLostOnInstall,
        // Downloading gives DeviceLostOnDownload.
        if (updateState_ == UPDATE_STATE_Downloading || updateState_ == UPDATE_STATE_Installing)
        {
            lostUpdate = true;
            lostResult = updateState_ == UPDATE_STATE_Downloading ? FIRMWARE_UPDATE_RESULT_DeviceLostOnDownload
                                                                  : FIRMWARE_UPDATE_RESULT_DeviceLostOnInstall;
            updateState_ = UPDATE_STATE_NotStarted;
        }
        SetDeviceState(DEVICE_STATE_Absent);
    }
    SetFirmwareUpdateAvailable(false);
    if (lostUpdate)
        OnFirmwareUpdateCompleted(lostResult);
    OnDeviceStateChanged(DEVICE_STATE_Absent);
    Invoker_SetDetectionState(DETECTION_STATE_AggressiveDetection);
    DisableRelaxation();
    return true;
}

void HttpBasedDevice::LogPolling(QString const& title, QString const& content)
{
    // Controllers reach this through the delegate made in Start. No check is needed here, as the
    // logger drops records while it is disabled.
    pollingLogger_.LogRecord(title, content);
}

void HttpBasedDevice::SetPollingLogEnabled(bool enabled)
{
    CriticalSectionLock guard(GetDeviceLock());
    pollingLogger_.SetEnabled(enabled);
}

QString HttpBasedDevice::GetPropertyName(Facilities::PROPERTY_KIND kind)
{
    return CommandController::GetPropertyName(kind);
}

} // namespace Private
} // namespace Network
} // namespace Zorv

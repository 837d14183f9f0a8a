#include "ModemLink/Network/Private/Facilities/AtCommandController.h"

#include "Basis/Network/NetworkStatistics.h"
#include "Basis/System/Assert.h"
#include "Basis/System/Logger.h"
#include "Basis/System/SingleThreadSynchronizeInvoke.h"
#include "Basis/System/Type.h"
#include "ModemLink/Network/Private/Facilities/AtTimeBase.h"

namespace Zorv {
namespace Network {
namespace Private {
namespace Facilities {

QString AtCommandController::ShortName()
{
    return System::Type::GetShortName<AtCommandController>();
}

AtCommandController::AtCommandController(System::Delegate<void(QString)> const& logComString)
    : invoker_(new System::SingleThreadSynchronizeInvoke(ShortName() + "::Invoker")),
      pollingTimerId_(invoker_->CreateTimer()),
      logComString_(logComString),
      operationState_(AT_DEVICE_OPERATION_STATE_Closed),
      opening_(0),
      preferredModesAllowed_(false),
      onlyModesAllowed_(false),
      isPortOperationPermitted_(false),
      disposed_(false)
{
    ResetCachedValues();
}

AtCommandController::~AtCommandController()
{
    // An owner that forgot Dispose must not leave the worker running on a dead object.
    Dispose();
}

void AtCommandController::ResetCachedValues()
{
    System::CriticalSectionLock guard(stateLock_);
    modelName_.clear();
    model_ = AT_DEVICE_MODEL_Unknown;
    imsi_.clear();
    imei_.clear();
    firmwareVersion_.clear();
    iccid_.clear();
    networkName_.clear();
    bsid_.clear();
    lac_.clear();
    pendingPreferenceChanges_ = 0;
    ++opening_;
    connectionMode_ = DEVICE_CONNECTION_MODE_Unknown;
    connectionModePreference_ = DEVICE_CONNECTION_MODE_PREFERENCE_Unknown;
    registrationStatus_ = DEVICE_REGISTRATION_STATUS_Unknown;
    networkId_ = 0;
    pinEnabled_ = PASSWORD_PROTECTION_MODE_Unknown;
    cardUnlockTries_ = NetworkStatistics::TRIES_REMAINED_UNDEFINED;
    pinTries_ = NetworkStatistics::TRIES_REMAINED_UNDEFINED;
    pukTries_ = NetworkStatistics::TRIES_REMAINED_UNDEFINED;
    rssi_ = 127;
    sinr_ = 127;
    rsrp_ = 127;
    rsrq_ = 127.0;
    isConnected_ = false;
    statusReportPduExpected_ = false;
    cbsPduExpected_ = false;
    retryTriesRetrieval_ = false;
    isHuaweiNdisModeSupported_ = false;
    isAutoNetworkSelection_ = true;
    deviceSmsCache_.clear();
    isDeviceSmsCacheInitialized_ = false;
    deviceSmsKeptAside_ = 0;
    smsCheckRequested_ = false;
}

bool AtCommandController::OpenDevice(QString const& portName, AT_DEVICE_MODEL model)
{
    {
        System::CriticalSectionLock guard(stateLock_);
        if (operationState_ != AT_DEVICE_OPERATION_STATE_Closed || disposed_)
        {
            LOG_ERROR(ShortName() << ": Opening an already opened device");
            return false;
        }
        isPortOperationPermitted_ = true;
    }
    invoker_->InvokeNowOrSync(
        System::Delegate<void(QString, AT_DEVICE_MODEL)>(this, &AtCommandController::Invoker_InitializeComPort), portName,
        model);
    System::CriticalSectionLock guard(stateLock_);
    if (operationState_ != AT_DEVICE_OPERATION_STATE_Closed)
        return true;
    LOG_ERROR(ShortName() << ": COM port initialization failed");
    isPortOperationPermitted_ = false;
    return false;
}

void AtCommandController::Invoker_InitializeComPort(QString portName, AT_DEVICE_MODEL model)
{
    // The old transport goes first: it holds the port's lock.
    invoker_atHelper_.reset();
    invoker_atHelper_.reset(new AtHelper(
        portName, System::Delegate<bool()>(this, &AtCommandController::IsPortOperationPermitted), logComString_));
    if (!invoker_atHelper_->IsPortOpen())
    {
        invoker_atHelper_.reset();
        LOG_ERROR(ShortName() << ": AtHelper did not open COM port: " << portName);
        return;
    }
    invoker_atHelper_->UnsolicitedStringRead.Add(
        System::Delegate<void(QString)>(this, &AtCommandController::AtHelper_UnsolicitedStringRead));
    invoker_atHelper_->ReadFailed.Add(System::Delegate<void()>(this, &AtCommandController::AtHelper_ReadFailed));
    invoker_atHelper_->WriteFailed.Add(System::Delegate<void()>(this, &AtCommandController::AtHelper_WriteFailed));
    invoker_atHelper_->DoSimpleCmd("ATZ", 3, AtHelper::AT_LOG_LEVEL_All);
    invoker_atHelper_->DoSimpleCmd("AT+CMEE=1", 3, AtHelper::AT_LOG_LEVEL_All);
    invoker_->StartTimer(pollingTimerId_,
                         System::Delegate<void()>(this, &AtCommandController::Invoker_PollingTimerRoutine),
                         AtTimeBase::Default.GetSecondMilliseconds(), true);
    {
        System::CriticalSectionLock guard(stateLock_);
        model_ = model;
    }
    Invoker_InitializeDevice();
}

void AtCommandController::CloseDevice(bool synchronous)
{
    QString chatId;
    {
        System::CriticalSectionLock guard(stateLock_);
        isPortOperationPermitted_ = false;
        operationState_ = AT_DEVICE_OPERATION_STATE_Closed;
        ResetCachedValues();
        chatId = restrictedUssdChatId_;
    }
    // From another thread this only posts the stop, behind the work already queued.
    invoker_->StopTimer(pollingTimerId_);
    if (!chatId.isEmpty() && !UssdCanceled.IsEmpty())
        UssdCanceled(chatId);
    System::Delegate<void()> const release(this, &AtCommandController::Invoker_DeinitializeComPort);
    if (synchronous)
        invoker_->InvokeNowOrSync(release);
    else
        Post(release);
}

void AtCommandController::Invoker_DeinitializeComPort()
{
    invoker_atHelper_.reset();
}

void AtCommandController::Dispose()
{
    {
        System::CriticalSectionLock guard(stateLock_);
        if (disposed_)
            return;
    }
    CloseDevice(true);
    {
        System::CriticalSectionLock guard(stateLock_);
        disposed_ = true;
    }
    invoker_->Dispose(false);
}

void AtCommandController::SetPortOperationPermitted(bool permitted)
{
    System::CriticalSectionLock guard(stateLock_);
    isPortOperationPermitted_ = permitted;
}

bool AtCommandController::IsPortOperationPermitted()
{
    System::CriticalSectionLock guard(stateLock_);
    return isPortOperationPermitted_;
}

void AtCommandController::Post(System::Delegate<void()> const& work)
{
    invoker_->InvokeEntry(new System::SynchronizeInvoke::ThreadMethodEntryT0<void>(
        System::SynchronizeInvoke::Asynchronous, work));
}

bool AtCommandController::HasTransport() const
{
    return !ALARM_IF(!invoker_atHelper_);
}

void AtCommandController::AtHelper_UnsolicitedStringRead(QString line)
{
    // Dispatched after the operation whose exchange read it.
    Post([this, line]() { Invoker_ProcessComString(line); });
}

void AtCommandController::AtHelper_ReadFailed()
{
    if (PortReadFailed.IsEmpty())
        LOG_WARN(ShortName() << ": PortReadFailed event is empty");
    else
        PortReadFailed();
}

void AtCommandController::AtHelper_WriteFailed()
{
    if (PortWriteFailed.IsEmpty())
        LOG_WARN(ShortName() << ": PortWriteFailed event is empty");
    else
        PortWriteFailed();
}

void AtCommandController::Note(AtControllerReplies::Note const& note)
{
    switch (note.level)
    {
    case AtControllerReplies::Note::None:
        break;
    case AtControllerReplies::Note::Info:
        LOG_INFO(ShortName() << ": " << note.text);
        break;
    case AtControllerReplies::Note::Warning:
        LOG_WARN(ShortName() << ": " << note.text);
        break;
    case AtControllerReplies::Note::Error:
        LOG_ERROR(ShortName() << ": " << note.text);
        break;
    }
}

void AtCommandController::RaiseStateChanged()
{
    if (!AtOperationStateChanged.IsEmpty())
        AtOperationStateChanged();
}

// Connector: the modem's own data session is switched for one family only.

bool AtCommandController::IsInitialized()
{
    return GetOperationState() != AT_DEVICE_OPERATION_STATE_Closed;
}

bool AtCommandController::IsConnected()
{
    System::CriticalSectionLock guard(stateLock_);
    return isConnected_;
}

void AtCommandController::RestrictUssdToChatId(QString const& chatId)
{
    System::CriticalSectionLock guard(stateLock_);
    restrictedUssdChatId_ = chatId;
}

void AtCommandController::UnrestrictUssd()
{
    System::CriticalSectionLock guard(stateLock_);
    restrictedUssdChatId_.clear();
}

} // namespace Facilities
} // namespace Private
} // namespace Network
} // namespace Zorv

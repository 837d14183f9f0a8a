#include "ModemLink/Network/Private/VadApi/VadApiDevice.h"

#include "Basis/System/Logger.h"
#include "ModemLink/Network/Private/Facilities/FramingCharacters.h"
#include "ModemLink/Network/Private/Facilities/GsmUtils.h"

namespace Zorv {
namespace Network {
namespace Private {

using Messages::USSD_STATUS;
using System::CriticalSectionLock;

namespace {

// After a failed exchange the network wants a pause before the next request.
constexpr double UssdHoldSeconds = 3;
// A network answers within seconds; a kit that never reports must not hold
// the queue, and the service's balance query behind it, for ever.
constexpr double UssdAnswerLimitSeconds = 60;
// ZT_USSDSendResponse: a new request, and the kit's fixed last value.
constexpr unsigned long UssdNewRequest = 0;
constexpr unsigned int UssdRequestFlag = 1;
// The kit's codes 0 to 5 are the +CUSD results; any other is "other".
constexpr unsigned long HighestCusdResult = Messages::USSD_STATUS_NetworkTimeout;

USSD_STATUS ToUssdStatus(unsigned long code)
{
    return code <= HighestCusdResult ? static_cast<USSD_STATUS>(code) : Messages::USSD_STATUS_Other;
}

} // namespace

void VadApiDevice::SendRawUssd(QString const& text, QString const& chatId)
{
    if (Facilities::FramingCharacters::IsFound(text))
    {
        LOG_ERROR(GetShortClassName() << ": the USSD request holds a framing character; not sent");
        OnMessageSendingFailed(chatId, MESSAGE_SENDING_ERROR_NotSent);
        return;
    }
    {
        CriticalSectionLock guard(GetDeviceLock());
        ussdQueue_.append(QueuedUssd{text, chatId, ++lastUssdSerial_});
    }
    Post(&VadApiDevice::Invoker_SendQueuedUssd);
}

void VadApiDevice::CancelRawUssd(QString const&)
{
    Post(&VadApiDevice::Invoker_CancelUssd);
}

void VadApiDevice::Invoker_SendQueuedUssd()
{
    QueuedUssd head;
    {
        CriticalSectionLock guard(GetDeviceLock());
        if (isUssdInProgress_ || ussdQueue_.isEmpty())
            return;
        // The head stays queued until its answer comes.
        head = ussdQueue_.first();
        isUssdInProgress_ = true;
        outstandingUssdSerial_ = head.serial;
    }
    QByteArray const bytes = head.text.toLatin1();
    ZtResult const result = InvokeLogged("ZT_USSDSendResponse", [&] {
        return Kit().ZT_USSDSendResponse(static_cast<unsigned long>(bytes.size()), bytes.constData(), UssdNewRequest,
                                         UssdRequestFlag);
    });
    if (result == UNI_ERROR_SUCCESS)
    {
        VadApiDevice* self = this;
        GetWorkerQueue()->StartTimer(ussdAnswerTimerId_,
                                     System::Delegate<void()>(self, &VadApiDevice::Invoker_UssdAnswerTimerRoutine),
                                     Seconds(UssdAnswerLimitSeconds), false);
        return;
    }
    LogCallError("ZT_USSDSendResponse", result);
    QString chatId;
    {
        CriticalSectionLock guard(GetDeviceLock());
        // A close meanwhile has emptied the queue.
        if (!ussdQueue_.isEmpty() && ussdQueue_.first().serial == head.serial)
            chatId = ussdQueue_.takeFirst().chatId;
        isUssdInProgress_ = false;
    }
    OnMessageSendingFailed(chatId, static_cast<int>(result));
}

void VadApiDevice::Invoker_ProcessUssdEvent(unsigned long code, QString data, unsigned long dcs)
{
    GetWorkerQueue()->StopTimer(ussdAnswerTimerId_);
    USSD_STATUS const status = ToUssdStatus(code);
    bool const isFailed = status >= Messages::USSD_STATUS_TerminatedByNetwork;
    QString chatId;
    {
        CriticalSectionLock guard(GetDeviceLock());
        // The answer belongs to the oldest request, whether or not it has gone out.
        if (!ussdQueue_.isEmpty())
            chatId = ussdQueue_.takeFirst().chatId;
        // A failure holds the queue, also after a notice nobody asked for.
        isUssdInProgress_ = isFailed;
    }
    if (isFailed)
    {
        LOG_INFO(GetShortClassName() << ": USSD failed. Inserting a 3 seconds delay to the USSD queue");
        VadApiDevice* self = this;
        GetWorkerQueue()->StartTimer(ussdTimerId_,
                                     System::Delegate<void()>(self, &VadApiDevice::Invoker_UssdOnErrorTimerRoutine),
                                     Seconds(UssdHoldSeconds), false);
    }
    OnRawUssdReceived(Facilities::GsmUtils::DecodeUssd(data, static_cast<int>(dcs & 0xFF)), status, chatId);
    Invoker_SendQueuedUssd();
}

void VadApiDevice::Invoker_UssdOnErrorTimerRoutine()
{
    LOG_INFO(GetShortClassName() << ": USSD delay finished. Continue processing USSDs");
    GetWorkerQueue()->StopTimer(ussdTimerId_);
    {
        CriticalSectionLock guard(GetDeviceLock());
        isUssdInProgress_ = false;
    }
    Invoker_SendQueuedUssd();
}

void VadApiDevice::Invoker_UssdAnswerTimerRoutine()
{
    GetWorkerQueue()->StopTimer(ussdAnswerTimerId_);
    QString chatId;
    {
        CriticalSectionLock guard(GetDeviceLock());
        // Only the request handed over, not one queued behind a hold or a close.
        if (!isUssdInProgress_ || ussdQueue_.isEmpty() || ussdQueue_.first().serial != outstandingUssdSerial_)
            return;
        chatId = ussdQueue_.takeFirst().chatId;
        isUssdInProgress_ = false;
    }
    LOG_WARN(GetShortClassName() << ": no USSD answer within " << UssdAnswerLimitSeconds
                                 << " s; the request ends as a network time-out");
    OnRawUssdReceived(QString(), Messages::USSD_STATUS_NetworkTimeout, chatId);
    Invoker_SendQueuedUssd();
}

void VadApiDevice::Invoker_CancelUssd()
{
    ZtResult const result = InvokeLogged("ZT_USSDCancel", Kit().ZT_USSDCancel);
    if (result != UNI_ERROR_SUCCESS)
        LogCallError("ZT_USSDCancel", result);
}

void VadApiDevice::ClearUssdQueue()
{
    auto const& queue = GetWorkerQueue();
    if (!queue.isNull())
    {
        queue->StopTimer(ussdTimerId_);
        queue->StopTimer(ussdAnswerTimerId_);
    }
    CriticalSectionLock guard(GetDeviceLock());
    ussdQueue_.clear();
    isUssdInProgress_ = false;
}

} // namespace Private
} // namespace Network
} // namespace Zorv

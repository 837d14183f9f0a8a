#include "ModemLink/Network/Private/EmulatedDevice.h"

#include "Basis/Network/Messages/IncomingSmsMessages.h"
#include "Basis/System/Assert.h"
#include "ModemLink/Network/Private/Facilities/DeviceEmulatorCalls.h"
#include "ModemLink/Network/Private/Facilities/DeviceEmulatorProxy.h"
#include "ModemLink/Network/Private/Facilities/GsmUtils.h"

#include <QRegularExpression>

namespace Zorv {
namespace Network {
namespace Private {

using Facilities::DeviceEmulatorCalls;
using Facilities::DeviceEmulatorProxy;
using Facilities::GsmUtils;
using Messages::OutgoingSmsBase;
using System::CriticalSectionLock;

namespace {

// The error a failed SMS sending reports.
int const SmsSendingError = 50;
// The status code of a delivered SMS's report.
unsigned char const DeliveredStatus = 1;
// The coding scheme of an answer given as plain text.
int const PlainTextEncoding = 15;

void Log(QString const& line)
{
    DeviceEmulatorProxy::Send(DeviceEmulatorCalls::MessagesLog, line);
}

void RawLog(QString const& line)
{
    DeviceEmulatorProxy::Send(DeviceEmulatorCalls::MessagesRawLog, line);
}

QString WithoutBlanks(QString text)
{
    static QRegularExpression const blank(QStringLiteral("\\s"));
    return text.remove(blank);
}

QString SmsLine(QString const& what, QString const& address, unsigned short reference)
{
    return what + ": address = " + address + ", messageReference = " + QString::number(reference);
}

} // namespace

void EmulatedDevice::SendRawSms(QString const& pdu, MessagePointer message)
{
    Post([this, pdu, message] { Invoker_SendRawSmsRoutine(pdu, message); });
}

void EmulatedDevice::SendRawUssd(QString const& content, QString const& chatId)
{
    Post([this, content, chatId] { Invoker_SendRawUssdRoutine(content, chatId); });
}

void EmulatedDevice::CancelRawUssd(QString const& chatId)
{
    Post([this, chatId] { Invoker_CancelRawUssdRoutine(chatId); });
}

void EmulatedDevice::ResetMessaging()
{
    messagesToSend_.clear();
    messagesToDeliver_.clear();
    sendingReferences_.Reset();
    ussdChatId_.clear();
}

template <typename T>
void EmulatedDevice::Enqueue(QList<T>& queue, T const& message, int Configuration::*duration, Timer timer,
                             bool (EmulatedDevice::*complete)())
{
    bool wasEmpty = false;
    int seconds = 0;
    {
        CriticalSectionLock guard(GetDeviceLock());
        wasEmpty = queue.isEmpty();
        seconds = configuration_.*duration;
        queue.append(message);
    }
    if (seconds == 0)
    {
        StopWorkerTimer(timer);
        while ((this->*complete)())
        {
        }
        return;
    }
    if (wasEmpty)
        StartWorkerTimer(timer, EmulatedValues::ToMilliseconds(seconds), [this, complete] { (this->*complete)(); });
}

template <typename T>
bool EmulatedDevice::TakeFirst(QList<T>& queue, Timer timer, T& first)
{
    first = queue.takeFirst();
    bool const more = !queue.isEmpty();
    if (!more)
        StopWorkerTimer(timer);
    return more;
}

void EmulatedDevice::Invoker_SendRawSmsRoutine(QString const& pdu, MessagePointer const& message)
{
    Log("Sending SMS: address = " + message->GetAddress() + ", content = " + message->GetContent());
    RawLog("Sending SMS: PDU = " + pdu);
    Enqueue(messagesToSend_, message, &Configuration::smsSendingDuration, &EmulatedDevice::smsSendingTimer_,
            &EmulatedDevice::Invoker_SmsSendingCompletedRoutine);
}

bool EmulatedDevice::Invoker_SmsSendingCompletedRoutine()
{
    MessagePointer message;
    bool succeeds = false;
    unsigned short reference = 0;
    bool more = false;
    {
        CriticalSectionLock guard(GetDeviceLock());
        // A tick that was on its way when a close emptied the queue.
        if (ALARM_IF(messagesToSend_.isEmpty()))
            return false;
        more = TakeFirst(messagesToSend_, &EmulatedDevice::smsSendingTimer_, message);
        succeeds = configuration_.smsSendingSucceeds;
        reference = sendingReferences_.Next();
    }
    if (!succeeds)
    {
        Log(SmsLine("Failed SMS sending", message->GetAddress(), reference));
        OnMessageSendingFailed(message->GetMessageId(), SmsSendingError);
        return more;
    }
    Log(SmsLine("Succeeded SMS sending", message->GetAddress(), reference));
    OnMessageSendingSucceeded(message->GetMessageId(), reference);
    MESSAGE_KIND const kind = message->GetKind();
    if (kind != MESSAGE_KIND_OutgoingSms && kind != MESSAGE_KIND_OutgoingPartialSms)
    {
        ALARM_TEXT("Unexpected message kind: " + MESSAGE_KIND_ToString(kind));
        return more;
    }
    QSharedPointer<OutgoingSmsBase> const sms = message.staticCast<OutgoingSmsBase>();
    sms->SetStatusReportMessageReference(reference);
    if (sms->IsStatusReportRequired())
        Enqueue(messagesToDeliver_, sms, &Configuration::smsDeliveringDuration, &EmulatedDevice::smsDeliveringTimer_,
                &EmulatedDevice::Invoker_SmsDeliveringCompletedRoutine);
    return more;
}

bool EmulatedDevice::Invoker_SmsDeliveringCompletedRoutine()
{
    QSharedPointer<OutgoingSmsBase> sent;
    bool succeeds = false;
    bool more = false;
    {
        CriticalSectionLock guard(GetDeviceLock());
        if (ALARM_IF(messagesToDeliver_.isEmpty()))
            return false;
        more = TakeFirst(messagesToDeliver_, &EmulatedDevice::smsDeliveringTimer_, sent);
        succeeds = configuration_.smsDeliveringSucceeds;
    }
    if (!succeeds)
        return more;
    unsigned short const reference = sent->GetStatusReportMessageReference();
    QSharedPointer<Messages::IncomingSmsStatusReportMessage> const report(new Messages::IncomingSmsStatusReportMessage);
    report->SetDeviceId(GetDeviceInfo().GetDeviceId());
    report->SetMessageReference(reference);
    report->SetAddress(sent->GetAddress());
    report->SetTimeStamp(System::DateTime::Now());
    report->SetStatusCode(DeliveredStatus);
    Log(SmsLine("Delivered SMS", sent->GetAddress(), reference));
    OnMessageReceived(report);
    return more;
}

void EmulatedDevice::EmulateSmsReceived(QString const& address, QString const& content)
{
    {
        CriticalSectionLock guard(GetDeviceLock());
        if (!configuration_.deviceAvailable)
            return;
    }
    System::DateTime const now = System::DateTime::Now();
    QSharedPointer<Messages::IncomingSimpleSmsMessage> const sms(new Messages::IncomingSimpleSmsMessage);
    sms->SetDeviceId(GetDeviceInfo().GetDeviceId());
    sms->SetMessageReference(GsmUtils::GenerateMessageReference());
    sms->SetAddress(address);
    sms->SetContent(content);
    sms->SetTimeStamp(now);
    sms->SetPartsCount(1);
    sms->SetPartTimeStamp(0, now);
    Log("Received SMS: address = " + address + ", content = " + content);
    OnMessageReceived(sms);
}

void EmulatedDevice::EmulateRawSmsPduReceived(QString const& pdu)
{
    {
        CriticalSectionLock guard(GetDeviceLock());
        if (!configuration_.deviceAvailable)
            return;
    }
    QString const cleaned = WithoutBlanks(pdu);
    RawLog("Received SMS: PDU = " + cleaned);
    // A PDU the codec cannot read raises nothing.
    OnRawSmsReceived(cleaned);
}

void EmulatedDevice::Invoker_SendRawUssdRoutine(QString const& content, QString const& chatId)
{
    Log("Sending USSD: content = " + content);
    bool refused = false;
    int seconds = 0;
    {
        CriticalSectionLock guard(GetDeviceLock());
        refused = !ussdChatId_.isEmpty() && ussdChatId_ != chatId;
        if (!refused)
        {
            ussdChatId_ = chatId;
            seconds = configuration_.ussdSendingDuration;
        }
    }
    if (refused)
    {
        Log("Failed USSD sending");
        OnMessageSendingFailed(chatId, MESSAGE_SENDING_ERROR_NotSent);
        return;
    }
    if (seconds == 0)
        Invoker_UssdSendingCompletedRoutine();
    else
        StartWorkerTimer(&EmulatedDevice::ussdTimer_, EmulatedValues::ToMilliseconds(seconds),
                         [this] { Invoker_UssdSendingCompletedRoutine(); });
}

void EmulatedDevice::EmulateUssdReceived()
{
    CriticalSectionLock guard(GetDeviceLock());
    if (configuration_.deviceAvailable)
        Post([this] { Invoker_UssdSendingCompletedRoutine(); });
}

void EmulatedDevice::Invoker_UssdSendingCompletedRoutine()
{
    StopWorkerTimer(&EmulatedDevice::ussdTimer_);
    Messages::USSD_STATUS status = Messages::USSD_STATUS_Other;
    QString chatId;
    QString content;
    {
        CriticalSectionLock guard(GetDeviceLock());
        status = configuration_.ussdSendingResult;
        chatId = ussdChatId_;
        bool const answered =
            status == Messages::USSD_STATUS_NoActionRequired || status == Messages::USSD_STATUS_ActionRequired;
        if (answered)
        {
            if (!chatId.isEmpty())
                Log("Succeeded USSD sending");
            int const encoding = configuration_.incomingUssdAnswerEncoding;
            content = configuration_.incomingUssdAnswer;
            if (encoding != PlainTextEncoding)
            {
                QString const hex = WithoutBlanks(content);
                RawLog("Received USSD: content = " + hex);
                // A scheme the codec cannot read gives its ERROR line and placeholders.
                content = GsmUtils::DecodeUssd(hex, encoding);
            }
        }
        Log("Received USSD: content = " + content);
        if (status != Messages::USSD_STATUS_ActionRequired)
        {
            ussdChatId_.clear();
            Log("Finished USSD chat");
        }
    }
    OnRawUssdReceived(content, status, chatId);
}

void EmulatedDevice::Invoker_CancelRawUssdRoutine(QString const& chatId)
{
    {
        CriticalSectionLock guard(GetDeviceLock());
        if (ussdChatId_.isEmpty() || ussdChatId_ != chatId)
            return;
        ussdChatId_.clear();
    }
    StopWorkerTimer(&EmulatedDevice::ussdTimer_);
    Log("Canceling USSD");
}

} // namespace Private
} // namespace Network
} // namespace Zorv

#include "ModemLink/Network/Private/VadApi/VadApiDevice.h"

#include "Basis/Network/Messages/IncomingSmsMessages.h"
#include "Basis/Network/Messages/OutgoingSmsMessages.h"
#include "Basis/System/Logger.h"
#include "Basis/System/LoggerText.h"
#include "ModemLink/Network/Private/Facilities/GsmUtils.h"
#include "ModemLink/Network/Private/VadApi/VadApiText.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace Zorv {
namespace Network {
namespace Private {

using Facilities::GsmUtils;
using Messages::IncomingIncompleteSmsMessage;
using Messages::IncomingSimpleSmsMessage;
using Messages::IncomingSmsStatusReportMessage;
using Messages::OutgoingSmsMessage;
using System::CriticalSectionLock;

namespace {

// The index list's room, as many as a modem's store holds; messages beyond it
// wait for the next check.
constexpr unsigned long SmsIndexListCapacity = 255;
// ZT_DeleteSMS deletes the message whatever its tag.
constexpr unsigned long DeleteAnyTag = 0;
// Marks the text of a message whose parts are not all there yet.
char const* const MissingPartsMarker = "???";
// A status code beyond one octet is no TS 23.040 value; it stands for "not delivered".
constexpr unsigned int HighestStatusCode = 0xFF;

QString const StatusReportRequiredKey("isStatusReportRequired");

} // namespace

void VadApiDevice::Invoker_ReadSmsConfig()
{
    LOG_INFO("VadApiDevice::Invoker_ReadSmsConfig()");
    std::memset(&smsConfig_, 0, sizeof smsConfig_);
    ZtResult const result = Kit().ZT_GetSMSConfig(&smsConfig_);
    if (result != UNI_ERROR_SUCCESS)
    {
        LogCallError("ZT_GetSMSConfig", result);
        return;
    }
    CriticalSectionLock guard(GetDeviceLock());
    isSmsConfigRead_ = true;
}

void VadApiDevice::Invoker_CheckNewSms()
{
    LOG_INFO("VadApiDevice::Invoker_CheckNewSms()");
    {
        CriticalSectionLock guard(GetDeviceLock());
        if (!isSmsConfigRead_)
        {
            LOG_ERROR(GetShortClassName() << ": Cannot check new SMSes. Config not read");
            return;
        }
    }
    // The store code is the kit's signed number, widened as the kit takes it.
    unsigned long const storage =
        static_cast<unsigned long>(static_cast<long>(static_cast<int32_t>(smsConfig_.newMessageStore)));
    ZtSmsStorage capacity;
    std::memset(&capacity, 0, sizeof capacity);
    ZtResult const counted = Kit().ZT_GetSmsStorebility(storage, &capacity);
    if (counted != UNI_ERROR_SUCCESS)
    {
        LogCallError("ZT_GetSmsStorebility", counted);
        return;
    }
    if (capacity.used1 == 0)
        return;
    std::vector<unsigned long> indexes(SmsIndexListCapacity, 0);
    unsigned long count = SmsIndexListCapacity;
    ZtResult const listed = InvokeLogged(
        "ZT_GetSMSIndexList", [&] { return Kit().ZT_GetSMSIndexList(storage, &count, indexes.data()); });
    if (listed != UNI_ERROR_SUCCESS || count == 0)
        return;
    if (count > SmsIndexListCapacity)
    {
        LOG_WARN(GetShortClassName() << ": ZT_GetSMSIndexList counted " << count << " messages in room for "
                                     << SmsIndexListCapacity);
        count = SmsIndexListCapacity;
    }
    for (unsigned long i = 0; i < count; ++i)
        Invoker_ReadAndDeleteSms(storage, indexes[i], false);
}

void VadApiDevice::Invoker_ReadAndDeleteSms(unsigned long storageType, unsigned long index, bool isStatusReport)
{
    // A whole record is some 14 kB: not on the worker's stack.
    auto const record = std::make_unique<sms_info>();
    std::memset(record.get(), 0, sizeof(sms_info));
    unsigned long status = 0;
    unsigned long second = 0;
    ZtResult const result = InvokeLogged("ZT_GetSMS_Http", [&] {
        return Kit().ZT_GetSMS_Http(storageType, index, &status, &second, record.get());
    });
    if (result != UNI_ERROR_SUCCESS)
        return;
    OnMessageReceived(GetMessageFromSmsInfo(*record, isStatusReport));
    // An incomplete message stays: the kit's next delivery of it carries more parts.
    if (record->receivedParts >= record->totalParts)
        InvokeLogged("ZT_DeleteSMS", [&] { return Kit().ZT_DeleteSMS(storageType, index, DeleteAnyTag); });
}

VadApiDevice::MessagePointer VadApiDevice::GetMessageFromSmsInfo(sms_info const& record, bool isStatusReport) const
{
    QString const address = VadApiWideText(record.number);
    QString const text = VadApiWideText(record.text);
    System::DateTime const timeStamp(true, record.year, record.month, record.day, record.hour, record.minute,
                                     record.second);
    QString const deviceId = GetDeviceInfo().GetDeviceId();
    if (isStatusReport)
    {
        QSharedPointer<IncomingSmsStatusReportMessage> report(new IncomingSmsStatusReportMessage);
        report->SetMessageReference(static_cast<unsigned short>(record.reference & 0xFFFF));
        report->SetAddress(address);
        report->SetTimeStamp(timeStamp);
        // The kit puts the report's status in the text's first element.
        unsigned int statusCode = static_cast<unsigned int>(record.text[0]);
        if (statusCode > HighestStatusCode)
        {
            LOG_WARN(GetShortClassName() << ": status report with status " << statusCode << " read as "
                                         << HighestStatusCode);
            statusCode = HighestStatusCode;
        }
        report->SetStatusCode(static_cast<unsigned char>(statusCode));
        report->SetDeviceId(deviceId);
        return report;
    }
    if (record.totalParts == 1)
    {
        QSharedPointer<IncomingSimpleSmsMessage> message(new IncomingSimpleSmsMessage);
        message->SetAddress(address);
        message->SetContent(text);
        message->SetTimeStamp(timeStamp);
        message->SetDeviceId(deviceId);
        message->SetPartsCount(1);
        message->SetPartTimeStamp(0, timeStamp);
        return message;
    }
    QSharedPointer<IncomingIncompleteSmsMessage> message(new IncomingIncompleteSmsMessage);
    message->SetAddress(address);
    message->SetContent(record.receivedParts == record.totalParts ? text : text + MissingPartsMarker);
    message->SetTimeStamp(timeStamp);
    message->SetPartsCount(static_cast<unsigned char>(record.totalParts & 0xFF));
    message->SetReadyPartsCount(static_cast<unsigned char>(record.receivedParts & 0xFF));
    message->SetMessageReference(static_cast<unsigned short>(record.index & 0xFFFF));
    message->SetDeviceId(deviceId);
    return message;
}

void VadApiDevice::SendMessage(MessagePointer message)
{
    // USSD, cancels, refusals and other kinds as every device handles them.
    if (message.isNull() || message->GetKind() != MESSAGE_KIND_OutgoingSms ||
        !DeviceStateHelper::IsDeviceInitialized(GetDeviceState()))
    {
        Device::SendMessage(message);
        return;
    }
    LOG_INFO(GetShortClassName() << "::SendMessage(kind = " << MESSAGE_KIND_ToString(message->GetKind())
                                 << ", messageId = " << System::CutForLog(message->GetMessageId()) << ")");
    // The kit takes the whole text: the codec only counts its parts.
    QSharedPointer<OutgoingSmsMessage> copy(new OutgoingSmsMessage);
    copy->SetMessageId(message->GetMessageId());
    copy->SetAddress(message->GetAddress());
    copy->SetContent(message->GetContent());
    copy->SetStatusReportRequired(message->GetProperty<bool>(StatusReportRequiredKey));
    copy->SetMessageReference(GsmUtils::GenerateMessageReference());
    copy->SetTimeStamp(System::DateTime::Now());
    copy->SetDeviceId(GetDeviceInfo().GetDeviceId());
    copy->SetSendingStatus(MESSAGE_SENDING_STATUS_Sending);
    copy->SetPartsCount(static_cast<unsigned char>(GsmUtils::EncodeSms(copy).size() & 0xFF));
    OnMessageSendingStarted(copy->Clone());
    Post(&VadApiDevice::Invoker_SendSms, copy);
}

void VadApiDevice::Invoker_SendSms(QSharedPointer<OutgoingSmsMessage> message)
{
    bool isConfigRead;
    {
        CriticalSectionLock guard(GetDeviceLock());
        isConfigRead = isSmsConfigRead_;
    }
    if (isConfigRead)
    {
        smsConfig_.statusReport = message->IsStatusReportRequired() ? 1 : 0;
        InvokeLogged("ZT_SetSMSConfig", [this] { return Kit().ZT_SetSMSConfig(&smsConfig_); });
    }
    else
    {
        LOG_ERROR(GetShortClassName() << ": Cannot enable/disable delivery report. Config not read");
    }
    // Only digits, '+', '*' and '#' are left: nothing that could end a field of the kit's request.
    QString const recipient = GsmUtils::NormalizePhoneNumber(message->GetAddress());
    QString const content = message->GetContent();
    std::wstring const text = content.toStdWString();
    std::wstring const number = recipient.toStdWString();
    wchar_t const* recipients[] = {number.c_str()};
    unsigned long reference = 0;
    // The kit's first value is the text's length in UTF-16 units, carried in its pointer.
    void* const length = reinterpret_cast<void*>(static_cast<uintptr_t>(content.size()));
    ZtResult const result = InvokeLogged("ZT_SendSMS_Http", [&] {
        return Kit().ZT_SendSMS_Http(length, text.c_str(), recipients, 1, &reference);
    });
    if (result != UNI_ERROR_SUCCESS)
    {
        OnMessageSendingFailed(message->GetMessageId(), MESSAGE_SENDING_ERROR_NotSent);
        return;
    }
    // The store matches status reports by this reference.
    OnMessageSendingSucceeded(message->GetMessageId(), static_cast<int>(static_cast<uint32_t>(reference)));
}

} // namespace Private
} // namespace Network
} // namespace Zorv

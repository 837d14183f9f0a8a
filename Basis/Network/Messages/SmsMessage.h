#pragma once

#include "Basis/Network/Message.h"

namespace Zorv {
namespace Network {
namespace Messages {

// Base of the SMS kinds: each carries the SMS message reference.
class SmsMessage : public Message
{
public:
    unsigned short GetMessageReference() const
    {
        return GetProperty<unsigned short>(QStringLiteral("messageReference"));
    }
    void SetMessageReference(unsigned short value) { SetProperty(QStringLiteral("messageReference"), value); }

protected:
    explicit SmsMessage(MESSAGE_KIND kind) : Message(kind) {}
};

// Base of the outgoing SMS and its parts: the delivery report they may ask for.
class OutgoingSmsBase : public SmsMessage
{
public:
    bool IsStatusReportRequired() const { return GetProperty<bool>(QStringLiteral("isStatusReportRequired")); }
    void SetStatusReportRequired(bool value) { SetProperty(QStringLiteral("isStatusReportRequired"), value); }
    // The reference the network gave when sending succeeded; its status report carries it.
    unsigned short GetStatusReportMessageReference() const
    {
        return GetProperty<unsigned short>(QStringLiteral("statusReportMessageReference"));
    }
    void SetStatusReportMessageReference(unsigned short value)
    {
        SetProperty(QStringLiteral("statusReportMessageReference"), value);
    }

protected:
    explicit OutgoingSmsBase(MESSAGE_KIND kind) : SmsMessage(kind) {}
};

} // namespace Messages
} // namespace Network
} // namespace Zorv

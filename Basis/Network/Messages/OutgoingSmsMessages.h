#pragma once

#include "Basis/Network/Messages/SmsMessage.h"

namespace Zorv {
namespace Network {
namespace Messages {

// A whole outgoing SMS.
class OutgoingSmsMessage : public OutgoingSmsBase
{
public:
    OutgoingSmsMessage();

    unsigned char GetPartsCount() const { return GetProperty<unsigned char>("partsCount"); }
    void SetPartsCount(unsigned char value) { SetProperty("partsCount", value); }
    unsigned char GetSentPartsCount() const { return GetProperty<unsigned char>("sentPartsCount"); }
    void SetSentPartsCount(unsigned char value) { SetProperty("sentPartsCount", value); }
    unsigned char GetStatusReportsCount() const { return GetProperty<unsigned char>("statusReportsCount"); }
    void SetStatusReportsCount(unsigned char value) { SetProperty("statusReportsCount", value); }

protected:
    void SerializeContent(Communication::ProtocolMessage& message) const override;
    void DeserializeContent(Communication::ProtocolMessage& message) override;
};

// One part of an outgoing multipart SMS.
class OutgoingPartialSmsMessage : public OutgoingSmsBase
{
public:
    OutgoingPartialSmsMessage();

    // The message id of the whole SMS.
    QString GetParentMessageId() const { return GetProperty<QString>("parentMessageId"); }
    void SetParentMessageId(QString const& value) { SetProperty("parentMessageId", value); }

protected:
    void SerializeContent(Communication::ProtocolMessage& message) const override;
    void DeserializeContent(Communication::ProtocolMessage& message) override;
};

} // namespace Messages
} // namespace Network
} // namespace Zorv

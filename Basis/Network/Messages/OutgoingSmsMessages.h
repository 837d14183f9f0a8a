/*
 * Declares the outgoing SMS as a whole and as single parts. The accessors hold no data of their
 * own but read and write named entries in the property map of Message, and a part refers to its
 * whole by message id.
 */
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

    // Gives 0 until a count has been set. As the type is a single byte, the range is 0 to 255.
    unsigned char GetPartsCount() const { return GetProperty<unsigned char>(QStringLiteral("partsCount")); }
    void SetPartsCount(unsigned char value) { SetProperty(QStringLiteral("partsCount"), value); }
    unsigned char GetSentPartsCount() const { return GetProperty<unsigned char>(QStringLiteral("sentPartsCount")); }
    void SetSentPartsCount(unsigned char value) { SetProperty(QStringLiteral("sentPartsCount"), value); }
    unsigned char GetStatusReportsCount() const
    {
        return GetProperty<unsigned char>(QStringLiteral("statusReportsCount"));
    }
    void SetStatusReportsCount(unsigned char value) { SetProperty(QStringLiteral("statusReportsCount"), value); }

protected:
    void SerializeContent(Communication::ProtocolMessage& message) const override;
    // Stores by the same key names as the accessors above, so renaming a key means changing both
    // places.
    void DeserializeContent(Communication::ProtocolMessage& message) override;
};

// One part of an outgoing multipart SMS.
class OutgoingPartialSmsMessage : public OutgoingSmsBase
{
public:
    OutgoingPartialSmsMessage();

    // The message id of the whole SMS.
    QString GetParentMessageId() const { return GetProperty<QString>(QStringLiteral("parentMessageId")); }
    // Only the id is kept, not a pointer, so a part neither owns its whole nor keeps it alive.
    void SetParentMessageId(QString const& value) { SetProperty(QStringLiteral("parentMessageId"), value); }

protected:
    void SerializeContent(Communication::ProtocolMessage& message) const override;
    void DeserializeContent(Communication::ProtocolMessage& message) override;
};

} // namespace Messages
} // namespace Network
} // namespace Zorv

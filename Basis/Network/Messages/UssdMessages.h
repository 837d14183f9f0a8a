#pragma once

#include "Basis/Network/Message.h"
#include "Basis/Network/Messages/UssdStatus.h"

namespace Zorv {
namespace Network {
namespace Messages {

// A USSD request; it opens a dialogue whose chat id is its own message id.
class OutgoingUssdMessage : public Message
{
public:
    OutgoingUssdMessage();

    QString GetChatId() const { return GetProperty<QString>(QStringLiteral("chatId")); }
    void SetChatId(QString const& value) { SetProperty(QStringLiteral("chatId"), value); }

protected:
    void SerializeContent(Communication::ProtocolMessage& message) const override;
    // An empty message id or chat id read keeps the constructor's.
    void DeserializeContent(Communication::ProtocolMessage& message) override;
};

// The network's answer within a dialogue.
class IncomingUssdMessage : public Message
{
public:
    IncomingUssdMessage();

    USSD_STATUS GetUssdStatus() const { return GetProperty<USSD_STATUS>(QStringLiteral("ussdStatus")); }
    void SetUssdStatus(USSD_STATUS value) { SetProperty(QStringLiteral("ussdStatus"), value); }
    QString GetChatId() const { return GetProperty<QString>(QStringLiteral("chatId")); }
    void SetChatId(QString const& value) { SetProperty(QStringLiteral("chatId"), value); }
    bool IsReplyRequired() const { return GetUssdStatus() == USSD_STATUS_ActionRequired; }

protected:
    void SerializeContent(Communication::ProtocolMessage& message) const override;
    void DeserializeContent(Communication::ProtocolMessage& message) override;
};

// The record of one whole dialogue: every text so far in its content.
class ChatUssdMessage : public Message
{
public:
    ChatUssdMessage();

    bool IsReplyRequired() const { return GetProperty<bool>(QStringLiteral("isReplyRequired")); }
    void SetReplyRequired(bool value) { SetProperty(QStringLiteral("isReplyRequired"), value); }
    // Joins text to the content after a blank line.
    void AddMessage(QString const& text);

protected:
    void SerializeContent(Communication::ProtocolMessage& message) const override;
    void DeserializeContent(Communication::ProtocolMessage& message) override;
};

// Ends the dialogue named by its chat id.
class CancelUssdMessage : public Message
{
public:
    CancelUssdMessage();

    QString GetChatId() const { return GetProperty<QString>(QStringLiteral("chatId")); }
    void SetChatId(QString const& value) { SetProperty(QStringLiteral("chatId"), value); }

protected:
    void SerializeContent(Communication::ProtocolMessage& message) const override;
    void DeserializeContent(Communication::ProtocolMessage& message) override;
};

} // namespace Messages
} // namespace Network
} // namespace Zorv

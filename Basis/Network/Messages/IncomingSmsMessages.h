#pragma once

#include "Basis/Network/Messages/SmsMessage.h"

#include <QStringList>

namespace Zorv {
namespace Network {
namespace Messages {

// A received SMS, whole; one time stamp per part it arrived in.
class IncomingSimpleSmsMessage : public SmsMessage
{
public:
    IncomingSimpleSmsMessage();

    unsigned char GetPartsCount() const;
    // n time stamps of DateTime::MinValue.
    void SetPartsCount(unsigned char count);
    // An index beyond the parts is reported and ignored.
    System::DateTime GetPartTimeStamp(unsigned char index) const;
    void SetPartTimeStamp(unsigned char index, System::DateTime const& timeStamp);

protected:
    void SerializeContent(Communication::ProtocolMessage& message) const override;
    void DeserializeContent(Communication::ProtocolMessage& message) override;
};

// One received part of a multipart SMS.
class IncomingPartialSmsMessage : public SmsMessage
{
public:
    IncomingPartialSmsMessage();

    unsigned char GetPartsCount() const { return GetProperty<unsigned char>(QStringLiteral("partsCount")); }
    void SetPartsCount(unsigned char value) { SetProperty(QStringLiteral("partsCount"), value); }
    // Counted from 1, as the user data header gives it.
    unsigned char GetPartNumber() const { return GetProperty<unsigned char>(QStringLiteral("partNumber")); }
    void SetPartNumber(unsigned char value) { SetProperty(QStringLiteral("partNumber"), value); }

protected:
    void SerializeContent(Communication::ProtocolMessage& message) const override;
    void DeserializeContent(Communication::ProtocolMessage& message) override;
};

// A multipart SMS being assembled; an empty part has not arrived yet.
class IncomingIncompleteSmsMessage : public SmsMessage
{
public:
    IncomingIncompleteSmsMessage();

    unsigned char GetPartsCount() const;
    // Drops every part and time stamp held before.
    void SetPartsCount(unsigned char count);
    // Indexes beyond the parts are reported and ignored.
    QString GetPart(unsigned char index) const;
    // Also rebuilds the content, with "???" for each missing part.
    void SetPart(unsigned char index, QString const& text);
    bool IsPartReady(unsigned char index) const;
    System::DateTime GetPartTimeStamp(unsigned char index) const;
    void SetPartTimeStamp(unsigned char index, System::DateTime const& timeStamp);
    unsigned char GetReadyPartsCount() const { return GetProperty<unsigned char>(QStringLiteral("readyPartsCount")); }
    void SetReadyPartsCount(unsigned char value) { SetProperty(QStringLiteral("readyPartsCount"), value); }

protected:
    void SerializeContent(Communication::ProtocolMessage& message) const override;
    void DeserializeContent(Communication::ProtocolMessage& message) override;
};

// The network's report on the delivery of a sent SMS.
class IncomingSmsStatusReportMessage : public SmsMessage
{
public:
    IncomingSmsStatusReportMessage();

    System::DateTime GetDischargeTime() const { return GetProperty<System::DateTime>(QStringLiteral("dischargeTime")); }
    void SetDischargeTime(System::DateTime const& value) { SetProperty(QStringLiteral("dischargeTime"), value); }
    unsigned char GetStatusCode() const { return GetProperty<unsigned char>(QStringLiteral("statusCode")); }
    void SetStatusCode(unsigned char value) { SetProperty(QStringLiteral("statusCode"), value); }

protected:
    void SerializeContent(Communication::ProtocolMessage& message) const override;
    void DeserializeContent(Communication::ProtocolMessage& message) override;
};

} // namespace Messages
} // namespace Network
} // namespace Zorv

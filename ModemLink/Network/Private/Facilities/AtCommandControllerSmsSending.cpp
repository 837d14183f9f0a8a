// SMS sending in PDU mode: the length, the prompt, the body, the reference.
#include "ModemLink/Network/Private/Facilities/AtCommandController.h"

#include "Basis/System/Logger.h"
#include "ModemLink/Network/Private/Facilities/AtPattern.h"
#include "ModemLink/Network/Private/Facilities/AtResponsePatterns.h"

namespace Zorv {
namespace Network {
namespace Private {
namespace Facilities {

using namespace AtResponsePatterns;
using AtControllerReplies::SmsSendingReading;

namespace {

int const PromptTimeout = 3;
int const ResultTimeout = 60;
// The modem's default when no error line came.
int const NoErrorLineCode = 500;
QChar const EndOfBody(0x1A);

// Two hexadecimal digits an octet and nothing else: a Ctrl-Z or a line end
// inside would end the body early or start a command.
bool IsPduText(QString const& pdu)
{
    static QRegularExpression const octets("\\A(?:[0-9A-Fa-f]{2})+\\z");
    return octets.match(pdu).hasMatch();
}

bool IsPrompt(QStringList const& lines)
{
    for (QString const& line : lines)
    {
        if (AtPattern::Matches(REGEXP_AT_CMGS_REQUEST, line))
            return true;
    }
    return false;
}

} // namespace

void AtCommandController::SendSms(QString const& pdu, QString const& messageId)
{
    // The message waits in "sending" for an outcome: a refusal gives it now.
    if (GetOperationState() != AT_DEVICE_OPERATION_STATE_Ready)
        LOG_WARN(ShortName() << ": SendSms was called when the device was not ready");
    else if (!IsPduText(pdu))
        LOG_WARN(ShortName() << ": SendSms was called with a PDU that is no hexadecimal text of whole octets");
    else
    {
        Post([this, pdu, messageId]() { Invoker_SendSms(pdu, messageId); });
        return;
    }
    SmsSendingFailed(messageId, 0);
}

void AtCommandController::Invoker_SendSms(QString pdu, QString messageId)
{
    if (!HasTransport())
    {
        SmsSendingFailed(messageId, 0);
        return;
    }
    // The TPDU's octets: the PDU text starts with the service-centre length octet.
    invoker_atHelper_->WriteData(QString("AT+CMGS=%1").arg(pdu.size() / 2 - 1), true);
    QStringList lines =
        invoker_atHelper_->ReadPortData(REGEXP_AT_CMGS_REQUEST_AND_ERROR, QRegularExpression(), PromptTimeout, 0);
    bool const prompted = IsPrompt(lines);
    if (prompted)
    {
        invoker_atHelper_->WriteData(pdu + EndOfBody, false);
        lines = invoker_atHelper_->ReadPortData(REGEXP_AT_CMGS_OK_AND_ERROR, REGEXP_AT_CMGS, ResultTimeout, 0);
    }
    SmsSendingReading const reading = AtControllerReplies::ReadSmsSendingReply(prompted, lines);
    Note(reading.note);
    switch (reading.kind)
    {
    case SmsSendingReading::Sent:
        SmsSendingSucceeded(messageId, reading.number);
        break;
    case SmsSendingReading::Refused:
        SmsSendingFailed(messageId, reading.number);
        break;
    case SmsSendingReading::Unanswered:
        SmsSendingFailed(messageId, NoErrorLineCode);
        break;
    }
}

} // namespace Facilities
} // namespace Private
} // namespace Network
} // namespace Zorv

// USSD requests, their cancel and every "+CUSD:" line, replies and
// network-initiated ones alike.
#include "ModemLink/Network/Private/Facilities/AtCommandController.h"

#include "Basis/System/Logger.h"
#include "Basis/System/SingleThreadSynchronizeInvoke.h"
#include "ModemLink/Network/Private/Facilities/AtPattern.h"
#include "ModemLink/Network/Private/Facilities/AtResponsePatterns.h"
#include "ModemLink/Network/Private/Facilities/FramingCharacters.h"

namespace Zorv {
namespace Network {
namespace Private {
namespace Facilities {

using namespace AtResponsePatterns;

namespace {

int const ReplyTimeout = 10;
int const CancelTimeout = 3;

} // namespace

void AtCommandController::SendUssd(QString const& text, QString const& chatId)
{
    if (GetOperationState() != AT_DEVICE_OPERATION_STATE_Ready)
    {
        UssdSendingFailed(chatId, 0);
        return;
    }
    if (FramingCharacters::IsFound(text))
    {
        LOG_WARN(ShortName() << ": USSD request refused: it holds a quote, a line end or a control character");
        UssdSendingFailed(chatId, 0);
        return;
    }
    Post([this, text, chatId]() { Invoker_SendUssd(text, chatId); });
}

void AtCommandController::CancelUssd(QString const& chatId)
{
    if (GetOperationState() != AT_DEVICE_OPERATION_STATE_Ready)
        return;
    invoker_->InvokeNowOrSync(System::Delegate<void(QString)>(this, &AtCommandController::Invoker_CancelUssd),
                              chatId);
}

void AtCommandController::Invoker_SendUssd(QString text, QString chatId)
{
    if (!HasTransport())
    {
        UssdSendingFailed(chatId, 0);
        return;
    }
    bool isHeldByAnother = false;
    {
        System::CriticalSectionLock guard(stateLock_);
        isHeldByAnother = !restrictedUssdChatId_.isEmpty() && restrictedUssdChatId_ != chatId;
    }
    if (isHeldByAnother)
    {
        UssdSendingFailed(chatId, 0);
        return;
    }
    invoker_atHelper_->WriteData(QString("AT+CUSD=1,\"%1\",15").arg(text), true);
    // A reply later than this comes as an unsolicited line, without the chat.
    QStringList const lines = invoker_atHelper_->ReadPortData(REGEXP_AT_CUSD_AND_ERROR, REGEXP_AT_OK, ReplyTimeout, 0);
    // A release notice and the answer may come in one read: each is its own message.
    QStringList const answers = lines.filter(REGEXP_AT_CUSD);
    for (QString const& line : answers)
        Invoker_ProcessNewUssd(AtPattern::Strip(line, REGEXP_AT_CUSD), chatId);
    if (answers.isEmpty())
    {
        LOG_WARN(ShortName() << ": USSD request not answered: " << lines.join("; "));
        UssdSendingFailed(chatId, 0);
    }
}

void AtCommandController::Invoker_ProcessNewUssd(QString line, QString const& chatId)
{
    AtControllerReplies::UssdReading const reading = AtControllerReplies::ReadCusd(line);
    Note(reading.note);
    if (reading.isReadable)
        LOG_INFO("encoding = " << reading.dataCodingScheme << ", dataEncoded = " << reading.data
                               << ", status = " << reading.status);
    if (UssdReceived.IsEmpty())
        LOG_WARN("Ussd received, but no recepient is available");
    else
        UssdReceived(reading.data, static_cast<AT_USSD_STATUS>(reading.status), reading.dataCodingScheme, chatId);
}

void AtCommandController::Invoker_CancelUssd(QString chatId)
{
    if (!HasTransport())
        return;
    {
        System::CriticalSectionLock guard(stateLock_);
        if (restrictedUssdChatId_.isEmpty() || restrictedUssdChatId_ != chatId)
            return;
    }
    invoker_atHelper_->DoSimpleCmd("AT+CUSD=2", CancelTimeout, AtHelper::AT_LOG_LEVEL_All);
    UssdCanceled(chatId);
}

} // namespace Facilities
} // namespace Private
} // namespace Network
} // namespace Zorv

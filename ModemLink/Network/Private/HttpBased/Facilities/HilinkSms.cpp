#include "ModemLink/Network/Private/HttpBased/Facilities/HilinkSms.h"

#include "Basis/Network/Messages/IncomingSmsMessages.h"
#include "Basis/Network/Messages/OutgoingSmsMessages.h"
#include "Basis/System/Logger.h"
#include "Basis/System/PlainTextProperties.h"
#include "ModemLink/Network/Private/Facilities/FramingCharacters.h"
#include "ModemLink/Network/Private/HttpBased/Facilities/HilinkRequests.h"

#include <QThread>

namespace Zorv {
namespace Network {
namespace Private {
namespace Facilities {

HilinkSmsTimeBase HilinkSmsTimeBase::Default{1000};

namespace {

// How often the send status is read before the message counts as not sent:
// the modem decides within seconds once the network takes the message.
int const MaxSendStatusReads = 100;
// Messages per list page; a page this full is followed by the next one.
int const PageSize = 20;
// 1,000 messages, beyond what SIM and modem storage hold together; a modem that
// reports full pages for ever stops here instead of keeping the worker busy.
int const MaxListPages = 50;
// The modem's SMS types of a plain received message.
int const PlainSmsType = 1;
int const StatusSmsType = 2;

QString ListBody(int page)
{
    return "<PageIndex>" + QString::number(page) +
           "</PageIndex><ReadCount>20</ReadCount><BoxType>1</BoxType><SortType>0</SortType>"
           "<Ascending>0</Ascending><UnreadPreferred>0</UnreadPreferred>";
}

System::DateTime ReadDate(QString const& text)
{
    QDateTime const parsed = QDateTime::fromString(text, "yyyy-MM-dd HH:mm:ss");
    if (!parsed.isValid())
        return System::DateTime::MinValue;
    QDate const date = parsed.date();
    QTime const time = parsed.time();
    return System::DateTime(true, date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second());
}

} // namespace

bool HilinkSms::TrySendSms(System::HttpTimeouts const& timeouts, QSharedPointer<Messages::OutgoingSmsMessage> message)
{
    if (FramingCharacters::IsFound(message->GetAddress()))
    {
        LOG_WARN(requests_.GetOwnerName() << ": SendSms refused: the address holds a control character or quote");
        return false;
    }
    QString const content = message->GetContent();
    QString const date = message->GetTimeStamp().Format(true, "%Y-%m-%d %H:%M:%S");
    QString const body = "<Index>-1</Index><Phones>" + HilinkRequests::Element("Phone", message->GetAddress()) +
                         "</Phones><Sca></Sca>" + HilinkRequests::Element("Content", content) +
                         HilinkRequests::Element("Length", QString::number(content.size())) +
                         "<Reserved>1</Reserved>" + HilinkRequests::Element("Date", date);
    if (!requests_.DoHttpCmd(timeouts, requests_.Url("sms/send-sms"), body, "SendSms", true))
        return false;

    for (int read = 0; read < MaxSendStatusReads; ++read)
    {
        QString answer;
        System::PlainTextProperties status;
        if (!requests_.TryFetchPropertiesFromUrl(requests_.Url("sms/send-status"), timeouts, true, answer, status))
            return false;
        if (!status.GetString("SucPhone", QString()).isEmpty())
        {
            LOG_INFO(requests_.GetOwnerName() << ": api/sms/send-status returned sending success");
            return true;
        }
        if (!status.GetString("FailPhone", QString()).isEmpty())
        {
            LOG_INFO(requests_.GetOwnerName() << ": api/sms/send-status returned sending failure");
            return false;
        }
        QThread::msleep(HilinkSmsTimeBase::Default.sendStatusWaitMilliseconds);
    }
    return false;
}

bool HilinkSms::TryReadSmses(System::HttpTimeouts const& timeouts,
                             QList<QSharedPointer<Messages::IncomingSimpleSmsMessage>>& messages)
{
    bool const loginNeeded = requests_.IsLoginNeeded(timeouts);
    if (loginNeeded && !requests_.TryLogin(timeouts))
    {
        LOG_ERROR(requests_.GetOwnerName() << ": Could not login");
        return false;
    }
    bool const read = ReadPages(timeouts, messages);
    if (loginNeeded)
        requests_.Logout(timeouts);
    return read;
}

bool HilinkSms::ReadPages(System::HttpTimeouts const& timeouts,
                          QList<QSharedPointer<Messages::IncomingSimpleSmsMessage>>& messages)
{
    for (int page = 1; page <= MaxListPages; ++page)
    {
        QString const answer =
            requests_.DoHttpCmdGetContent(timeouts, requests_.Url("sms/sms-list"), ListBody(page), "GetSmsList");
        if (answer.isEmpty())
            return false;
        QList<ListedMessage> unread;
        int count = 0;
        bool const wellFormed = ReadListPage(answer, System::DateTime::Now(), unread, count);
        for (ListedMessage const& listed : unread)
            Take(timeouts, listed, messages);
        if (!wellFormed)
        {
            // Message texts and numbers reach the log by length only.
            LOG_ERROR(requests_.GetOwnerName() << ": Could not parse XML: an answer of " << answer.size()
                                               << " characters");
            return false;
        }
        if (count < PageSize)
            return true;
    }
    // What was read is delivered: those messages are marked read already.
    LOG_WARN(requests_.GetOwnerName() << ": SMS list still full after " << MaxListPages
                                      << " pages; the rest waits for the next fetch");
    return true;
}

void HilinkSms::Take(System::HttpTimeouts const& timeouts, ListedMessage const& listed,
                     QList<QSharedPointer<Messages::IncomingSimpleSmsMessage>>& messages)
{
    if (listed.type == PlainSmsType || listed.type == StatusSmsType)
    {
        QSharedPointer<Messages::IncomingSimpleSmsMessage> message(new Messages::IncomingSimpleSmsMessage());
        message->SetAddress(listed.address);
        message->SetContent(listed.content);
        message->SetTimeStamp(listed.timeStamp);
        message->SetPartsCount(1);
        message->SetPartTimeStamp(0, listed.timeStamp);
        messages << message;
    }
    QString const body = HilinkRequests::Element("Index", listed.index);
    if (!requests_.DoHttpCmd(timeouts, requests_.Url("sms/set-read"), body, "SetSmsRead", true))
        LOG_WARN(requests_.GetOwnerName() << ": Could not set message read. Message index: " << listed.index);
}

bool HilinkSms::ReadListPage(QString const& xml, System::DateTime const& pageTime, QList<ListedMessage>& unread,
                             int& count)
{
    // Values carry over from one message to the next, as the modem's pages rely on.
    ListedMessage gathered;
    gathered.timeStamp = pageTime;
    bool isUnread = false;
    count = 0;
    return HilinkRequests::ForEachEndTag(xml, [&](QString const&, QString const& closed, QString const& text) {
        if (closed == "Smstat")
            isUnread = text.contains('0');
        else if (closed == "Index")
            gathered.index = text;
        else if (closed == "Phone")
            gathered.address = text;
        else if (closed == "Content")
            gathered.content = text;
        else if (closed == "Date")
            gathered.timeStamp = ReadDate(text);
        else if (closed == "SmsType")
            gathered.type = text.toInt();
        else if (closed == "Count")
            count = text.toInt();
        else if (closed == "Message" && isUnread)
        {
            unread << gathered;
            isUnread = false;
        }
    });
}

} // namespace Facilities
} // namespace Private
} // namespace Network
} // namespace Zorv

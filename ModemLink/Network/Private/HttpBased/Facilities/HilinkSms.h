#pragma once

#include "Basis/System/DateTime.h"
#include "Basis/System/HttpTimeouts.h"

#include <QList>
#include <QSharedPointer>
#include <QString>

namespace Zorv {
namespace Network {
namespace Messages {
class OutgoingSmsMessage;
class IncomingSimpleSmsMessage;
} // namespace Messages
namespace Private {
namespace Facilities {

class HilinkRequests;

// The wait between two send-status reads. Process-wide and assignable so that
// tests of a modem that never decides take milliseconds.
struct HilinkSmsTimeBase
{
    int sendStatusWaitMilliseconds;

    static HilinkSmsTimeBase Default;
};

// Sending SMS through a HiLink modem and collecting its unread ones. The
// modem keeps its messages; each unread one seen is marked read there.
class HilinkSms
{
public:
    // One unread message of a list page as the modem gives it.
    struct ListedMessage
    {
        QString index;
        QString address;
        QString content;
        System::DateTime timeStamp;
        int type = 0;
    };

    explicit HilinkSms(HilinkRequests& requests) : requests_(requests) {}

    // True once the modem reports the message sent.
    bool TrySendSms(System::HttpTimeouts const& timeouts, QSharedPointer<Messages::OutgoingSmsMessage> message);
    // Appends the unread messages the device takes; true when every page came
    // and was well-formed.
    bool TryReadSmses(System::HttpTimeouts const& timeouts,
                      QList<QSharedPointer<Messages::IncomingSimpleSmsMessage>>& messages);

    // The unread messages of one list page and the page's count; false when
    // the page is not well-formed (messages before the fault stay). A message
    // without a date takes the one before it, the first one pageTime.
    static bool ReadListPage(QString const& xml, System::DateTime const& pageTime, QList<ListedMessage>& unread,
                             int& count);

private:
    bool ReadPages(System::HttpTimeouts const& timeouts,
                   QList<QSharedPointer<Messages::IncomingSimpleSmsMessage>>& messages);
    // Delivers a message of a type the device takes, and marks it read.
    void Take(System::HttpTimeouts const& timeouts, ListedMessage const& listed,
              QList<QSharedPointer<Messages::IncomingSimpleSmsMessage>>& messages);

    HilinkRequests& requests_;
};

} // namespace Facilities
} // namespace Private
} // namespace Network
} // namespace Zorv

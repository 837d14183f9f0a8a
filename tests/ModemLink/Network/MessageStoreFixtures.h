/*
 * Builds messages with fixed fields and records store events for the tests of the message store.
 * The builders count their times from one base through At, so results can be compared exactly.
 * StoreEvents subscribes on construction and keeps names, message copies and cache lists apart, so
 * reading one does not disturb the others.
 */
#pragma once

#include "ModemLink/Network/MessageManager.h"
#include "tests/support/StoresFolder.h"

#include <QStringList>

namespace Zorv {
namespace Testing {

using Network::MessageManager;
using MessagePtr = MessageManager::MessagePtr;

// The store's own path, in its folder as the service's start makes it.
inline QString StorePath()
{
    MakeStoresFolder();
    return MessageManager::GetDefaultFilePath();
}

// Every store event in order, as "Added", "Updated", "Removed" or "Cache",
// with the message copy or cache list it carried.
class StoreEvents
{
public:
    // The handlers hold this object's address and are not removed here, so the recorder must stay
    // where it was built and the store must raise no event after it is gone. Events raised before
    // its construction are not seen.
    explicit StoreEvents(MessageManager& store)
    {
        store.MessageAdded.Add([this](MessagePtr copy) { Record("Added", copy); });
        store.MessageUpdated.Add([this](MessagePtr copy) { Record("Updated", copy); });
        store.MessageRemoved.Add([this](MessagePtr copy) { Record("Removed", copy); });
        store.DeletedMessagesCacheUpdated.Add([this](MessageManager::MessageList cache) {
            // Kept out of copies_, so after a removal followed by a cache event Last still gives
            // the removed message.
            names_ << "Cache";
            caches_ << cache;
        });
    }

    // Empties the names so that the next call covers only later events; the copies stay, so Last
    // still works after a take.
    QStringList TakeNames()
    {
        QStringList const names = names_;
        names_.clear();
        return names;
    }
    // Gives a null pointer before the first message event, so a caller must be sure of one before
    // using the result.
    MessagePtr Last() const { return copies_.isEmpty() ? MessagePtr() : copies_.last(); }
    MessageManager::MessageList LastCache() const { return caches_.isEmpty() ? MessageManager::MessageList() : caches_.last(); }

private:
    void Record(QString const& name, MessagePtr const& copy)
    {
        names_ << name;
        copies_ << copy;
    }

    QStringList names_;
    QList<MessagePtr> copies_;
    QList<MessageManager::MessageList> caches_;
};

inline System::DateTime At(int second)
{
    return System::DateTime(1700000000 + second);
}

// Part numbers start at 1: count 3 with number 3 is the last of three parts. A test that wants one
// assembled message keeps device, address, reference and count equal.
inline QSharedPointer<Network::Messages::IncomingPartialSmsMessage> IncomingPart(QString const& deviceId,
                                                                                QString const& address,
                                                                                unsigned short reference,
                                                                                unsigned char count,
                                                                                unsigned char number,
                                                                                QString const& text, int second = 0)
{
    auto part = QSharedPointer<Network::Messages::IncomingPartialSmsMessage>::create();
    part->SetDeviceId(deviceId);
    part->SetAddress(address);
    part->SetMessageReference(reference);
    part->SetPartsCount(count);
    part->SetPartNumber(number);
    part->SetContent(text);
    part->SetTimeStamp(At(second));
    return part;
}

inline QSharedPointer<Network::Messages::IncomingSimpleSmsMessage> IncomingSms(QString const& deviceId,
                                                                              QString const& address,
                                                                              unsigned short reference,
                                                                              QString const& text, int second = 0)
{
    auto sms = QSharedPointer<Network::Messages::IncomingSimpleSmsMessage>::create();
    sms->SetDeviceId(deviceId);
    sms->SetAddress(address);
    sms->SetMessageReference(reference);
    sms->SetContent(text);
    sms->SetTimeStamp(At(second));
    sms->SetPartsCount(1);
    // The index counts from 0, unlike the part numbers of IncomingPart; a plain SMS is filled as a
    // message of one part.
    sms->SetPartTimeStamp(0, At(second));
    return sms;
}

// Carries no id of the message it reports on; device, address and reference are what lead the
// store to the sent part.
inline QSharedPointer<Network::Messages::IncomingSmsStatusReportMessage> StatusReport(QString const& deviceId,
                                                                                     QString const& address,
                                                                                     unsigned short reference,
                                                                                     unsigned char code, int second)
{
    auto report = QSharedPointer<Network::Messages::IncomingSmsStatusReportMessage>::create();
    report->SetDeviceId(deviceId);
    report->SetAddress(address);
    report->SetMessageReference(reference);
    report->SetStatusCode(code);
    report->SetTimeStamp(At(second));
    return report;
}

// An outgoing SMS as a device announces it when its sending starts.
inline QSharedPointer<Network::Messages::OutgoingSmsMessage> SendingSms(QString const& address,
                                                                       unsigned char partsCount)
{
    // Starts as read, so that a test can see when delivery marks it unread.
    auto sms = QSharedPointer<Network::Messages::OutgoingSmsMessage>::create();
    sms->SetDeviceId("D1");
    sms->SetAddress(address);
    sms->SetPartsCount(partsCount);
    sms->SetStatusReportRequired(true);
    sms->SetSendingStatus(Network::MESSAGE_SENDING_STATUS_Sending);
    sms->SetUnread(false);
    return sms;
}

} // namespace Testing
} // namespace Zorv

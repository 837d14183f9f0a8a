// SMS reception: the messages stored on the SIM are handed on once each, the
// SIM is kept from filling up, and the stored parts of a message the user
// deleted go from the SIM.
#include "ModemLink/Network/Private/Facilities/AtCommandController.h"

#include "Basis/Network/Message.h"
#include "Basis/System/Logger.h"
#include "ModemLink/Network/Private/Facilities/AtPattern.h"
#include "ModemLink/Network/Private/Facilities/AtResponsePatterns.h"
#include "ModemLink/Network/Private/Facilities/GsmUtils.h"

#include <QList>
#include <QPair>

namespace Zorv {
namespace Network {
namespace Private {
namespace Facilities {

using namespace AtResponsePatterns;

namespace {

int const CountTimeout = 1;
int const StorageTimeout = 3;
// Room for what arrives between two checks.
int const SpareLocations = 3;
int const MaxKeptMessages = 10;
// SIMs hold tens of messages and modems' own storage a few hundred: a larger
// total is no storage to walk location by location.
int const MaxScannedLocations = 1000;

using CachedLocation = QPair<AtSmsKey, int>;

} // namespace

void AtCommandController::DeleteMessageFromCache(QSharedPointer<Message> message)
{
    if (message.isNull() || GetOperationState() != AT_DEVICE_OPERATION_STATE_Ready)
        return;
    Post([this, message]() { Invoker_DeleteMessageFromCache(message); });
}

void AtCommandController::RaiseSmsReceived(QString const& pdu)
{
    if (SmsReceived.IsEmpty())
        LOG_WARN("Sms received, but no recepient is available");
    else
        SmsReceived(pdu);
}

bool AtCommandController::Invoker_RetrieveSmsCount(int& used, int& total)
{
    used = 0;
    total = 0;
    if (!HasTransport())
        return false;
    bool isError = false;
    QString const line = invoker_atHelper_->RetrieveSingleString("AT+CPMS?", REGEXP_AT_CPMS, CountTimeout,
                                                                 AtHelper::AT_LOG_LEVEL_Errors, nullptr, &isError);
    if (isError)
    {
        Invoker_CheckSimAndPin();
        return false;
    }
    AtControllerReplies::StorageReading const reading =
        AtControllerReplies::ReadCpms(AtPattern::Strip(line, REGEXP_AT_CPMS));
    Note(reading.note);
    used = reading.used;
    total = reading.total;
    return reading.isRead;
}

bool AtCommandController::Invoker_ReadSms(int index, QString& pdu, bool& isRead)
{
    if (!HasTransport())
        return false;
    bool isError = false;
    QStringList const lines =
        invoker_atHelper_->RetrieveAllStrings(QString("AT+CMGR=%1").arg(index), REGEXP_AT_CMGR, StorageTimeout,
                                              AtHelper::AT_LOG_LEVEL_Errors, nullptr, true, &isError);
    QString header;
    if (isError || !AtControllerReplies::SplitStoredSms(lines, &header, &pdu))
        return false;
    AtControllerReplies::Note note;
    isRead = AtControllerReplies::IsStoredSmsRead(header, &note);
    Note(note);
    return true;
}

int AtCommandController::Invoker_RetrieveAllSmses(AtSmsMap& readSmses, AtSmsMap& unreadSmses, int total, int used)
{
    int keptAside = 0;
    if (total < 1)
        return keptAside;
    // The capacity itself is a location too on modems that count from 1.
    int const last = qMin(total, MaxScannedLocations - 1);
    for (int index = 0; index <= last && readSmses.size() + unreadSmses.size() + keptAside < used; ++index)
    {
        // A close waits for the worker: it must not wait for the whole walk.
        if (!IsPortOperationPermitted())
            break;
        QString pdu;
        bool isRead = false;
        if (!Invoker_ReadSms(index, pdu, isRead))
            continue;
        QSharedPointer<Message> const message = GsmUtils::DecodeSms(pdu);
        if (message.isNull())
        {
            // A sent message kept on the SIM, or one the codec refuses: it stays, and counts.
            LOG_INFO(ShortName() << ": SMS at location " << index << " is no incoming message (" << pdu.size()
                                 << " characters), left on the SIM");
            ++keptAside;
            continue;
        }
        AtSmsFields fields;
        fields.pdu = pdu;
        fields.index = index;
        (isRead ? readSmses : unreadSmses).insert(AtSmsKey::OfStoredMessage(*message), fields);
    }
    return keptAside;
}

void AtCommandController::Invoker_RequestSmsCheck()
{
    {
        System::CriticalSectionLock guard(stateLock_);
        if (smsCheckRequested_)
            return;
        smsCheckRequested_ = true;
    }
    Post([this]() { Invoker_RunRequestedSmsCheck(); });
}

void AtCommandController::Invoker_RunRequestedSmsCheck()
{
    {
        System::CriticalSectionLock guard(stateLock_);
        // A poll's check since the request has read what it announced.
        bool const wanted = smsCheckRequested_ && operationState_ == AT_DEVICE_OPERATION_STATE_Ready;
        smsCheckRequested_ = false;
        if (!wanted)
            return;
    }
    Invoker_RetrieveSms();
}

void AtCommandController::Invoker_RetrieveSms()
{
    {
        System::CriticalSectionLock guard(stateLock_);
        smsCheckRequested_ = false;
    }
    int used = 0;
    int total = 0;
    if (!Invoker_RetrieveSmsCount(used, total))
        return;
    int const keepLimit = qMin(total - SpareLocations, MaxKeptMessages);
    bool wasInitialized = false;
    int known = 0;
    {
        System::CriticalSectionLock guard(stateLock_);
        wasInitialized = isDeviceSmsCacheInitialized_;
        isDeviceSmsCacheInitialized_ = true;
        if (!wasInitialized)
        {
            deviceSmsCache_.clear();
            deviceSmsKeptAside_ = 0;
        }
        known = deviceSmsCache_.size() + deviceSmsKeptAside_;
    }
    if (wasInitialized && known == used)
    {
        // Nothing new; a deletion that failed before is tried again.
        Invoker_TrimSmsCache(keepLimit);
        return;
    }
    AtSmsMap readSmses;
    AtSmsMap unreadSmses;
    int const keptAside = Invoker_RetrieveAllSmses(readSmses, unreadSmses, total, used);
    int const found = readSmses.size() + unreadSmses.size() + keptAside;
    if (found != used)
    {
        LOG_WARN(ShortName() << ": the read SMS count is different from what +CPMS repots: " << found << ", "
                             << used);
        if (!wasInitialized)
        {
            System::CriticalSectionLock guard(stateLock_);
            isDeviceSmsCacheInitialized_ = false;
        }
        return;
    }
    for (AtSmsFields const& unread : unreadSmses)
        RaiseSmsReceived(unread.pdu);
    AtSmsMap cached;
    {
        System::CriticalSectionLock guard(stateLock_);
        cached = deviceSmsCache_;
    }
    if (wasInitialized)
    {
        for (auto it = readSmses.constBegin(); it != readSmses.constEnd(); ++it)
        {
            if (!cached.contains(it.key()))
                RaiseSmsReceived(it->pdu);
        }
    }
    else
    {
        QStringList pdus;
        for (AtSmsFields const& read : readSmses)
            pdus.append(read.pdu);
        if (DeviceSmsCacheInitialized.IsEmpty())
            LOG_WARN("DeviceSmsCacheInitialized event is empty");
        else
            DeviceSmsCacheInitialized(pdus);
    }
    {
        System::CriticalSectionLock guard(stateLock_);
        deviceSmsCache_ = readSmses + unreadSmses;
        deviceSmsKeptAside_ = keptAside;
    }
    Invoker_TrimSmsCache(keepLimit);
}

void AtCommandController::Invoker_TrimSmsCache(int keepLimit)
{
    QList<CachedLocation> oldest;
    {
        System::CriticalSectionLock guard(stateLock_);
        // Only incoming messages count and go, the oldest first.
        int const excess = deviceSmsCache_.size() - qMax(keepLimit, 0);
        for (auto it = deviceSmsCache_.constBegin(); oldest.size() < excess; ++it)
            oldest.append(CachedLocation(it.key(), it->index));
    }
    for (CachedLocation const& location : oldest)
        Invoker_DeleteCachedSms(location.first, location.second);
}

bool AtCommandController::Invoker_DeleteMessage(int index)
{
    if (!HasTransport())
        return false;
    return invoker_atHelper_->DoSimpleCmd(QString("AT+CMGD=%1").arg(index), StorageTimeout,
                                          AtHelper::AT_LOG_LEVEL_All);
}

bool AtCommandController::Invoker_DeleteCachedSms(AtSmsKey const& key, int index)
{
    // Kept when the modem refuses: it is neither lost nor handed on again, and asked for later.
    if (!Invoker_DeleteMessage(index))
    {
        LOG_WARN(ShortName() << ": SMS at location " << index << " was not deleted, kept in the cache");
        return false;
    }
    System::CriticalSectionLock guard(stateLock_);
    for (auto it = deviceSmsCache_.find(key); it != deviceSmsCache_.end() && it.key() == key; ++it)
    {
        if (it->index == index)
        {
            deviceSmsCache_.erase(it);
            break;
        }
    }
    return true;
}

void AtCommandController::Invoker_DeleteMessageFromCache(QSharedPointer<Message> message)
{
    if (!HasTransport())
        return;
    QList<AtSmsKey> const keys = AtSmsKey::OfWholeMessage(*message);
    QList<CachedLocation> stored;
    {
        System::CriticalSectionLock guard(stateLock_);
        for (AtSmsKey const& key : keys)
        {
            auto const it = deviceSmsCache_.constFind(key);
            if (it != deviceSmsCache_.constEnd())
                stored.append(CachedLocation(key, it->index));
        }
    }
    bool isDeleted = true;
    for (CachedLocation const& location : stored)
        isDeleted = Invoker_DeleteCachedSms(location.first, location.second) && isDeleted;
    // Without the event the message store keeps the message and asks again.
    if (isDeleted)
        MessageDeletedFromCache(message);
}

} // namespace Facilities
} // namespace Private
} // namespace Network
} // namespace Zorv

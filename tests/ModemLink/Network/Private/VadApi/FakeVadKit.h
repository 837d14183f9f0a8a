#pragma once

#include "ModemLink/Network/Private/VadApi/VadApiEntryPoints.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QWaitCondition>
#include <QStringList>
#include <QVector>
#include <atomic>
#include <functional>
#include <map>

namespace Zorv {
namespace Testing {

// The modem kit inside the test process: every entry point answers from the
// script below and notes its call. An out-value whose "written" flag is off is
// left as the device handed it in, as some kit variants do.
class FakeVadKit
{
public:
    static FakeVadKit& Get();
    // The table the device binds in place of the libraries.
    static Network::Private::VadApiEntryPoints const& EntryPoints();

    void Reset();
    // The next result of an entry point (then the standing one, 0 unless set).
    void Queue(char const* entryPoint, ZtResult result);
    void SetResult(char const* entryPoint, ZtResult result);
    // The calls so far, each "NAME" or "NAME ARGUMENTS".
    QStringList Calls() const;
    int CountOf(char const* entryPoint) const;
    void ClearCalls();
    // Waits until the entry point has been called that often; false after a minute.
    bool WaitForCalls(char const* entryPoint, int count);

    // Called by the entry points.
    ZtResult Answer(char const* entryPoint, QString const& arguments = QString());

    // Runs the registered session callback on a thread of its own and waits for it.
    void RaiseSessionStateOnOwnThread(unsigned long state, unsigned long reason);
    void RaiseIpv6SessionStateOnOwnThread(unsigned long state, unsigned long reason);
    // Runs the work on a thread of the kit's own and waits for it.
    static void RunOnKitThread(std::function<void()> const& work);
    // Stores a message; the new-message notice is the test's to raise.
    void StoreSms(unsigned long index, sms_info const& record);

    mutable QMutex lock;
    unsigned long deviceCount = 1;
    QByteArray deviceName = "RNDIS";
    // Text answers by entry point; a name not listed leaves the buffer unwritten.
    QMap<QByteArray, QByteArray> texts;
    unsigned long pinStatus = 2;
    unsigned long pinTries = 3;
    unsigned long pukTries = 10;
    bool isPinStatusWritten = true;
    // The tries that VerifyPIN, UnblockPIN, ChangePIN and SetPINProtection write.
    bool areOperationTriesWritten = true;
    unsigned long operationPinTries = 2;
    unsigned long operationPukTries = 10;
    int lockState = 0;
    int lockTries = 5;
    unsigned long selectionMode = 0;
    unsigned long autoconnect = 0;
    unsigned long networkType = 21;
    bool isSignalDetailWritten = true;
    ZtSignalDetail signalDetail{};
    unsigned long registrationState = 1;
    unsigned long roaming = 1;
    unsigned short countryCode = 250;
    unsigned short networkCode = 11;
    QByteArray operatorName;
    QByteArray locationAreaText = "1a2b";
    QByteArray cellText = "c3";
    unsigned long preferenceCode = 0;
    QVector<ZtNetworkEntry> networks;
    unsigned int ipAddress = 0;
    unsigned long bytesSent = 0;
    unsigned long bytesReceived = 0;
    ZtSessionStateCallback sessionCallback = nullptr;
    ZtSessionStateCallback ipv6SessionCallback = nullptr;
    ZtNewSmsCallback newSmsCallback = nullptr;
    ZtClass0SmsCallback class0SmsCallback = nullptr;
    ZtUssdEventCallback ussdCallback = nullptr;
    // The SMS side: the settings GetSMSConfig writes and the last SetSMSConfig
    // read, the messages of every store by index, and the reference a send writes.
    ZtSmsSettings smsSettings{};
    ZtSmsSettings writtenSmsSettings{};
    std::map<unsigned long, sms_info> storedSms;
    bool isSmsReferenceWritten = true;
    unsigned long smsReference = 0;

private:
    void RaiseSession(ZtSessionStateCallback FakeVadKit::*registered, unsigned long state, unsigned long reason);

    QMap<QByteArray, QList<ZtResult>> queued_;
    QMap<QByteArray, ZtResult> results_;
    QStringList calls_;
    QWaitCondition called_;
};

// One message record: its text, number, parts and a fixed date.
sms_info SmsRecord(QString const& text, QString const& number, unsigned long received = 1, unsigned long total = 1);

// One scan entry.
ZtNetworkEntry NetworkEntry(char const* code, char const* shortName, unsigned int accessTechnology);

} // namespace Testing
} // namespace Zorv

#pragma once

#include "Basis/Network/Messages/IncomingSmsMessages.h"
#include "Basis/Network/Messages/OutgoingSmsMessages.h"
#include "Basis/System/EventHandle.h"
#include "Basis/System/PlainTextProperties.h"
#include "ModemLink/Network/Private/HttpBased/Facilities/HttpBasedCommandController.h"
#include "ModemLink/Network/Private/HttpBased/HttpBasedDevice.h"

#include <QMap>
#include <QStringList>
#include <functional>

namespace Zorv {
namespace Testing {

// A command controller of the device's interface whose modem is a script: each
// fetch answers the next property text of the script and the last one again
// once the script has run out; an empty text is a failed fetch. Keys may come
// with empty values, as a controller reports what the modem left empty. Every call goes
// into the journal with the name of the time-out set it came with.
class ScriptedHttpController : public Network::Private::Facilities::HttpBasedCommandController
{
public:
    using Device = Network::Private::HttpBasedDevice;

    // The host name resolves nowhere unless a test says otherwise.
    explicit ScriptedHttpController(PollingLogDelegate const& log) : HttpBasedCommandController(log)
    {
        SetHostResolver([](QString const&) { return QString(); });
    }

    // The answers of the next fetches.
    void Script(QStringList const& answers)
    {
        System::CriticalSectionLock guard(lock_);
        answers_ << answers;
    }

    // From now on every fetch answers the text; the count of fetches that
    // took an earlier answer.
    int Replace(QString const& answer)
    {
        System::CriticalSectionLock guard(lock_);
        answers_ = QStringList({answer});
        return taken_;
    }

    // What an operation answers (true unless set).
    void SetResult(QString const& operation, bool result)
    {
        System::CriticalSectionLock guard(lock_);
        results_[operation] = result;
    }

    // A note the test adds to each fetch line, taken as the fetch begins.
    void SetFetchNote(std::function<QString()> const& note)
    {
        System::CriticalSectionLock guard(lock_);
        fetchNote_ = note;
    }

    void SetNetworks(QList<Network::Private::Facilities::NetworkInfo> const& networks)
    {
        System::CriticalSectionLock guard(lock_);
        networks_ = networks;
    }

    void SetUnreadMessages(QList<QSharedPointer<Network::Messages::IncomingSimpleSmsMessage>> const& messages)
    {
        System::CriticalSectionLock guard(lock_);
        unread_ = messages;
    }

    QStringList Journal() const
    {
        System::CriticalSectionLock guard(lock_);
        return journal_;
    }

    // The journal lines that begin with the text.
    QStringList Calls(QString const& prefix) const
    {
        return Journal().filter(QRegExp("^" + QRegExp::escape(prefix)));
    }

    // Waits until the journal holds that many lines beginning with the text.
    bool WaitForCalls(QString const& prefix, int count) const
    {
        return WaitForMatches(QRegExp("^" + QRegExp::escape(prefix)), count);
    }

    bool WaitForMatches(QRegExp const& pattern, int count) const
    {
        while (Journal().filter(pattern).size() < count)
        {
            if (!called_.WaitOne(60000))
                return false;
        }
        return true;
    }

    QSharedPointer<Network::Messages::OutgoingSmsMessage> LastSms() const
    {
        System::CriticalSectionLock guard(lock_);
        return lastSms_;
    }

    bool TryFetchPolledProperties(System::PlainTextProperties& properties, System::HttpTimeouts const& timeouts,
                                  bool reportFailures) override
    {
        QString answer;
        std::function<QString()> note;
        {
            System::CriticalSectionLock guard(lock_);
            note = fetchNote_;
            ++taken_;
            if (answers_.size() > 1)
                answer = answers_.takeFirst();
            else if (!answers_.isEmpty())
                answer = answers_.first();
        }
        Record(QString("fetch %1%2%3")
                   .arg(SetName(timeouts), reportFailures ? "" : " quiet", note ? " " + note() : QString()));
        if (answer.isEmpty())
            return false;
        // Line by line, so that a key may come with an empty value.
        properties.Clear();
        for (QString const& line : answer.split('\n', Qt::SkipEmptyParts))
            properties.Merge(line.section('=', 0, 0), line.section('=', 1));
        return true;
    }
    bool TryStartFirmwareUpdate(System::HttpTimeouts const& t) override { return Call("firmware", t); }
    bool TryStartConnecting(System::HttpTimeouts const& t) override { return Call("connect", t); }
    bool TryStartDisconnecting(System::HttpTimeouts const& t) override { return Call("disconnect", t); }
    bool TryTurnOn(System::HttpTimeouts const& t) override { return Call("on", t); }
    bool TryTurnOff(System::HttpTimeouts const& t) override { return Call("off", t); }
    bool TryEnableRelaxation(System::HttpTimeouts const& t) override { return Call("relax", t); }
    bool TryDisableRelaxation(System::HttpTimeouts const& t) override { return Call("unrelax", t); }
    bool TryEnterPassword(System::HttpTimeouts const& t, QString code) override { return Call("pin " + code, t); }
    bool TryResetPassword(System::HttpTimeouts const& t, QString first, QString second) override
    {
        return Call("reset " + first + " " + second, t);
    }
    bool TryChangePassword(System::HttpTimeouts const& t, QString oldCode, QString newCode) override
    {
        return Call("change " + oldCode + " " + newCode, t);
    }
    bool TryEnablePassword(System::HttpTimeouts const& t, QString code) override { return Call("enable " + code, t); }
    bool TryDisablePassword(System::HttpTimeouts const& t, QString code) override
    {
        return Call("disable " + code, t);
    }
    bool TryEnterCardUnlockCode(System::HttpTimeouts const& t, QString code) override
    {
        return Call("unlock " + code, t);
    }
    bool TrySetConnectionModePreference(System::HttpTimeouts const& t,
                                        Network::DEVICE_CONNECTION_MODE_PREFERENCE preference) override
    {
        return Call(QString("preference %1").arg(preference), t);
    }
    bool TrySendSms(System::HttpTimeouts const& t, QSharedPointer<Network::Messages::OutgoingSmsMessage> sms) override
    {
        {
            System::CriticalSectionLock guard(lock_);
            lastSms_ = sms;
        }
        return Call("sms " + sms->GetAddress(), t);
    }
    bool TryReadSmses(System::HttpTimeouts const& t,
                      QList<QSharedPointer<Network::Messages::IncomingSimpleSmsMessage>>& messages) override
    {
        {
            System::CriticalSectionLock guard(lock_);
            messages = unread_;
        }
        return Call("read", t);
    }
    void TraceLastContent() override { Record("trace"); }
    bool TryRetrieveNetworkList(System::HttpTimeouts const& t,
                                QList<Network::Private::Facilities::NetworkInfo>& networks) override
    {
        {
            System::CriticalSectionLock guard(lock_);
            networks = networks_;
        }
        return Call("list", t);
    }
    bool TrySelectNetwork(System::HttpTimeouts const& t, unsigned int id, unsigned int technology) override
    {
        return Call(QString("select %1 %2").arg(id).arg(technology), t);
    }
    bool TrySetAutoNetworkSelection(System::HttpTimeouts const& t) override { return Call("auto", t); }
    QString GetHostName() const override { return "router.test"; }
    bool IsAddressValid(QString const& address, System::HttpTimeouts const& t) const override
    {
        const_cast<ScriptedHttpController*>(this)->Record("check " + address + " " + SetName(t));
        return true;
    }

    // The name of the device's time-out set with these values.
    static QString SetName(System::HttpTimeouts const& t)
    {
        auto const same = [&t](System::HttpTimeouts const& set) {
            return t.GetResolveTimeout() == set.GetResolveTimeout() &&
                   t.GetConnectTimeout() == set.GetConnectTimeout() && t.GetSendTimeout() == set.GetSendTimeout() &&
                   t.GetReceiveTimeout() == set.GetReceiveTimeout();
        };
        if (same(Device::ShortPollingTimeouts))
            return "short";
        if (same(Device::LongPollingTimeouts))
            return "long";
        if (same(Device::FirmwareUpdatePollingTimeouts))
            return "firmware";
        if (same(Device::NetworkSelectionPollingTimeouts))
            return "selection";
        return "other";
    }

private:
    bool Call(QString const& operation, System::HttpTimeouts const& timeouts)
    {
        Record(operation + " " + SetName(timeouts));
        System::CriticalSectionLock guard(lock_);
        return results_.value(operation.section(' ', 0, 0), true);
    }

    void Record(QString const& line)
    {
        {
            System::CriticalSectionLock guard(lock_);
            journal_ << line;
        }
        called_.Set();
    }

    mutable System::CriticalSection lock_;
    QStringList answers_;
    std::function<QString()> fetchNote_;
    int taken_ = 0;
    QMap<QString, bool> results_;
    QList<Network::Private::Facilities::NetworkInfo> networks_;
    QList<QSharedPointer<Network::Messages::IncomingSimpleSmsMessage>> unread_;
    QSharedPointer<Network::Messages::OutgoingSmsMessage> lastSms_;
    QStringList journal_;
    mutable System::EventHandle called_ = System::EventHandle::CreateAutoResetEvent();
};

} // namespace Testing
} // namespace Zorv

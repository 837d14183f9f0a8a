#pragma once

#include "Basis/Network/Messages/IncomingSmsMessages.h"
#include "Basis/Network/Messages/UssdMessages.h"
#include "Basis/System/Environment.h"
#include "ModemLink/Network/DeviceManager.h"
#include "ModemLink/Network/Private/VadApi/VadApiDevice.h"
#include "tests/ModemLink/Network/Private/VadApi/FakeVadKit.h"
#include "tests/support/LogCapture.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/RecordedDeviceManager.h"

#include <QStringList>
#include <atomic>
#include <gtest/gtest.h>

namespace Zorv {
namespace Testing {

// The kit-bound device in a real device manager over the in-process fake kit,
// on a tick count the test sets. Its own poll is too slow to come during a
// test: tests run passes with Poll(). The manager's events are recorded as
// text: the state's short name, "info", "ip ADDRESS", "enter 1", "preference 0", ...
class VadApiFixture : public testing::Test
{
public:
    using Device = Network::Private::VadApiDevice;

    // No timer of the device comes by itself during a test (about three hours a "second").
    static constexpr int SlowSecondMilliseconds = 10000000;

    VadApiFixture()
    {
        ticks = 100000;
        kit.Reset();
        Network::Private::VadApiKit::SetInProcessEntryPoints(&FakeVadKit::EntryPoints());
        Device::SetSecondMilliseconds(SlowSecondMilliseconds);
        System::Environment::SetTickCountSource(&Ticks);
        RecordCompletions();
    }

    ~VadApiFixture() override
    {
        manager.Stop();
        Network::Private::VadApiKit::SetInProcessEntryPoints(nullptr);
        Device::SetSecondMilliseconds(1000);
        System::Environment::SetTickCountSource(nullptr);
    }

    // Registers and starts the device.
    void Start()
    {
        manager.RegisterDevice(Network::DEVICE_KIND_Vad);
        device = Device::GetInstance();
        manager.Start();
    }

    // Starts the device and polls until the modem is open and its SIM read.
    void StartWithModem()
    {
        Start();
        device->Poll();
        TakeEvents();
        kit.ClearCalls();
    }

    void RecordCompletions()
    {
        using Network::DEVICE_KIND;
        auto const completion = [this](char const* name) {
            return [this, name](DEVICE_KIND, bool success) {
                recorded.Record(QString("%1 %2").arg(name).arg(success));
            };
        };
        manager.EnterPasswordCompleted.Add(completion("enter"));
        manager.ResetPasswordCompleted.Add(completion("reset"));
        manager.ChangePasswordCompleted.Add(completion("change"));
        manager.EnablePasswordCompleted.Add(completion("enable"));
        manager.DisablePasswordCompleted.Add(completion("disable"));
        manager.EnterCardUnlockCodeCompleted.Add(completion("unlock"));
        manager.ConnectionModePreferenceChangeCompleted.Add(completion("preference"));
        manager.NetworkSelectionCompleted.Add(completion("selection"));
        manager.NetworkListRetrievalCompleted.Add(
            [this](DEVICE_KIND, bool success, Network::DeviceEventSet::NetworkMap networks) {
                QStringList entries;
                for (auto entry = networks.constBegin(); entry != networks.constEnd(); ++entry)
                    entries << QString("%1=%2").arg(entry.key()).arg(entry.value());
                recorded.Record(QString("networks %1 [%2]").arg(success).arg(entries.join("; ")));
            });
    }

    // Also records the network, session and message events:
    // "found NAME BSID STRENGTH PERCENT", "not found", "failed PHASE",
    // "received DESCRIPTION" (Describe), "started ID parts N", "sent ID REFERENCE", "not sent ID CODE".
    void RecordLinkEvents()
    {
        using Network::DEVICE_KIND;
        manager.ScanningSucceeded.Add([this](DEVICE_KIND, QString name, QString station, int, int strength, double,
                                             int, int percent) {
            recorded.Record(QString("found %1 %2 %3 %4").arg(name, station).arg(strength).arg(percent));
        });
        manager.ScanningFailed.Add([this](DEVICE_KIND) { recorded.Record("not found"); });
        manager.ConnectionFailed.Add([this](DEVICE_KIND, QString phase) { recorded.Record("failed " + phase); });
        manager.MessageReceived.Add(
            [this](DEVICE_KIND, MessagePointer message) { recorded.Record("received " + Describe(message)); });
        manager.MessageSendingStarted.Add([this](DEVICE_KIND, MessagePointer message) {
            recorded.Record(QString("started %1 parts %2")
                                .arg(message->GetMessageId())
                                .arg(message->GetProperty<unsigned char>("partsCount")));
        });
        manager.MessageSendingSucceeded.Add([this](DEVICE_KIND, QString id, int reference) {
            recorded.Record(QString("sent %1 %2").arg(id).arg(reference));
        });
        manager.MessageSendingFailed.Add(
            [this](DEVICE_KIND, QString id, int code) { recorded.Record(QString("not sent %1 %2").arg(id).arg(code)); });
    }

    using MessagePointer = Network::Device::MessagePointer;

    // A received message as "KIND ADDRESS 'TEXT' ..." with the fields that tell its kind.
    static QString Describe(MessagePointer const& message)
    {
        QString const kind = Network::MESSAGE_KIND_ToString(message->GetKind()).remove("MESSAGE_KIND_");
        QString text = QString("%1 %2 '%3'").arg(kind, message->GetAddress(), message->GetContent());
        switch (message->GetKind())
        {
        case Network::MESSAGE_KIND_IncomingSmsStatusReport:
            return text + QString(" ref %1 status %2")
                              .arg(message->GetProperty<unsigned short>("messageReference"))
                              .arg(message->GetProperty<unsigned char>("statusCode"));
        case Network::MESSAGE_KIND_IncomingIncompleteSms:
        {
            auto const incomplete = message.staticCast<Network::Messages::IncomingIncompleteSmsMessage>();
            return text + QString(" %1/%2 ref %3")
                              .arg(incomplete->GetReadyPartsCount())
                              .arg(incomplete->GetPartsCount())
                              .arg(incomplete->GetMessageReference());
        }
        case Network::MESSAGE_KIND_IncomingUssd:
        {
            // An answer to no request is a dialogue of its own, under its own message id.
            QString const chat = message->GetProperty<QString>("chatId");
            return text + QString(" status %1 chat %2")
                              .arg(static_cast<int>(message->GetProperty<Network::Messages::USSD_STATUS>("ussdStatus")))
                              .arg(chat == message->GetMessageId() ? QString("(own)") : chat);
        }
        default:
            return text;
        }
    }

    // The events so far, once the device's worker has run what it had queued.
    QStringList TakeEvents() { return recorded.Take(); }
    bool WaitForEvent(QString const& event) { return recorded.WaitFor(event); }

    Network::NetworkStatistics Statistics()
    {
        Network::NetworkStatistics statistics;
        device->UpdateNetworkStatisticsSignal(statistics);
        device->UpdateNetworkStatisticsConnectionMode(statistics);
        device->UpdateNetworkStatisticsPasswordProtectionMode(statistics);
        device->UpdateNetworkStatisticsPasswordsTriesRemained(statistics);
        device->UpdateNetworkStatisticsNetworkName(statistics);
        return statistics;
    }

    static uint32_t Ticks() { return ticks; }
    static inline std::atomic<uint32_t> ticks{0};

    LogCapture log;
    FakeVadKit& kit = FakeVadKit::Get();
    RecordedDeviceManager recorded{Network::DEVICE_KIND_Vad};
    Network::DeviceManager& manager = recorded.manager;
    Device* device = nullptr;
};

// The fixture with the network, session and message events recorded, over a
// modem whose SIM is unlocked.
class VadApiLinkFixture : public VadApiFixture
{
public:
    VadApiLinkFixture()
    {
        RecordLinkEvents();
        kit.pinStatus = 1;
    }
};

} // namespace Testing
} // namespace Zorv

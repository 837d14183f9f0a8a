#pragma once

#include "Basis/Network/Messages/IncomingSmsMessages.h"
#include "Basis/Network/Messages/UssdMessages.h"
#include "Basis/System/EventHandle.h"
#include "ModemLink/Network/DeviceManager.h"
#include "ModemLink/Network/Private/EmulatedDevice.h"
#include "ModemLink/Network/Private/Facilities/DeviceEmulatorCalls.h"
#include "tests/support/DeviceEmulatorProcess.h"
#include "tests/support/LogCapture.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

namespace Zorv {
namespace Testing {

inline QString Set(QString const& property, QString const& jsonValue)
{
    return QString(R"({"set": "%1", "value": %2})").arg(property, jsonValue);
}

// The real emulated main device in a started device manager, linked by its own
// reconnect timer to the real emulator program; the manager's events are recorded.
class EmulatedDeviceFixture : public testing::Test
{
protected:
    EmulatedDeviceFixture() : manager(Network::DeviceManager::SignalThresholdsDelegate(&Thresholds))
    {
        Network::Private::EmulatedDevice::SetReconnectInterval(20);
        manager.DeviceStateChanged.Add([this](Network::DEVICE_KIND kind, Network::DEVICE_STATE state) {
            if (kind == Network::DEVICE_KIND_Emulated)
                Record(Network::DeviceStateHelper::DEVICE_STATE_ToString(state).remove("DEVICE_STATE_"));
        });
        manager.IpAddressChanged.Add([this](Network::DEVICE_KIND, QString address) { Record("ip " + address); });
        manager.ConnectionFailed.Add([this](Network::DEVICE_KIND, QString phase) { Record("failed " + phase); });
        RecordCompletion(manager.EnterPasswordCompleted, "pin");
        RecordCompletion(manager.ResetPasswordCompleted, "puk");
        RecordCompletion(manager.ChangePasswordCompleted, "change");
        RecordCompletion(manager.EnablePasswordCompleted, "enable");
        RecordCompletion(manager.DisablePasswordCompleted, "disable");
        RecordCompletion(manager.EnterCardUnlockCodeCompleted, "unlock");
        manager.BatteryStatusChanged.Add([this](Network::DEVICE_KIND, bool discharging, int level) {
            Record(QString("battery %1 %2").arg(discharging).arg(level));
        });
        RecordFirmware();
        RecordMessages();
        manager.SetDeviceEmulatorPipeName(Network::Private::Facilities::DeviceEmulatorCalls::PipeName);
        manager.SetProductVersion("1.0");
        manager.RegisterDevice(Network::DEVICE_KIND_Emulated);
        device = Network::Private::EmulatedDevice::GetInstance();
    }

    ~EmulatedDeviceFixture() override { manager.Stop(); }

    static Network::SignalThresholds Thresholds(Network::DEVICE_MODEL) { return Network::SignalThresholds(-124, -11); }

    // Starts the emulator with the scenario, then the manager, whose device links to it.
    void Run(QStringList const& scenario)
    {
        emulator.reset(new DeviceEmulatorProcess(scenario));
        ASSERT_TRUE(emulator->IsListening());
        manager.Start();
        ASSERT_TRUE(emulator->WaitForLine("RefreshConfiguration true"));
    }

    void RecordFirmware()
    {
        manager.FirmwareUpdateDetected.Add([this](Network::DEVICE_KIND) { Record("firmware detected"); });
        manager.FirmwareUpdateDownloading.Add(
            [this](Network::DEVICE_KIND, int percent) { Record("firmware downloading " + QString::number(percent)); });
        manager.FirmwareUpdateInstalling.Add(
            [this](Network::DEVICE_KIND, int percent) { Record("firmware installing " + QString::number(percent)); });
        manager.FirmwareUpdateCompleted.Add([this](Network::DEVICE_KIND, Network::FIRMWARE_UPDATE_RESULT result) {
            Record("firmware " + Network::FIRMWARE_UPDATE_RESULT_ToString(result).remove("FIRMWARE_UPDATE_RESULT_"));
        });
    }

    // "sent REFERENCE", "not sent ID ERROR", "sms ADDRESS CONTENT", "report REFERENCE
    // STATUS ADDRESS", "ussd STATUS CONTENT|CHAT" (no chat: empty).
    void RecordMessages()
    {
        manager.MessageSendingSucceeded.Add(
            [this](Network::DEVICE_KIND, QString, int reference) { Record("sent " + QString::number(reference)); });
        manager.MessageSendingFailed.Add([this](Network::DEVICE_KIND, QString id, int error) {
            Record("not sent " + id + " " + QString::number(error));
        });
        manager.MessageReceived.Add([this](Network::DEVICE_KIND, QSharedPointer<Network::Message> message) {
            switch (message->GetKind())
            {
            case Network::MESSAGE_KIND_IncomingSmsStatusReport:
            {
                auto const report = message.staticCast<Network::Messages::IncomingSmsStatusReportMessage>();
                Record(QString("report %1 %2 %3")
                           .arg(report->GetMessageReference())
                           .arg(report->GetStatusCode())
                           .arg(report->GetAddress()));
                break;
            }
            case Network::MESSAGE_KIND_IncomingUssd:
            {
                auto const answer = message.staticCast<Network::Messages::IncomingUssdMessage>();
                // An answer outside a chat is its own chat.
                QString const chatId = answer->GetChatId() == answer->GetMessageId() ? QString() : answer->GetChatId();
                Record(QString("ussd %1 %2|%3").arg(static_cast<int>(answer->GetUssdStatus())).arg(answer->GetContent(), chatId));
                break;
            }
            default:
                Record("sms " + message->GetAddress() + " " + message->GetContent());
                break;
            }
        });
    }

    void RecordCompletion(System::Event<void(Network::DEVICE_KIND, bool)>& event, QString const& name)
    {
        event.Add([this, name](Network::DEVICE_KIND, bool success) { Record(name + (success ? " true" : " false")); });
    }

    void Record(QString const& event)
    {
        System::CriticalSectionLock guard(lock);
        events << event;
        eventArrived.Set();
    }

    // Waits until the events, in order, have been raised; they and those before are consumed.
    bool WaitForEvents(QStringList const& expected)
    {
        for (QString const& event : expected)
        {
            for (;;)
            {
                {
                    System::CriticalSectionLock guard(lock);
                    int const at = events.indexOf(event);
                    if (at >= 0)
                    {
                        events = events.mid(at + 1);
                        break;
                    }
                }
                if (!eventArrived.WaitOne(60000))
                    return false;
            }
        }
        return true;
    }

    // Waits until count events start with the prefix; returns them, in order, consuming nothing.
    QStringList WaitForEventsStartingWith(QString const& prefix, int count)
    {
        for (;;)
        {
            QStringList found;
            {
                System::CriticalSectionLock guard(lock);
                for (QString const& event : events)
                {
                    if (event.startsWith(prefix))
                        found << event;
                }
            }
            if (found.size() >= count || !eventArrived.WaitOne(60000))
                return found;
        }
    }

    QString StateName() const
    {
        return Network::DeviceStateHelper::DEVICE_STATE_ToString(device->GetDeviceState()).remove("DEVICE_STATE_");
    }

    // The events so far, without the state the refresh that flushes them tells.
    QStringList TakeEvents()
    {
        int from = 0;
        {
            System::CriticalSectionLock guard(lock);
            from = events.size();
        }
        QString const before = StateName();
        device->RefreshDeviceState();
        QString const after = StateName();
        System::CriticalSectionLock guard(lock);
        QStringList taken = events;
        events.clear();
        // A change queued on the device's worker may run just before the refresh
        // (which then tells the new state a second time) or just after it (the
        // told old state then precedes the new one).
        QStringList const tail = taken.mid(from);
        bool const toldAfter = before == after || tail.count(after) >= 2;
        int const own = tail.lastIndexOf(toldAfter ? after : before);
        if (own >= 0)
            taken.removeAt(from + own);
        return taken;
    }

    LogCapture log;
    Network::DeviceManager manager;
    Network::Private::EmulatedDevice* device = nullptr;
    std::unique_ptr<DeviceEmulatorProcess> emulator;
    System::CriticalSection lock;
    QStringList events;
    System::EventHandle eventArrived = System::EventHandle::CreateAutoResetEvent();
};

} // namespace Testing
} // namespace Zorv

#pragma once

#include "Basis/Network/Message.h"
#include "Basis/Network/NetworkInterfaceFiles.h"
#include "Basis/System/Environment.h"
#include "Basis/System/GlobalCriticalSection.h"
#include "Basis/System/RuntimePaths.h"
#include "Basis/System/Settings.h"
#include "ModemLink/Network/DeviceManager.h"
#include "ModemLink/Network/Private/ComPortDevice.h"
#include "ModemLink/Network/Private/Facilities/AtTimeBase.h"
#include "ModemLink/Network/Private/SerialPortRecords.h"
#include "tests/support/FakeModemProcess.h"
#include "tests/support/ForkedChild.h"
#include "tests/support/LogCapture.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestRoot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <thread>

namespace {

using namespace Zorv::Network;
using Zorv::Network::Private::ComPortDevice;
using Zorv::Network::Private::Facilities::AtTimeBase;
using Zorv::System::Settings;
using Zorv::Testing::ChildChannel;
using Zorv::Testing::FakeModemProcess;
using Zorv::Testing::ForkedChild;
using Zorv::Testing::LogCapture;

std::atomic<uint32_t> comPortDeviceNow{100000};

// Only guards against a hang, far above the normal time: a held port's search
// of 200 checks takes a few seconds alone and over 30 on a loaded machine.
std::chrono::seconds const ComPortDeviceHangGuard(100);

// Creeps by a millisecond a reading, so that a scan start and a report are never the same tick.
[[maybe_unused]] uint32_t ComPortDeviceTicks()
{
    return comPortDeviceNow++;
}

// The serial modem device in a device manager, over fake modems offered as
// extra serial ports; its device states and the events the tests look at are
// recorded as words. A device second lasts 20 ms unless a test says otherwise.
class ComPortDeviceTest : public testing::Test
{
protected:
    explicit ComPortDeviceTest(QList<DEVICE_MODEL> const& enabledModels = {DEVICE_MODEL_Huawei,
                                                                            DEVICE_MODEL_VelantaZjtMarlo,
                                                                            DEVICE_MODEL_AlcatelLteOneTouch,
                                                                            DEVICE_MODEL_AlcatelOneTouch})
        : manager_(DeviceManager::SignalThresholdsDelegate(&Thresholds))
    {
        AtTimeBase::Default = AtTimeBase(50, 500);
        ComPortDevice::SetSecondMilliseconds(20);
        Settings::InitializeSettings("ComPortDeviceTest");
        Settings::SetGlobalString("PppdProgram", Zorv::Testing::GetBuildBinaryDirectory() + "/FakePppd");
        EXPECT_TRUE(sysfs_.isValid());
        NetworkInterfaceFiles::SetSysfsRoot(sysfs_.path());
        manager_.DeviceStateChanged.Add([this](DEVICE_KIND kind, DEVICE_STATE state) {
            if (kind == DEVICE_KIND_ComPort)
                Record(DeviceStateHelper::DEVICE_STATE_ToString(state).remove("DEVICE_STATE_"));
        });
        manager_.ScanningSucceeded.Add([this](DEVICE_KIND, QString name, QString, int, int, double, int, int) {
            Record("succeeded");
            Record("succeeded " + name);
        });
        manager_.ScanningFailed.Add([this](DEVICE_KIND) { Record("failed"); });
        manager_.ConnectionFailed.Add([this](DEVICE_KIND, QString phase) { Record("ConnectionFailed " + phase); });
        manager_.IpAddressChanged.Add([this](DEVICE_KIND, QString address) { Record("ip " + address); });
        manager_.MessageReceived.Add([this](DEVICE_KIND, DeviceEventSet::MessagePointer message) {
            {
                std::lock_guard<std::mutex> guard(mutex_);
                messages_ << message;
            }
            Record("MessageReceived");
        });
        manager_.MessageSendingFailed.Add([this](DEVICE_KIND, QString id, int code) {
            Record(QString("MessageSendingFailed %1 %2").arg(id).arg(code));
        });
        auto completion = [this](char const* name) {
            return [this, name](DEVICE_KIND, bool success) {
                Record(QString(name) + (success ? " true" : " false"));
            };
        };
        manager_.EnterPasswordCompleted.Add(completion("EnterPasswordCompleted"));
        manager_.ResetPasswordCompleted.Add(completion("ResetPasswordCompleted"));
        manager_.EnterCardUnlockCodeCompleted.Add(completion("EnterCardUnlockCodeCompleted"));
        manager_.NetworkSelectionCompleted.Add(completion("NetworkSelectionCompleted"));
        manager_.DeviceMessageCacheInitialized.Add([this](DEVICE_KIND, DeviceEventSet::MessageList messages) {
            {
                std::lock_guard<std::mutex> guard(mutex_);
                cache_ = messages;
            }
            Record(QString("cache %1").arg(messages.size()));
        });
        manager_.RegisterDevice(DEVICE_KIND_ComPort);
        device_ = ComPortDevice::GetInstance();
        for (DEVICE_MODEL model : enabledModels)
            device_->EnableDeviceModel(model);
    }

    ~ComPortDeviceTest() override
    {
        manager_.Stop();
        ComPortDevice::SetSerialPortSource(nullptr);
        ComPortDevice::SetCdromActions(nullptr);
        NetworkInterfaceFiles::SetSysfsRoot(QString());
        ComPortDevice::SetSecondMilliseconds(1000);
        Zorv::System::Environment::SetTickCountSource(nullptr);
    }

    static SignalThresholds Thresholds(DEVICE_MODEL) { return SignalThresholds(-124, -11); }

    // Offers the modem's ports and starts the manager, which starts the search.
    // Asserted by the case: a modem that did not start ends it at once, not
    // after a wait for a search that never began.
    testing::AssertionResult Plug(FakeModemProcess& modem)
    {
        if (!modem.IsReady())
            return testing::AssertionFailure() << "the fake modem did not start";
        Settings::SetGlobalString("ExtraSerialPorts", modem.GetPortPath("at") + ";" + modem.GetPortPath("modem"));
        manager_.Start();
        return testing::AssertionSuccess();
    }

    // The modem's ports leave the list, as an unplugged modem's do.
    static void Unplug() { Settings::SetGlobalString("ExtraSerialPorts", QString()); }

    // Lists the modem's ports once: a held port's search makes 200 checks, which
    // would otherwise read the settings each.
    static void ListPortsOnce(FakeModemProcess& modem)
    {
        QList<Zorv::Network::Private::SerialPortRecord> const ports =
            Zorv::Network::Private::ReadSerialPorts(modem.GetPortPath("at") + ";" + modem.GetPortPath("modem"));
        ComPortDevice::SetSerialPortSource([ports] { return ports; });
    }

    // A second process takes the lock of the modem's AT port and keeps it until told to quit.
    static std::unique_ptr<ForkedChild> HoldPort(FakeModemProcess& modem)
    {
        QString const lockName = "ZorvLCK_" + QFileInfo(modem.GetPortPath()).fileName();
        std::unique_ptr<ForkedChild> holder(new ForkedChild([lockName](ChildChannel& channel) {
            Zorv::System::GlobalCriticalSection lock(lockName);
            if (!lock.TryLock())
                return 1;
            channel.Send('l');
            channel.Receive(60000);
            return 0;
        }));
        EXPECT_EQ(holder->GetChannel().Receive(), 'l');
        return holder;
    }

    void Record(QString const& state)
    {
        std::lock_guard<std::mutex> guard(mutex_);
        states_ << state;
        changed_.notify_all();
    }

    // A failure names the words recorded meanwhile: a state that came in the
    // awaited one's place shows there.
    testing::AssertionResult Await(QString const& entry, int count = 1,
                                   std::chrono::seconds bound = ComPortDeviceHangGuard)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        if (changed_.wait_for(lock, bound, [&] { return states_.count(entry) >= count; }))
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "\"" << entry.toStdString() << "\" " << count << " times not recorded in "
                                           << bound.count() << " s; recorded: " << states_.join(", ").toStdString();
    }

    int Count(QString const& entry)
    {
        std::lock_guard<std::mutex> guard(mutex_);
        return states_.count(entry);
    }

    // Two more polls of the controller: the device has polled many times meanwhile.
    static bool AwaitControllerPolls(FakeModemProcess& modem)
    {
        int const polls = modem.GetJournal().count("AT+COPS=3,2");
        auto const deadline = std::chrono::steady_clock::now() + ComPortDeviceHangGuard;
        while (std::chrono::steady_clock::now() < deadline)
        {
            if (modem.GetJournal().count("AT+COPS=3,2") >= polls + 2)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    // The log is the only trace of a step that changes no state.
    bool AwaitLog(QString const& text, int count = 1)
    {
        auto const deadline = std::chrono::steady_clock::now() + ComPortDeviceHangGuard;
        while (std::chrono::steady_clock::now() < deadline)
        {
            if (log_.ReadAll().count(text) >= count)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    // A search of the presence check that began after this call has ended.
    bool AwaitFullSearchPass()
    {
        QString const search = "ComPortDevice::Invoker_InitializeDeviceStep1()";
        return AwaitLog(search, log_.ReadAll().count(search) + 2);
    }

    QStringList States()
    {
        std::lock_guard<std::mutex> guard(mutex_);
        return states_;
    }

    // The recorded words from the given position on.
    QStringList StatesFrom(int position)
    {
        std::lock_guard<std::mutex> guard(mutex_);
        return states_.mid(position);
    }

    DeviceEventSet::MessageList Messages()
    {
        std::lock_guard<std::mutex> guard(mutex_);
        return messages_;
    }

    DeviceEventSet::MessageList Cache()
    {
        std::lock_guard<std::mutex> guard(mutex_);
        return cache_;
    }

    // An interface of the given driver in the sysfs fixture.
    void AddInterface(QString const& name, QString const& driver)
    {
        QString const root = sysfs_.path();
        QString const device = root + "/devices/usb1/1-2/1-2:1.2";
        ASSERT_TRUE(QDir().mkpath(device) && QDir().mkpath(root + "/bus/drivers/" + driver) &&
                    QDir().mkpath(root + "/class/net/" + name));
        ASSERT_TRUE(QFile::link(root + "/bus/drivers/" + driver, device + "/driver"));
        ASSERT_TRUE(QFile::link(device, root + "/class/net/" + name + "/device"));
    }

    // An interface that is up, with its byte counters, in the sysfs fixture.
    void SetCounters(QString const& name, long long received, long long sent)
    {
        QString const folder = sysfs_.path() + "/class/net/" + name;
        ASSERT_TRUE(Zorv::Testing::WriteTestFile(folder + "/flags", "0x1003\n"));
        ASSERT_TRUE(Zorv::Testing::WriteTestFile(folder + "/operstate", "up\n"));
        ASSERT_TRUE(Zorv::Testing::WriteTestFile(folder + "/statistics/rx_bytes", QByteArray::number(received)));
        ASSERT_TRUE(Zorv::Testing::WriteTestFile(folder + "/statistics/tx_bytes", QByteArray::number(sent)));
    }

    // What the stand-in pppd plays at its next run.
    static void SetPppdScenario(QString const& scenario)
    {
        ASSERT_TRUE(Zorv::Testing::WriteTestFile(PppdFolder() + "/scenario", scenario.toUtf8()));
    }

    static QString PppdFolder() { return Zorv::System::RuntimePaths::GetRoot() + "/fakepppd"; }

    static QString PppdJournal()
    {
        QFile file(PppdFolder() + "/journal");
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    LogCapture log_;
    QTemporaryDir sysfs_;
    DeviceManager manager_;
    ComPortDevice* device_ = nullptr;
    std::mutex mutex_;
    std::condition_variable changed_;
    QStringList states_;
    DeviceEventSet::MessageList messages_;
    DeviceEventSet::MessageList cache_;
};

} // namespace

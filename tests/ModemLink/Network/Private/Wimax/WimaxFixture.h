#pragma once

#include "Basis/System/EventHandle.h"
#include "Basis/System/RuntimePaths.h"
#include "ModemLink/Network/DeviceManager.h"
#include "ModemLink/Network/Private/Wimax/BeceemDevice.h"
#include "ModemLink/Network/Private/Wimax/WimaxTimeBase.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestRoot.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QThread>
#include <QVector>
#include <cstring>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <initializer_list>
#include <string>

namespace Zorv {
namespace Testing {

// The Beceem device in a real device manager over the fake WiMAX library,
// copied as Beceem/libxvi010.so into a folder of the test and loaded through
// dlopen; the controls are reached through the same file. The manager's events
// are recorded as text: the state ("Ready"), "scanned NAME QUALITY STRENGTH
// PERCENT", "scan failed", "failed PHASE", "ip ADDRESS".
class WimaxFixture : public testing::Test
{
public:
    using Device = Network::Private::BeceemDevice;

    // Status values of the library.
    static constexpr int READY = 4;
    static constexpr int CONNECTING = 6;
    static constexpr int DATA_CONNECTED = 7;

    WimaxFixture() : manager(Network::DeviceManager::SignalThresholdsDelegate([this](Network::DEVICE_MODEL) {
                         return Network::SignalThresholds(strengthThreshold, qualityThreshold);
                     }))
    {
        savedTimeBase_ = Network::Private::WimaxTimeBase::Default;
        Network::Private::WimaxTimeBase::Default = Network::Private::WimaxTimeBase{20, 5, 5, 60000};
        RecordEvents();
    }

    ~WimaxFixture() override
    {
        manager.Stop();
        Network::DeviceManager::SetDeviceFactory(Network::DEVICE_KIND_Beceem, Network::DeviceManager::DeviceFactory());
        Network::Private::CommonApiDevice::SetLibraryDirectory(QString());
        Network::Private::WimaxTimeBase::Default = savedTimeBase_;
        if (handle_ != nullptr)
            ::dlclose(handle_);
    }

    // The library (none when empty) in the test's folder, the factory of the kind.
    void Install(QString const& library = "libFakeWimax.so")
    {
        folder_ = System::RuntimePaths::GetRoot() + "/wimax";
        ASSERT_TRUE(QDir().mkpath(folder_ + "/Beceem"));
        Network::Private::CommonApiDevice::SetLibraryDirectory(folder_);
        Network::DeviceManager::SetDeviceFactory(Network::DEVICE_KIND_Beceem, [](Network::DeviceManager* owner) {
            return Device::CreateInstance(owner, "5.2", "5.2.81");
        });
        if (library.isEmpty())
            return;
        QString const path = folder_ + "/Beceem/libxvi010.so";
        ASSERT_TRUE(QFile::copy(GetBuildBinaryDirectory() + "/" + library, path));
        handle_ = ::dlopen(QFile::encodeName(path).constData(), RTLD_NOW);
        ASSERT_NE(handle_, nullptr);
        Control<void (*)()>("FakeWimax_Reset")();
        SetDeviceInfoAnswer(DeviceInfoAnswer(5, 2, 81, "5.2"));
    }

    // Installs the whole library, registers and starts the device with one card
    // of index 1 in the given library status, answering the device information.
    void StartWithCard(int status = READY)
    {
        Install();
        SetCards({1});
        SetDeviceStatus(status, 7);
        Register();
        manager.Start();
        device->RefreshDeviceState();
    }

    void Register()
    {
        manager.RegisterDevice(Network::DEVICE_KIND_Beceem);
        device = Device::GetInstance();
    }

    template <typename Function>
    Function Control(char const* name)
    {
        auto const function = reinterpret_cast<Function>(::dlsym(handle_, name));
        EXPECT_NE(function, nullptr) << name;
        return function;
    }

    void SetResult(char const* entryPoint, int result)
    {
        Control<void (*)(char const*, int)>("FakeWimax_SetResult")(entryPoint, result);
    }
    void QueueResult(char const* entryPoint, int result)
    {
        Control<void (*)(char const*, int)>("FakeWimax_QueueResult")(entryPoint, result);
    }
    int Calls(char const* entryPoint) { return Control<int (*)(char const*)>("FakeWimax_GetCalls")(entryPoint); }
    int TotalCalls() { return Control<int (*)()>("FakeWimax_GetTotalCalls")(); }
    int LastDeviceIndex(char const* entryPoint)
    {
        return Control<int (*)(char const*)>("FakeWimax_GetLastDeviceIndex")(entryPoint);
    }
    void SetCards(std::initializer_list<unsigned char> indexes)
    {
        QVector<unsigned char> const list(indexes);
        Control<void (*)(unsigned char const*, int)>("FakeWimax_SetCards")(list.constData(), list.size());
    }
    void SetDeviceStatus(int status, int progress)
    {
        Control<void (*)(int, int)>("FakeWimax_SetDeviceStatus")(status, progress);
    }
    void SetDeviceInfoAnswer(QByteArray const& answer)
    {
        Control<void (*)(unsigned char const*, int)>("FakeWimax_SetDeviceInfoAnswer")(
            reinterpret_cast<unsigned char const*>(answer.constData()), answer.size());
    }
    bool ReportInsertRemove(int presence)
    {
        return Control<bool (*)(int8_t)>("FakeWimax_ReportInsertRemove")(static_cast<int8_t>(presence));
    }
    bool ReportConnection(int deviceIndex, int response)
    {
        return Control<bool (*)(unsigned char, int)>("FakeWimax_ReportConnection")(
            static_cast<unsigned char>(deviceIndex), response);
    }
    bool ReportStatus(int deviceIndex, int status, int reason = 0, int progress = 7)
    {
        return Control<bool (*)(unsigned char, int, int, int)>("FakeWimax_ReportStatus")(
            static_cast<unsigned char>(deviceIndex), status, reason, progress);
    }
    bool ReportSearch(int deviceIndex, QByteArray const& list, uint32_t progress)
    {
        return Control<bool (*)(unsigned char, unsigned char const*, uint32_t, uint32_t)>("FakeWimax_ReportSearch")(
            static_cast<unsigned char>(deviceIndex), reinterpret_cast<unsigned char const*>(list.constData()),
            static_cast<uint32_t>(list.size()), progress);
    }
    bool ReportChipsetMessage(QByteArray const& message)
    {
        return Control<bool (*)(unsigned char const*, int)>("FakeWimax_ReportChipsetMessage")(
            reinterpret_cast<unsigned char const*>(message.constData()), message.size());
    }

    // The messages sent to the chipset so far, once there are at least count of them.
    QStringList WaitJournal(int count)
    {
        QByteArray text(65536, '\0');
        Control<int (*)(int, int, char*, int)>("FakeWimax_WaitJournal")(count, 60000, text.data(), text.size());
        return QString::fromLatin1(text.constData()).split('\n', Qt::SkipEmptyParts);
    }
    void ClearJournal() { Control<void (*)()>("FakeWimax_ClearJournal")(); }

    // The chipset's device-information answer.
    static QByteArray DeviceInfoAnswer(quint64 major, quint64 minor, quint64 build, QByteArray const& driver)
    {
        QByteArray answer(218, '\0');
        answer[0] = 7;
        answer[2] = 1;
        quint64 const parts[] = {major, minor, build};
        std::memcpy(answer.data() + 4, parts, sizeof parts);
        std::memcpy(answer.data() + 28, driver.constData(), static_cast<size_t>(driver.size()));
        char const mac[] = {0x00, 0x1d, static_cast<char>(0xe1), 0x01, 0x02, 0x03};
        std::memcpy(answer.data() + 212, mac, sizeof mac);
        return answer;
    }

    void RecordEvents()
    {
        manager.DeviceStateChanged.Add([this](Network::DEVICE_KIND kind, Network::DEVICE_STATE state) {
            if (kind == Network::DEVICE_KIND_Beceem)
                Record(Network::DeviceStateHelper::DEVICE_STATE_ToString(state).remove("DEVICE_STATE_"));
        });
        manager.ScanningSucceeded.Add([this](Network::DEVICE_KIND, QString name, QString, int quality, int strength,
                                             double, int, int percent) {
            Record(QString("scanned %1 %2 %3 %4").arg(name).arg(quality).arg(strength).arg(percent));
        });
        manager.ScanningFailed.Add([this](Network::DEVICE_KIND) { Record("scan failed"); });
        manager.ConnectionFailed.Add([this](Network::DEVICE_KIND, QString phase) { Record("failed " + phase); });
        manager.IpAddressChanged.Add([this](Network::DEVICE_KIND, QString address) { Record("ip " + address); });
    }

    void Record(QString const& event)
    {
        System::CriticalSectionLock guard(lock_);
        events_ << event;
        eventArrived_.Set();
    }

    // Waits until the event has been raised; it and those before it are consumed.
    bool WaitForEvent(QString const& event)
    {
        for (;;)
        {
            {
                System::CriticalSectionLock guard(lock_);
                int const at = events_.indexOf(event);
                if (at >= 0)
                {
                    events_ = events_.mid(at + 1);
                    return true;
                }
            }
            if (!eventArrived_.WaitOne(60000))
                return false;
        }
    }

    // Waits until the log holds the line: the LED queue writes on a thread of its own.
    bool WaitForLogLine(QString const& line)
    {
        QDeadlineTimer const deadline(60000);
        while (!log.ReadAll().contains(line))
        {
            if (deadline.hasExpired())
                return false;
            QThread::msleep(5);
        }
        return true;
    }

    // The events raised so far, once everything the device's queue holds has run.
    QStringList TakeEvents()
    {
        FlushDeviceQueue();
        System::CriticalSectionLock guard(lock_);
        QStringList taken = events_;
        events_.clear();
        return taken;
    }

    // Runs an empty call through the device's worker queue and waits for it.
    void FlushDeviceQueue()
    {
        // The queue is the device's own; a subclass of the base reaches it.
        struct QueueAccess : Network::Device
        {
            using Network::Device::GetWorkerQueue;
        };
        auto const getQueue = &QueueAccess::GetWorkerQueue;
        QSharedPointer<System::SingleThreadSynchronizeInvoke> const queue = (device->*getQueue)();
        if (!queue.isNull())
            queue->InvokeNowOrSync(System::Delegate<void()>([]() {}));
    }

    LogCapture log;
    int strengthThreshold = -124;
    int qualityThreshold = -11;
    Network::DeviceManager manager;
    Device* device = nullptr;

private:
    Network::Private::WimaxTimeBase savedTimeBase_;
    QString folder_;
    void* handle_ = nullptr;
    System::CriticalSection lock_;
    QStringList events_;
    System::EventHandle eventArrived_ = System::EventHandle::CreateAutoResetEvent();
};

} // namespace Testing
} // namespace Zorv

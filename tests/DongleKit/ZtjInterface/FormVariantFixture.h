#pragma once

#include "DongleKit/Public/KitClock.h"
#include "DongleKit/Public/KitLog.h"
#include "DongleKit/ZtjInterface/FormVariant.h"
#include "DongleKit/ZtsPublic/StateLevel.h"
#include "tests/DongleKit/KitTestFolder.h"
#include "tests/support/FakeModemWebProcess.h"
#include "tests/support/PrivateNetwork.h"
#include "tests/support/UmockdevRun.h"

#include <QDate>
#include <QDeadlineTimer>
#include <QThread>
#include <QFile>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <vector>

namespace Zorv {
namespace Testing {

// The form variant linked in, on a host where the kit finds its modem: each
// test runs again in a process of its own under a prepared device tree (the
// maker's USB network function "usb1") and in a network namespace of its own,
// where "usb1" is a real interface with an address beginning "192" and the
// real fake modem web server listens on 127.0.0.1. The kit's time runs ten
// times faster (a second of the kit is 100 ms).
class FormVariantTest : public testing::Test
{
protected:
    static constexpr int kSpeedUp = 10;
    // Generous for a loaded machine: an event that comes at all comes far sooner.
    static constexpr int kEventWaitMilliseconds = 60000;
    static constexpr unsigned long kLogCheckMilliseconds = 20;

    // In the test's own process: true once the host and the modem are there.
    // Outside it the test runs there, its outcome is checked, and false comes back.
    bool EnterModemHost(QStringList const& formSteps = {})
    {
        if (!UmockdevRun::IsInside())
        {
            RunInsideModemHost();
            return false;
        }
        QString reason;
        if (!PrivateNetwork::Enter(reason))
        {
            Skip(reason);
            return false;
        }
        bool const host = PrivateNetwork::SetLinkUp("lo", true) && PrivateNetwork::AddVethPair("usb1", "host0") &&
                          PrivateNetwork::SetLinkUp("usb1", true) && PrivateNetwork::SetLinkUp("host0", true) &&
                          PrivateNetwork::SetIpv4Address("usb1", "192.0.2.10");
        EXPECT_TRUE(host) << "the modem's interface could not be made";
        QStringList scenario{R"({"modem": {"form": {"delayMs": 50}}})"};
        for (QString const& step : formSteps)
            scenario << R"({"modem": {"form": )" + step + "}}";
        modem_ = std::make_unique<FakeModemWebProcess>(scenario);
        modemSteps_ = scenario.size();
        EXPECT_TRUE(modem_->IsListening());
        folder_ = std::make_unique<KitTestFolder>("[HTTPSERVER]\nSERVER_URL=" + modem_->Url().toUtf8() +
                                                  "\n[FEATURE]\nWriteLog=1\n" + configuration_);
        DongleKit::KitClock::SetSpeedUp(kSpeedUp);
        return host && modem_->IsListening();
    }

    // More settings for config.ini; before EnterModemHost.
    void AddConfiguration(QByteArray const& lines) { configuration_ += lines; }

    // The modem's state changes; the change has happened on return.
    void ChangeModem(QString const& formStep)
    {
        modem_->Send(R"({"modem": {"form": )" + formStep + "}}");
        ++modemSteps_;
        ASSERT_EQ(modem_->WaitForLines("# modem", modemSteps_).size(), modemSteps_);
    }

    // Waits until two more polls have been asked for: the first of them was
    // answered after everything before, and its answer has been taken in.
    void WaitForPolls(int more = 2)
    {
        ChangeModem("{}");
        int const seen = PollRequests();
        EXPECT_TRUE(modem_->WaitUntil([&] { return PollRequests() >= seen + more; }));
    }

    int PollRequests() const { return modem_->GetLines("request POST /goform/goform_get_cmd_process cmd=signalbar").size(); }

    // The bodies of the requests to the path so far: every request the kit made is in on return.
    QStringList Bodies(QString const& path)
    {
        ChangeModem("{}");
        QStringList bodies;
        QString const prefix = "request POST " + path + " ";
        for (QString const& line : modem_->GetLines(prefix))
            bodies << line.mid(prefix.size());
        return bodies;
    }

    QStringList Commands() { return Bodies("/goform/goform_set_cmd_process"); }

    // Attached, opened and started (online, SIM asked).
    ZtResult OpenAndStart()
    {
        EXPECT_EQ(ZTJ_SdkAttach(), 0u);
        EXPECT_EQ(ZTJ_OpenDevice("RNDIS"), 0u);
        return ZTJ_StartDevice();
    }

    // The lines of the kit's log, without their time stamps.
    static QStringList KitLogLines()
    {
        QFile file(QString::fromStdString(DongleKit::KitLog::GetFolder()) +
                   QDate::currentDate().toString("yyyy-MM-dd") + "ZtsInterface.txt");
        QStringList lines;
        if (file.open(QIODevice::ReadOnly))
        {
            for (QByteArray const& line : file.readAll().split('\n'))
                lines << QString::fromUtf8(line).section("] ", 1);
        }
        return lines;
    }

    // Waits for the kit to log a line with the text (its threads log what they have done).
    static bool WaitForKitLogLine(QString const& text)
    {
        QDeadlineTimer const deadline(kEventWaitMilliseconds);
        while (KitLogLines().filter(text).isEmpty())
        {
            if (deadline.hasExpired())
                return false;
            QThread::msleep(kLogCheckMilliseconds);
        }
        return true;
    }

    // Waits until the kit's callbacks have put this many items in all; the items.
    template <typename Item>
    static std::vector<Item> WaitForItems(std::mutex& lock, std::vector<Item> const& items, size_t count)
    {
        QDeadlineTimer const deadline(kEventWaitMilliseconds);
        for (;;)
        {
            {
                std::lock_guard<std::mutex> guard(lock);
                if (items.size() >= count || deadline.hasExpired())
                    return items;
            }
            QThread::msleep(kLogCheckMilliseconds);
        }
    }

    void TearDown() override
    {
        if (!modem_)
            return;
        ZTJ_UninitNetWorkService();
        ZTJ_CloseDevice();
        ZTJ_SdkDetach();
    }

    std::unique_ptr<FakeModemWebProcess> modem_;
    std::unique_ptr<KitTestFolder> folder_;
    int modemSteps_ = 0;

private:
    void Skip(QString const& reason) { GTEST_SKIP() << reason.toStdString(); }

    void RunInsideModemHost()
    {
        if (!UmockdevRun::IsAvailable())
            return Skip("umockdev-run is missing (scripts/install-deps installs it)");
        testing::TestInfo const* test = testing::UnitTest::GetInstance()->current_test_info();
        QString const name = QString(test->test_suite_name()) + "." + test->name();
        int exitCode = -1;
        QByteArray const output = UmockdevRun::Run(kModemDeviceTree, name, exitCode);
        if (output.contains("[  SKIPPED ] 1 test"))
            return Skip("no network namespace of its own here (needs root)");
        EXPECT_EQ(exitCode, 0) << output.toStdString();
        EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
    }

    // The maker's USB network function, as the kit's detection looks for it.
    static constexpr char const kModemDeviceTree[] =
        "P: /devices/pci0000:00/0000:00:14.0/usb1/1-1\nE: SUBSYSTEM=usb\nE: DEVTYPE=usb_device\nA: idVendor=19d2\n"
        "A: idProduct=1405\n\n"
        "P: /devices/pci0000:00/0000:00:14.0/usb1/1-1/1-1:1.0\nE: SUBSYSTEM=usb\nE: DEVTYPE=usb_interface\n"
        "L: driver=../../../../../../bus/usb/drivers/cdc_ether\n\n"
        "P: /devices/pci0000:00/0000:00:14.0/usb1/1-1/1-1:1.0/net/usb1\nE: SUBSYSTEM=net\nE: INTERFACE=usb1\n"
        "A: statistics/rx_bytes=0\nA: statistics/tx_bytes=0\n";

    QByteArray configuration_;
};

} // namespace Testing
} // namespace Zorv

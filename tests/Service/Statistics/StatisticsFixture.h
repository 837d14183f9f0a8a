#pragma once

#include "Basis/System/DateTime.h"
#include "Basis/System/Environment.h"
#include "Basis/System/Ping.h"
#include "Basis/System/Settings.h"
#include "Service/ServiceSettings.h"
#include "Service/Statistics/GatewayPinger.h"
#include "Service/Statistics/ServiceStatisticsManager.h"
#include "tests/Service/ConnectionControlFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/RunUntil.h"
#include "tests/support/TestRoot.h"

#include <QMutex>
#include <QMutexLocker>
#include <gtest/gtest.h>
#include <atomic>
#include <functional>
#include <memory>

namespace StatisticsTesting {

using namespace Zorv;
using Network::NetworkStatistics;
using Statistics::BaseStationEntry;
using Statistics::ServiceRawStatistics;
using Statistics::ServiceStatisticsManager;

// The service's clocks, shared with the connection control's tests.
using ConnectionControlTesting::clockSeconds;
using ConnectionControlTesting::clockTicks;

// The base station of the tests' links.
inline QString const Cell = "0A:0B:0C:0D:0E:0F";
uint16_t const NoAnswer = System::Ping::INVALID_PING_RTT;

// Answers the pings with the scripted times (NoAnswer for silence), runs the
// test's hook after each ping on the ping thread, and never really pauses.
class ScriptedPinger : public Statistics::GatewayPinger
{
public:
    uint16_t Ping(QString const& host, unsigned short) override
    {
        int number;
        uint16_t rtt = NoAnswer;
        std::function<void(int)> hook;
        {
            QMutexLocker guard(&mutex_);
            hosts_ << host;
            number = pings_++;
            if (!rtts_.isEmpty())
                rtt = rtts_.takeFirst();
            hook = afterPing_;
        }
        if (hook)
            hook(number);
        return rtt;
    }

    void Pause(int, System::EventHandle&) override { ++pauses_; }

    void Script(QList<uint16_t> const& rtts)
    {
        QMutexLocker guard(&mutex_);
        rtts_ = rtts;
    }

    void AfterPing(std::function<void(int)> const& hook)
    {
        QMutexLocker guard(&mutex_);
        afterPing_ = hook;
    }

    int GetPauses() const { return pauses_.load(); }
    QStringList GetHosts() const
    {
        QMutexLocker guard(&mutex_);
        return hosts_;
    }

private:
    mutable QMutex mutex_;
    QList<uint16_t> rtts_;
    QStringList hosts_;
    int pings_ = 0;
    std::atomic<int> pauses_{0};
    std::function<void(int)> afterPing_;
};

// A manager of its own under a fresh run-time root, with both clocks and the
// pings in the test's hands.
class StatisticsFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ConnectionControlTesting::UseStartedClocks();
        ServiceStatisticsManager::SetGatewayPinger(&pinger_);
        ServiceSettings::InitializeSettings();
    }

    void TearDown() override
    {
        if (manager_ && manager_->IsStarted())
            manager_->Stop();
        manager_.reset();
        ServiceStatisticsManager::SetGatewayPinger(nullptr);
        ServiceStatisticsManager::SetReportSendDelay(0);
        System::Environment::SetTickCountSource(nullptr);
        System::DateTime::SetNowSource(nullptr);
    }

    ServiceStatisticsManager& Started()
    {
        manager_ = std::make_unique<ServiceStatisticsManager>();
        manager_->Start();
        return *manager_;
    }

    // A connected main link as the service measures it.
    static NetworkStatistics Link(QString const& bsid = Cell, QString const& ip = "10.0.0.2")
    {
        NetworkStatistics statistics;
        statistics.baseStationId = bsid;
        statistics.ipAddress = ip;
        statistics.connectionMode = Network::DEVICE_CONNECTION_MODE_Lte;
        return statistics;
    }

    static void At(qint64 seconds) { clockSeconds = seconds; }
    static void Later(qint64 seconds) { clockSeconds += seconds; }

    QList<BaseStationEntry> Stays(QString const& deviceId, QString const& bsid) const
    {
        return manager_->GetRawStatistics().Devices.value(deviceId).BaseStations.value(bsid).Entries;
    }

    Testing::TestRoot root_;
    Testing::LogCapture log_;
    ScriptedPinger pinger_;
    std::unique_ptr<ServiceStatisticsManager> manager_;
};

} // namespace StatisticsTesting

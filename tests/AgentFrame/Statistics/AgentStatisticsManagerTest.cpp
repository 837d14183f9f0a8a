#include "AgentFrame/Statistics/AgentStatisticsManager.h"
#include "Basis/Plugin/InterfaceContainer.h"
#include "Basis/System/Environment.h"
#include "Basis/System/SynchronizeInvoke.h"
#include "Basis/System/ThreadName.h"
#include "Widgetry/GuiUnits/GuiPropertiesUnit.h"
#include "tests/Widgetry/GuiUnits/GuiUnitsTreeFixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <QMutex>
#include <QThread>
#include <atomic>
#include <functional>

using namespace Zorv::GuiUnits;
using Zorv::Plugin::InterfaceContainer;
using Zorv::Plugin::InterfaceProvider;
using Zorv::Statistics::AgentRawStatistics;
using Zorv::Statistics::AgentStatisticsManager;
using Zorv::System::Delegate;
using Zorv::System::Environment;
using Zorv::System::SynchronizeInvoke;
using Zorv::System::TimeSpan;
using Zorv::Testing::GuiUnitsTreeFixture;

namespace {

std::atomic<uint32_t> statisticsTick{0};
std::atomic<int> statisticsGuiTickReads{0};
std::atomic<bool> statisticsConsole{true};

uint32_t StatisticsTickSource()
{
    if (QThread::currentThread() == QCoreApplication::instance()->thread())
        ++statisticsGuiTickReads;
    return statisticsTick.load();
}

bool StatisticsConsoleSource()
{
    return statisticsConsole.load();
}

// One run of the statistics action: what it received and what it answered.
struct StatisticsSend
{
    AgentRawStatistics record;
    bool accepted;
    QString threadName;
    bool onGuiThread;
};

class AgentStatisticsManagerTest : public GuiUnitsTreeFixture
{
protected:
    AgentStatisticsManagerTest()
    {
        // The registry stays for the process, like the agent's.
        static bool const registryMade = (InterfaceProvider::SetInstance(new InterfaceContainer), true);
        Q_UNUSED(registryMade);
        Registry()->AddInterface<SynchronizeInvoke>(&guiInvoker_);
        Environment::SetTickCountSource(&StatisticsTickSource);
        AgentStatisticsManager::SetConsoleAccessSource(&StatisticsConsoleSource);
        AgentStatisticsManager::SetIntervals(1, 1);

        for (char const* form : {"App.DetailedForm", "App.CompactForm"})
            Node(form).AddChildUnit(new GuiPropertiesUnit("Properties"));
        Node("App.Actions")
            .AddChildUnit(new GuiActionUnit("UpdateAgentStatistics",
                                            Delegate<bool(AgentRawStatistics const&)>(
                                                [this](AgentRawStatistics const& record) { return Receive(record); })));
        AgentStatisticsManager::CreateInstance(true);
    }

    ~AgentStatisticsManagerTest() override
    {
        Environment::SetTickCountSource(nullptr);
        Registry()->RemoveInterface(InterfaceProvider::GetInterfaceName<SynchronizeInvoke>());
    }

    static InterfaceContainer* Registry() { return static_cast<InterfaceContainer*>(InterfaceProvider::GetInstance()); }
    static AgentStatisticsManager* Manager() { return AgentStatisticsManager::GetInstance(); }

    static void SetOpen(QString const& form, bool open)
    {
        Node(form + ".Properties").GetUnit<GuiPropertiesUnit>()->SetProperty<bool>("IsOpen", open);
    }

    // Runs the GUI thread's events until done holds; false after a minute.
    static bool WaitUntil(std::function<bool()> const& done)
    {
        QElapsedTimer clock;
        clock.start();
        while (!done())
        {
            if (clock.elapsed() > 60000)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        return true;
    }

    // Moves the clock and waits for the update timer to see the new tick.
    static void AdvanceTo(uint32_t tick)
    {
        statisticsTick = tick;
        int const readsBefore = statisticsGuiTickReads;
        ASSERT_TRUE(WaitUntil([readsBefore] { return statisticsGuiTickReads > readsBefore; }));
    }

    int SendCount()
    {
        QMutexLocker const guard(&sendsLock_);
        return sends_.size();
    }

    QList<StatisticsSend> Sends()
    {
        QMutexLocker const guard(&sendsLock_);
        return sends_;
    }

    // Everything the service would have added up.
    AgentRawStatistics AcceptedTotal()
    {
        AgentRawStatistics total;
        for (StatisticsSend const& send : Sends())
        {
            if (send.accepted)
                total.Increase(send.record);
        }
        return total;
    }

    std::atomic<bool> accept_{true};
    std::function<void()> duringSend_;

private:
    bool Receive(AgentRawStatistics const& record)
    {
        if (duringSend_)
            duringSend_();
        bool const accepted = accept_;
        QMutexLocker const guard(&sendsLock_);
        sends_ << StatisticsSend{record, accepted, Zorv::System::ThreadName::GetCurrent(),
                                 QThread::currentThread() == QCoreApplication::instance()->thread()};
        return accepted;
    }

    SynchronizeInvoke guiInvoker_;
    QMutex sendsLock_;
    QList<StatisticsSend> sends_;
};

} // namespace

TEST_F(AgentStatisticsManagerTest, CountsAreSentOnceAfterTheFirstAcceptedSend)
{
    Manager()->ProcessButtonClick_MainWindow_Scan(); // before Start: discarded
    Manager()->Start("installation-1");
    accept_ = false;
    Manager()->ProcessButtonClick_MainWindow_Scan();
    Manager()->ProcessButtonClick_MainWindow_Scan();
    Manager()->ProcessButtonClick_MainWindow_ConnectFromAutoconnect(TimeSpan(0));
    Manager()->ProcessButtonClick_MainWindow_ConnectFromAutoconnect(TimeSpan(7));
    ASSERT_TRUE(WaitUntil([this] { return SendCount() >= 2; }));
    accept_ = true;
    ASSERT_TRUE(WaitUntil([this] { return AcceptedTotal().ButtonClicks_MainWindow_Scan > 0; }));
    Manager()->ProcessMenuItemClick_MainMenu_Open();
    Manager()->Stop();

    QList<StatisticsSend> const sends = Sends();
    int const sendsAfterStop = sends.size();
    for (StatisticsSend const& send : sends)
    {
        EXPECT_EQ(send.record.UserInstallationId, "installation-1");
        EXPECT_EQ(send.record.CurrentLanguage, QLocale::system().name());
        // A refused send keeps every count.
        if (!send.accepted)
        {
            EXPECT_EQ(send.record.ButtonClicks_MainWindow_Scan, 2);
        }
    }
    AgentRawStatistics const total = AcceptedTotal();
    EXPECT_EQ(total.ButtonClicks_MainWindow_Scan, 2);
    EXPECT_EQ(total.ButtonClicks_MainWindow_ConnectFromAutoconnect, 2);
    EXPECT_EQ(total.SumSecondsBeforeClick_ConnectFromAutoconnect, 7);
    // Counted just before Stop: a periodic send or Stop's last one carries it.
    EXPECT_EQ(total.MenuItemClicks_MainMenu_Open, 1);

    // Stopped: nothing more goes out.
    QCoreApplication::processEvents();
    EXPECT_EQ(SendCount(), sendsAfterStop);
}

TEST_F(AgentStatisticsManagerTest, TheActionRunsOnTheWorkerAndAClickMeanwhileSurvives)
{
    std::atomic<bool> clicked{false};
    duringSend_ = [&clicked] {
        // The action counts as if the user clicked while the send was under way.
        if (!clicked.exchange(true))
            Manager()->ProcessMenuItemClick_MainMenu_Exit();
    };
    Manager()->Start("installation-1");
    ASSERT_TRUE(WaitUntil([this] { return SendCount() >= 2; }));
    Manager()->Stop();

    EXPECT_EQ(AcceptedTotal().MenuItemClicks_MainMenu_Exit, 1);
    for (StatisticsSend const& send : Sends())
    {
        EXPECT_EQ(send.threadName, "AgentStatisticsManager::Invoker");
        EXPECT_FALSE(send.onGuiThread);
    }
    // The count off the GUI thread was reported, and counted all the same.
    ASSERT_EQ(asserts_.GetReports().size(), 1) << asserts_.GetReports().join("\n----\n").toStdString();
    QString const report = asserts_.GetReports()[0];
    EXPECT_TRUE(report.contains("Expression: !InterfaceProvider::GetInterface<SynchronizeInvoke>()->InvokeRequired()"))
        << report.toStdString();
    EXPECT_TRUE(report.contains("Expected value: 1\nActual value: 0")) << report.toStdString();
}

TEST_F(AgentStatisticsManagerTest, OpenWindowTimeCountsOnlyShortIntervalsWithAWindowOpenOnTheConsole)
{
    enum Window
    {
        Closed,
        DetailedOpen,
        CompactOpen
    };
    struct Step
    {
        uint32_t tick;
        Window window; // during the interval that ends at tick
        bool console;
    };
    struct Case
    {
        char const* name;
        uint32_t startTick;
        QList<Step> steps; // the last one is accounted by Stop
        unsigned int openTicks;
    };
    Case const cases[] = {
        {"59999 ms", 1000, {{60999, DetailedOpen, true}}, 59999},
        {"60000 ms dropped, the next measured from the later tick", 1000,
         {{61000, DetailedOpen, true}, {61500, DetailedOpen, true}}, 500},
        {"across the 32-bit wrap", 0xFFFFFF00u, {{0x100, DetailedOpen, true}}, 0x200},
        {"closed windows move the base", 1000, {{2000, Closed, true}, {2500, DetailedOpen, true}}, 500},
        {"off the console moves the base", 1000, {{2000, DetailedOpen, false}, {2300, DetailedOpen, true}}, 300},
        {"the compact window counts too", 1000, {{1400, CompactOpen, true}}, 400},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.name);
        AgentStatisticsManager::CreateInstance(true);
        int const sendsBefore = SendCount();
        statisticsTick = c.startTick;
        Manager()->Start("installation-1");
        for (int i = 0; i < c.steps.size(); ++i)
        {
            Step const& step = c.steps[i];
            SetOpen("App.DetailedForm", step.window == DetailedOpen);
            SetOpen("App.CompactForm", step.window == CompactOpen);
            statisticsConsole = step.console;
            if (i + 1 < c.steps.size())
                AdvanceTo(step.tick);
            else
                statisticsTick = step.tick;
        }
        Manager()->Stop();

        unsigned int openTicks = 0;
        for (StatisticsSend const& send : Sends().mid(sendsBefore))
            openTicks += send.record.OpenTicks_MainWindow;
        EXPECT_EQ(openTicks, c.openTicks);
    }
}

TEST_F(AgentStatisticsManagerTest, PauseAndResumeActOnlyOnAChangeOfState)
{
    SetOpen("App.DetailedForm", true);
    statisticsTick = 1000;
    Manager()->Start("installation-1");
    Manager()->Resume();
    AdvanceTo(1500);
    Manager()->Pause();
    Manager()->Pause();
    statisticsTick = 2000;
    // The time while paused is not counted: Resume sets the base and updates at once.
    Manager()->Resume();
    statisticsTick = 2100;
    Manager()->Stop();

    EXPECT_EQ(AcceptedTotal().OpenTicks_MainWindow, 600u);
    QString const log = log_.ReadAll();
    EXPECT_EQ(log.count("AgentStatisticsManager::Pause()"), 1);
    EXPECT_EQ(log.count("AgentStatisticsManager::Resume()"), 1);
}

TEST_F(AgentStatisticsManagerTest, StopWithoutStartLogsAndSendsNothing)
{
    Manager()->ProcessMenuItemClick_MainMenu_Exit();
    Manager()->Stop();
    QCoreApplication::processEvents();
    EXPECT_EQ(SendCount(), 0);
    EXPECT_TRUE(log_.ReadAll().contains("AgentStatisticsManager: not started, nothing to stop"));
}

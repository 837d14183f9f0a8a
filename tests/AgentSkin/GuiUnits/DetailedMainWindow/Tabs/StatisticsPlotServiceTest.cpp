// The speed plot fed by the service's own statistics calls: the fake service
// program on the agent pipe, the agent's real service link, the real skin.
#include "AgentCore/Communication/ServiceProxy.h"
#include "AgentSkin/GUI/DetailedMainWindow/Tabs/VltDetailedStatisticsTab.h"
#include "tests/AgentCore/Communication/FakeServiceProcess.h"
#include "tests/AgentSkin/GuiUnits/DetailedMainWindow/Tabs/DetailedTabsFixture.h"
#include "tests/support/RunUntil.h"
#include "tests/support/TestFiles.h"

#include <qwt_plot.h>
#include <qwt_plot_curve.h>

namespace {

using Zorv::Communication::ServiceProxy;
using Zorv::GuiUnits::Executable;

// Drives the speed plot end to end: statistics pushed by the fake service cross the pipe, the
// service link writes them to the application properties, and sampling copies them into the plot's
// curves. A test connects first, pushes speeds next and samples last, because a pushed speed
// reaches a curve only through a sample. PushSpeeds covers the asynchronous leg by waiting on the
// property, and Newest reads the tail of a curve for comparison.
class StatisticsPlotServiceTest : public Zorv::Testing::DetailedTabsFixture
{
protected:
    StatisticsPlotServiceTest()
    {
        Node("App.Update").AddChildUnit(new Zorv::GuiUnits::GuiPropertiesUnit("Properties"));
        WindowProperties()->SetProperty<QString>("CurrentViewGroup", "MainViews");
    }
    // Runs before service_ is destroyed, so the link is dropped while the fake service still
    // exists.
    ~StatisticsPlotServiceTest() override { ServiceProxy::TryDisconnect(); }

    // Pushes one statistics call and waits until the agent has written its speed.
    void PushSpeeds(char const* call, char const* property, double incoming, double outgoing)
    {
        service_.Command(QString("push %1 stats:{\"currentIncomingSpeed\":%2,\"currentOutgoingSpeed\":%3}")
                             .arg(call)
                             .arg(incoming)
                             .arg(outgoing));
        // Only the incoming speed is awaited, so each push needs an incoming value that differs
        // from the current one; an equal value would end the wait at once. The exact comparison
        // works because numbers such as 3.75 survive the trip through text unchanged.
        ASSERT_TRUE(Zorv::Testing::RunUntil([&] { return AppProperties()->GetProperty<double>(property) == incoming; }))
            << call;
    }

    // The last three samples of the download (1) or upload (0) curve.
    static QVector<double> Newest(int index)
    {
        auto* tab = Statistics()->GetWidget<Zorv::GUI::DetailedMainWindow::Tabs::VltDetailedStatisticsTab>();
        auto const* curve =
            static_cast<QwtPlotCurve const*>(tab->ui.Plot->itemList(QwtPlotItem::Rtti_PlotCurve).at(index));
        QVector<double> values;
        // The index is unsigned, so the curve must hold at least three samples.
        for (size_t i = curve->data()->size() - 3; i < curve->data()->size(); ++i)
            values << curve->data()->sample(i).y();
        return values;
    }

    Zorv::Testing::FakeServiceProcess service_;
};

TEST_F(StatisticsPlotServiceTest, TicksShiftTheServicesSpeedsInAndTheGroupShowsItsHistory)
{
    // The states come with the handshake; later pushes go to a live connection.
    QString const script = Zorv::System::RuntimePaths::GetRoot() + "/push-states";
    ASSERT_TRUE(Zorv::Testing::WriteTestFile(script, "push SetState i:8\npush SetWifiState i:3\n"));
    service_.Start({"--script", script});
    ServiceProxy::TryConnect(true);
    ASSERT_TRUE(Zorv::Testing::RunUntil([] {
        return AppProperties()->GetProperty<int>("MainState") == 8 && AppProperties()->GetProperty<int>("WifiState") == 3;
    }));
    PushSpeeds("SetNetworkStatisticsMain", "CurrentIncomingSpeed", 2.5, 0.5);
    PushSpeeds("SetNetworkStatisticsWifi", "WifiCurrentIncomingSpeed", 9.25, 1);

    // Opening the sub-tab takes the first sample.
    Options()->GetWidget()->show();
    Executable::Execute("App.DetailedForm.Tabs.OptionsTab.Actions.SwitchToTab", QString("StatisticsTab"));
    // The history starts filled with zeros, so one sample leaves two of them in front.
    EXPECT_EQ(Newest(1), QVector<double>({0, 0, 2.5}));
    EXPECT_EQ(Newest(0), QVector<double>({0, 0, 0.5}));

    PushSpeeds("SetNetworkStatisticsMain", "CurrentIncomingSpeed", 3.75, 0.25);
    Statistics()->UpdatePlotTimerRoutine();
    EXPECT_EQ(Newest(1), QVector<double>({0, 2.5, 3.75}));
    PushSpeeds("SetNetworkStatisticsMain", "CurrentIncomingSpeed", 1, 0);
    Statistics()->UpdatePlotTimerRoutine();
    EXPECT_EQ(Newest(1), QVector<double>({2.5, 3.75, 1}));
    EXPECT_EQ(Newest(0), QVector<double>({0.5, 0.25, 0}));

    // Both groups were recorded at each of the three samples while the main group was shown, so
    // the Wi-Fi history already holds its unchanged speed three times.
    WindowProperties()->SetProperty<QString>("CurrentViewGroup", "WifiViews");
    EXPECT_EQ(Newest(1), QVector<double>({9.25, 9.25, 9.25}));
    EXPECT_EQ(Newest(0), QVector<double>({1, 1, 1}));
    EXPECT_EQ(TextOf(Statistics()->GetWidget(), "TitleLabel"), "Wi-Fi speed");
}

} // namespace

#include "Basis/Statistics/AgentRawStatistics.h"
#include "Widgetry/GuiUnits/Executable.h"
#include "tests/Widgetry/GuiUnits/GuiUnitsTreeFixture.h"

#include <atomic>
#include <thread>

using namespace Zorv::GuiUnits;
using Zorv::Statistics::AgentRawStatistics;
using Zorv::System::Delegate;

namespace {

class GuiUnitsTreeThreadingTest : public Zorv::Testing::GuiUnitsTreeFixture
{
protected:
    void AddStatisticsAction()
    {
        Node("App.Actions").AddChildUnit(new GuiActionUnit(
            "UpdateAgentStatistics", Delegate<bool(AgentRawStatistics const&)>([this](AgentRawStatistics const&) {
                ++handled_;
                return true;
            })));
    }

    std::atomic<int> handled_{0};
};

// The usage-statistics worker runs its action by path while the GUI thread
// changes the tree, the action's own node included.
TEST_F(GuiUnitsTreeThreadingTest, AWorkerRunsAnActionByPathWhileTheGuiThreadChangesTheTree)
{
    AddStatisticsAction();
    std::atomic<bool> stop{false};
    std::atomic<int> workerRuns{0};
    std::thread worker([&] {
        while (!stop)
        {
            if (Executable::TryExecute("App.Actions.UpdateAgentStatistics", AgentRawStatistics()))
                ++workerRuns;
        }
    });

    for (int round = 0; round < 300 || workerRuns == 0; ++round)
    {
        QString const id = "Temporary" + QString::number(round % 7);
        Node("App.Actions").AddChildUnit(new GuiActionUnit(id, Delegate<void()>()));
        Executable::ExecuteChildren("App.Actions");
        Node("App.Actions").RemoveChildUnit(id);
        if (round % 10 == 0)
        {
            Node("App.Actions").RemoveChildUnit("UpdateAgentStatistics");
            AddStatisticsAction();
        }
    }
    stop = true;
    worker.join();

    EXPECT_GE(handled_, workerRuns.load());
    EXPECT_TRUE(asserts_.GetReports().isEmpty());
    QStringList ids;
    for (GuiUnitBase* unit : Node("App.Actions").GetChildUnits())
        ids << unit->GetId();
    EXPECT_EQ(ids, QStringList({"UpdateAgentStatistics"}));
}

} // namespace

// Both main windows hold a view for every state, in the windows' order.
#include "tests/AgentSkin/GuiUnits/MainWindow/Views/ConnectionViewsFixture.h"
#include "tests/support/MainWindowViewIds.h"

using namespace Zorv;

namespace {

// Compares the ids of the view units under each window's two view groups with the expected lists,
// so a view that is missing, extra or out of order fails.
class ViewTableTest : public Testing::ConnectionViewsFixture
{
protected:
    static QStringList ViewsUnder(QString const& path)
    {
        QStringList ids;
        // A child that is not a ViewUnit fails the cast and stays out of the list.
        for (GuiUnits::GuiUnitBase* unit : Node(path).GetChildUnits())
            if (dynamic_cast<GuiUnits::MainWindow::Views::ViewUnit*>(unit) != nullptr)
                ids << unit->GetId();
        return ids;
    }
};

TEST_F(ViewTableTest, EachWindowHoldsEveryViewInTheWindowsOrder)
{
    for (QString const window : {"App.CompactForm", "App.DetailedForm"})
    {
        EXPECT_EQ(ViewsUnder(window + ".MainViews"), Testing::MainViewIds()) << qPrintable(window);
        EXPECT_EQ(ViewsUnder(window + ".WifiViews"), Testing::WifiViewIds()) << qPrintable(window);
    }
}

} // namespace

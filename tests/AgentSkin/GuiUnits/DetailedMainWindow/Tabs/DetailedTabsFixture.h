#pragma once

#include "AgentSkin/GuiUnits/DetailedMainWindow/Tabs/VltDetailedAboutTabUnit.h"
#include "AgentSkin/GuiUnits/DetailedMainWindow/Tabs/VltDetailedNetworkTabUnit.h"
#include "AgentSkin/GuiUnits/DetailedMainWindow/Tabs/VltDetailedOptionsTabUnit.h"
#include "AgentSkin/GuiUnits/DetailedMainWindow/Tabs/VltDetailedStatisticsTabUnit.h"
#include "Widgetry/GUI/Label.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/SkinHarness.h"

#include <QLabel>

namespace Zorv {
namespace Testing {

// The skin as its assembly adds it, with the detailed window's property bag
// standing in where the window itself is not attached.
class DetailedTabsFixture : public SkinHarness
{
protected:
    using AboutUnit = GuiUnits::DetailedMainWindow::Tabs::VltDetailedAboutTabUnit;
    using OptionsUnit = GuiUnits::DetailedMainWindow::Tabs::VltDetailedOptionsTabUnit;
    using NetworkUnit = GuiUnits::DetailedMainWindow::Tabs::VltDetailedNetworkTabUnit;
    using StatisticsUnit = GuiUnits::DetailedMainWindow::Tabs::VltDetailedStatisticsTabUnit;

    explicit DetailedTabsFixture(Localization::LANGUAGE language = Localization::LANGUAGE_English)
        : SkinHarness(language)
    {
        // The tests take the plot's samples themselves, or shorten the interval.
        StatisticsUnit::SetSamplingInterval(24 * 3600 * 1000);
        InitializeSkin(qEnvironmentVariable("VELANTA_ROOT") + "/user/data");
        if (Node("App.DetailedForm.Properties").GetUnit() == nullptr)
            Node("App.DetailedForm").AddChildUnit(new GuiUnits::GuiPropertiesUnit("Properties"));
    }

    ~DetailedTabsFixture() override { StatisticsUnit::SetSamplingInterval(1000); }

    static GuiUnits::GuiPropertiesUnit* WindowProperties()
    {
        return Node("App.DetailedForm.Properties").GetUnit<GuiUnits::GuiPropertiesUnit>();
    }
    static AboutUnit* About() { return Node("App.DetailedForm.Tabs.AboutTab").GetUnit<AboutUnit>(); }
    static OptionsUnit* Options() { return Node("App.DetailedForm.Tabs.OptionsTab").GetUnit<OptionsUnit>(); }
    static NetworkUnit* Network()
    {
        return Node("App.DetailedForm.Tabs.OptionsTab.Tabs.NetworkTab").GetUnit<NetworkUnit>();
    }
    static StatisticsUnit* Statistics()
    {
        return Node("App.DetailedForm.Tabs.OptionsTab.Tabs.StatisticsTab").GetUnit<StatisticsUnit>();
    }

    // The text of a label of the widget by object name; "<missing>" without one.
    static QString TextOf(QWidget* widget, QString const& name)
    {
        auto* label = widget->findChild<QLabel*>(name);
        return label != nullptr ? label->text() : QStringLiteral("<missing>");
    }
};

} // namespace Testing
} // namespace Zorv

#include "AgentFrame/GuiUnits/DetailedTabUnit.h"
#include "AgentFrame/GuiUnits/TabHelper.h"
#include "Widgetry/GuiUnits/GuiPropertiesUnit.h"
#include "Widgetry/GuiUnits/GuiPropertyChangeUnit.h"
#include "tests/Widgetry/GuiUnits/GuiUnitsTreeFixture.h"

#include <QWidget>

using namespace Zorv::GuiUnits;
using Zorv::GuiUnits::DetailedMainWindow::Tabs::DetailedTabUnit;
using Zorv::System::Delegate;
using Zorv::Testing::GuiUnitsTreeFixture;

namespace {

QString const TabHelperForm = "App.DetailedForm";

// A tab that notes its hooks as "<id>.<hook>".
class TabHelperRecordingTab : public DetailedTabUnit
{
public:
    TabHelperRecordingTab(QString const& id, QStringList* notes) : DetailedTabUnit(id), notes_(notes) {}

    void OnActivating() override { Note("OnActivating"); }
    void OnActivated() override { Note("OnActivated"); }
    void OnDeactivating() override { Note("OnDeactivating"); }
    void OnDeactivated() override { Note("OnDeactivated"); }

protected:
    QWidget* CreateWidget() override { return new QWidget; }

private:
    void Note(QString const& hook) { *notes_ << GetId() + "." + hook; }

    QStringList* notes_;
};

class TabHelperTest : public GuiUnitsTreeFixture
{
protected:
    TabHelperTest()
    {
        properties_ = new GuiPropertiesUnit("Properties");
        Node(TabHelperForm).AddChildUnit(properties_);
        for (char const* id : {"AboutTab", "SettingsTab"})
            Node(TabHelperForm + ".Tabs").AddChildUnit(new TabHelperRecordingTab(id, &calls_));
        // A tab of another kind, such as a web unit.
        Node(TabHelperForm + ".Tabs").AddChildUnit(new GuiPropertiesUnit("WebTab"));

        for (QString const event : {"TabUnitDeactivating", "TabUnitDeactivated", "TabUnitActivating", "TabUnitActivated"})
        {
            Node(TabHelperForm + ".Events." + event)
                .AddChildUnit(new GuiActionUnit("Note", Delegate<void(QString const&)>([this, event](QString const& path) {
                                                    calls_ << event + ":" + path;
                                                })));
        }
        Node(TabHelperForm + ".Properties.Events.PropertyChanged")
            .AddChildUnit(new GuiPropertyChangeUnit(
                "Note", "CurrentTab", Delegate<void(QString const&, QVariant const&)>([this](QString const&, QVariant const& value) {
                    calls_ << "CurrentTab=" + value.toString();
                })));
    }

    GuiPropertiesUnit* properties_;
};

} // namespace

TEST_F(TabHelperTest, SwitchesFireTheEventsAndHooksInOrder)
{
    QString const about = "App.DetailedForm.Tabs.AboutTab";
    QString const settings = "App.DetailedForm.Tabs.SettingsTab";
    QString const web = "App.DetailedForm.Tabs.WebTab";
    QStringList const deactivateAbout{"TabUnitDeactivating:" + about, "AboutTab.OnDeactivating",
                                      "AboutTab.OnDeactivated", "TabUnitDeactivated:" + about};
    QStringList const activateAbout{"TabUnitActivating:" + about, "AboutTab.OnActivating", "AboutTab.OnActivated",
                                    "TabUnitActivated:" + about};
    QStringList const activateSettings{"TabUnitActivating:" + settings, "SettingsTab.OnActivating",
                                       "SettingsTab.OnActivated", "TabUnitActivated:" + settings};
    struct Case
    {
        char const* name;
        QString oldTab;
        QString newTab;
        QStringList calls;
        QString currentTabAfter;
        bool reported; // "unit == NULL"
    };
    Case const cases[] = {
        {"first switch", "", "AboutTab", QStringList{"CurrentTab=AboutTab"} + activateAbout, "AboutTab", false},
        {"another tab", "AboutTab", "SettingsTab", deactivateAbout + QStringList{"CurrentTab=SettingsTab"} + activateSettings,
         "SettingsTab", false},
        {"the current tab again", "AboutTab", "AboutTab", deactivateAbout + activateAbout, "AboutTab", false},
        {"no tab", "AboutTab", "", deactivateAbout + QStringList{"CurrentTab="}, "", false},
        {"old tab without unit", "Gone", "AboutTab", {}, "Gone", true},
        {"new tab without unit", "AboutTab", "Missing", deactivateAbout + QStringList{"CurrentTab=Missing"}, "Missing", true},
        {"tab of another kind", "WebTab", "WebTab",
         {"TabUnitDeactivating:" + web, "TabUnitDeactivated:" + web, "TabUnitActivating:" + web,
          "TabUnitActivated:" + web},
         "WebTab", false},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.name);
        properties_->SetProperty<QString>("CurrentTab", c.oldTab);
        calls_.clear();
        int const reportsBefore = asserts_.GetReports().size();

        TabHelper::SetCurrentTab(TabHelperForm, c.newTab);

        EXPECT_EQ(calls_, c.calls);
        EXPECT_EQ(properties_->GetProperty<QString>("CurrentTab"), c.currentTabAfter);
        QStringList const reports = asserts_.GetReports().mid(reportsBefore);
        ASSERT_EQ(reports.size(), c.reported ? 1 : 0);
        if (c.reported)
        {
            EXPECT_TRUE(reports[0].contains("\nTabHelper.cpp(")) << reports[0].toStdString();
            EXPECT_TRUE(reports[0].contains("Unexpected condition: unit == NULL")) << reports[0].toStdString();
        }
    }
}

/*
 * Sets up the unit tree for tests of the detailed window and gives them short ways to its form,
 * tabs, views and properties, and to the compact window beside it. The constructor clears the tabs
 * that came with the skin; a test then adds its own with AddTab() or AddStandardTabs() and calls
 * ShowWindow() last, because the header gets its buttons from the tabs present when its records
 * are made. Nearly all accessors are static and look their target up by path on each call, so they
 * hold no pointers of their own. Those that go through Window() need the form to exist.
 */
#pragma once

#include "AgentFrame/GuiUnits/DetailedTabUnit.h"
#include "AgentSkin/Forms/VltCompactMainForm.h"
#include "AgentSkin/Forms/VltDetailedMainForm.h"
#include "AgentSkin/GuiUnits/CompactMainWindow/VltCompactMainFormUnit.h"
#include "AgentSkin/GuiUnits/DetailedMainWindow/VltDetailedMainFormUnit.h"
#include "Widgetry/GUI/Button.h"
#include "Widgetry/GUI/Label.h"
#include "Widgetry/GUI/SmartButton.h"
#include "Widgetry/GuiUnits/GuiLocalizationUnit.h"
#include "tests/AgentSkin/GuiUnits/MainWindow/MainWindowFixture.h"
#include "tests/support/SkinUnitRemoval.h"

#include <QMap>

namespace Zorv {
namespace Testing {

// Both windows for the detailed window's tests; tabs are stand-ins that the
// tests put in place of the skin's own.
class DetailedWindowFixture : public MainWindowFixture
{
protected:
    using Form = GUI::DetailedMainWindow::VltDetailedMainForm;
    using Unit = GuiUnits::DetailedMainWindow::VltDetailedMainFormUnit;

    explicit DetailedWindowFixture(Localization::LANGUAGE language = Localization::LANGUAGE_English)
        : MainWindowFixture(language)
    {
        // Recorded so that a test can read the opened address from calls_.
        RecordActions({"OpenUrl"});
        // Removing the skin's tabs here leaves the order and number of header buttons entirely to
        // the test.
        for (GuiUnits::GuiUnitBase* tab : Node("App.DetailedForm.Tabs").GetChildUnits())
            RemoveSkinUnit("App.DetailedForm.Tabs", tab->GetId());
    }

    // A tab whose widget is a plain widget named after it.
    class StubTab : public GuiUnits::DetailedMainWindow::Tabs::DetailedTabUnit
    {
    public:
        using DetailedTabUnit::DetailedTabUnit;

    protected:
        QWidget* CreateWidget() override
        {
            // Created without a parent; the window puts it into its content area when the tab is
            // shown.
            auto* widget = new QWidget();
            widget->setObjectName(GetId());
            return widget;
        }
    };

    // A stand-in tab with its caption's text key (none when empty) and the
    // text properties of its "Properties" unit (none when empty).
    static void AddTab(QString const& id, QString const& captionKey, QMap<QString, QString> const& properties = {})
    {
        // The tab enters the tree before its children, since Node(path) below has to find it. The
        // order of AddTab() calls becomes the order of the header's buttons.
        Replace("App.DetailedForm.Tabs", new StubTab(id));
        QString const path = "App.DetailedForm.Tabs." + id;
        // With an empty key no "TabName" unit is added at all, and the header button then has an
        // empty text.
        if (!captionKey.isEmpty())
            Node(path).AddChildUnit(new GuiUnits::GuiLocalizationUnit("TabName", captionKey));
        if (properties.isEmpty())
            return;
        auto* unit = new GuiUnits::GuiPropertiesUnit("Properties");
        Node(path).AddChildUnit(unit);
        // Stored as QString, the type in which the tests read such icon properties back.
        for (auto it = properties.begin(); it != properties.end(); ++it)
            unit->SetProperty<QString>(it.key(), it.value());
    }

    // The tabs of the skin and the messages tab, in that order.
    static void AddStandardTabs()
    {
        // OptionsTab comes first, which makes it the tab shown when no other was asked for.
        AddTab("OptionsTab", "DetailedForm_SummaryButtonText");
        AddTab("SettingsTab", "CompactForm_SettingsButtonText");
        AddTab("AboutTab", "DetailedForm_UpdateButtonText");
        AddTab("MessagesTab", "Form_MessagesButtonText");
    }

    static Unit* Detailed() { return Node("App.DetailedForm").GetUnit<Unit>(); }
    // Gives null when there is no widget or it is of another class; callers that use the form
    // directly must have shown it first.
    static Form* Window() { return dynamic_cast<Form*>(Detailed()->GetWidget()); }
    static QVariant WindowProperty(QString const& name) { return PropertyOf("App.DetailedForm", name); }
    static QWidget* ViewWidget(QString const& group, QString const& id)
    {
        return ViewWidgetOf("App.DetailedForm", group, id);
    }
    static GUI::CompactMainWindow::VltCompactMainForm* CompactWindow()
    {
        return dynamic_cast<GUI::CompactMainWindow::VltCompactMainForm*>(
            Node("App.CompactForm").GetUnit<GuiUnits::GuiFormUnit>()->GetWidget());
    }
    // Relies on the naming rule id + "Button", so "AboutTab" finds "AboutTabButton". A tab without
    // a header button gives null.
    static GUI::Button* TabButton(QString const& id) { return Window()->findChild<GUI::Button*>(id + "Button"); }
    static QWidget* TabWidget(QString const& id)
    {
        return Node("App.DetailedForm.Tabs." + id).GetUnit<GuiUnits::GuiFactoryUnit>()->GetWidget();
    }

    void ShowWindow() { ShowWindowAt("App.DetailedForm"); }
    static bool ModeButtonsShown() { return ModeButtonsShownIn(Window()); }
};

} // namespace Testing
} // namespace Zorv

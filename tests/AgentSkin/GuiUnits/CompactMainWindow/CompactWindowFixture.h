#pragma once

#include "AgentSkin/Forms/VltCompactMainForm.h"
#include "AgentSkin/GuiUnits/CompactMainWindow/VltCompactMainFormUnit.h"
#include "Widgetry/GUI/Button.h"
#include "Widgetry/GUI/Label.h"
#include "Widgetry/GUI/SmartButton.h"
#include "tests/AgentSkin/GuiUnits/MainWindow/MainWindowFixture.h"

namespace Zorv {
namespace Testing {

// The compact window with recorders in place of the detailed window's
// actions that it runs.
class CompactWindowFixture : public MainWindowFixture
{
protected:
    using Form = GUI::CompactMainWindow::VltCompactMainForm;
    using Unit = GuiUnits::CompactMainWindow::VltCompactMainFormUnit;

    explicit CompactWindowFixture(Localization::LANGUAGE language = Localization::LANGUAGE_English)
        : MainWindowFixture(language)
    {
        RecordActions({"OpenUrl"});
        context_ = [] { return IsWindowVisible() ? QStringLiteral(" over the compact window") : QString(); };
        for (QString const path : {"App.DetailedForm.Actions.Show", "App.DetailedForm.Actions.SwitchToTab",
                                   "App.DetailedForm.Actions.SwitchToViewGroup"})
            Record(path);
    }

    static Unit* Compact() { return Node("App.CompactForm").GetUnit<Unit>(); }
    static Form* Window() { return dynamic_cast<Form*>(Compact()->GetWidget()); }
    static bool IsWindowVisible() { return Compact()->IsWidgetCreated() && Window()->isVisible(); }
    static QVariant WindowProperty(QString const& name) { return PropertyOf("App.CompactForm", name); }
    static QWidget* ViewWidget(QString const& group, QString const& id)
    {
        return ViewWidgetOf("App.CompactForm", group, id);
    }

    void ShowWindow() { ShowWindowAt("App.CompactForm"); }
    static bool ModeButtonsShown() { return ModeButtonsShownIn(Window()); }
};

} // namespace Testing
} // namespace Zorv

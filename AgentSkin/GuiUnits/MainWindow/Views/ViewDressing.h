#pragma once

#include "AgentFrame/GuiUnits/ViewUnit.h"
#include "Basis/System/Delegate.h"
#include "Basis/System/DynamicDelegate.h"

#include <QString>
#include <QVariant>

namespace Zorv {
namespace GUI {
class Button;
class Label;
} // namespace GUI

namespace System {
class SynchronizeInvoke;
} // namespace System

namespace Localization {
class VltLocalizationManager;
class VltResourceManager;
} // namespace Localization

namespace Statistics {
class AgentStatisticsManager;
} // namespace Statistics

namespace GuiUnits {
namespace MainWindow {
namespace Views {

// The looks and wiring the connection views share.
namespace ViewDressing {

void TitleShadow(GUI::Label* label);
void AdditionalShadow(GUI::Label* label);
void ButtonShadow(GUI::Button* button);
// The green images; disabled, the grey image or else the normal one.
void GreenButton(GUI::Button* button, bool greyWhenDisabled);
// White text turning dark green under the mouse; disabled, grey or else white.
// The button widens to fit a longer text.
void GreenButtonText(GUI::Button* button, QString const& text, bool greyWhenDisabled);
void OnClick(GUI::Button* button, System::Delegate<void()> const& handler);

// The operator's pictures, colours and formats.
Localization::VltResourceManager* Resources();
// The operator's texts of the current language, generic keys included.
Localization::VltLocalizationManager* Texts();
// "App.Properties"; invalid when the property or the bag is missing.
QVariant AppProperty(QString const& name);
// A handler of the App property, owned by the unit, under "App.Properties.Events.PropertyChanged".
void Subscribe(GuiUnitBase const* owner, QString const& property, System::DynamicDelegate const& handler);
// An action unit under the unit's own "Actions" node.
void AddAction(GuiUnitBase* unit, QString const& name, System::Delegate<void()> const& action);
// The GUI thread's invoker, whose timers the animated and waiting views use.
System::SynchronizeInvoke* GuiInvoker();
// Counts a click when usage statistics are on.
void CountClick(void (Statistics::AgentStatisticsManager::*counter)());

} // namespace ViewDressing

// A timer of the GUI invoker that lives as long as its view unit; a widget
// made again keeps it.
class ViewTimer
{
public:
    ViewTimer() = default;
    ViewTimer(ViewTimer const&) = delete;
    ViewTimer& operator=(ViewTimer const&) = delete;
    ~ViewTimer();

    void Create();
    // Nothing while "IsScreenshotting" holds: the view keeps its first picture.
    void Start(System::Delegate<void()> const& tick, int interval, bool tickNow);
    void Stop();

private:
    unsigned int id_ = 0;
};

// A view unit that makes a widget of its own class and reaches it typed.
template <typename Widget>
class TypedViewUnit : public ViewUnit
{
public:
    using ViewUnit::ViewUnit;

protected:
    QWidget* CreateWidget() override { return new Widget(); }
    // Null, reported, when the widget is of another class.
    Widget* View() { return GetWidget<Widget>(); }
};

} // namespace Views
} // namespace MainWindow
} // namespace GuiUnits
} // namespace Zorv

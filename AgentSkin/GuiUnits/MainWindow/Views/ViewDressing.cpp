/*
 * Gives the connection views their common looks, click wiring, access to the GUI units tree and a
 * repeating timer. The free functions keep no state: they look up the managers, the tree or the
 * invoker at each call. ViewTimer does hold state, the id of a timer made by the invoker, with 0
 * for none. Create must come before Start and Stop, which do nothing without an id, and the
 * destructor gives the timer back.
 */
#include "AgentSkin/GuiUnits/MainWindow/Views/ViewDressing.h"

#include "AgentFrame/Statistics/AgentStatisticsManager.h"
#include "AgentSkin/GUI/GrayButtonRow.h"
#include "AgentSkin/Localization/VltLocalizationManager.h"
#include "AgentSkin/Localization/VltResourceManager.h"
#include "Basis/Plugin/InterfaceProvider.h"
#include "Basis/System/SynchronizeInvoke.h"
#include "Widgetry/GUI/Button.h"
#include "Widgetry/GUI/Label.h"
#include "Widgetry/GuiUnits/GuiActionUnit.h"
#include "Widgetry/GuiUnits/GuiPropertiesUnit.h"
#include "Widgetry/GuiUnits/GuiPropertyChangeUnit.h"
#include "Widgetry/GuiUnits/GuiUnitsTree.h"
#include "Widgetry/GuiUnits/GuiUnitsTreeNode.h"
#include "Widgetry/GuiUnits/SignalAdapterDelegates.h"

namespace Zorv {
namespace GuiUnits {
namespace MainWindow {
namespace Views {
namespace ViewDressing {

Localization::VltResourceManager* Resources()
{
    return Localization::VltResourceManager::GetInstance();
}

void TitleShadow(GUI::Label* label)
{
    label->setTextShadow(Resources()->TitleLabel_ShadowOffset(), Resources()->TitleLabel_ShadowColor());
}

void AdditionalShadow(GUI::Label* label)
{
    label->setTextShadow(Resources()->AdditionalLabel_ShadowOffset(), Resources()->AdditionalLabel_ShadowColor());
}

void ButtonShadow(GUI::Button* button)
{
    button->setTextShadow(Resources()->SmartButton_ShadowOffset(), Resources()->SmartButton_ShadowColor());
}

void GreenButton(GUI::Button* button, bool greyWhenDisabled)
{
    button->setBorders(4, 4, 4, 4);
    button->setImage(Resources()->GreenButtonPixmap_Normal(), Resources()->GreenButtonPixmap_Hover(),
                     Resources()->GreenButtonPixmap_Pressed(),
                     greyWhenDisabled ? Resources()->GrayButtonPixmap_Disabled() : QPixmap());
}

// Pass the same greyWhenDisabled as to GreenButton, or the disabled picture and text colour will
// not match.
void GreenButtonText(GUI::Button* button, QString const& text, bool greyWhenDisabled)
{
    button->setText(text, Resources()->GreenButtonTextColor_Normal(), Resources()->GreenButtonTextColor_Hover(),
                    Resources()->GreenButtonTextColor_Pressed(),
                    greyWhenDisabled ? QColor(Resources()->GrayButtonTextColor1_Disabled()) : GUI::DEFAULT_COLOR);
    // Comes after setText, because the fit depends on the new text.
    GUI::FitGrayButtonRow({button});
}

// Each call makes another adapter, so wire a button once for each widget made.
void OnClick(GUI::Button* button, System::Delegate<void()> const& handler)
{
    new ClickedSignalAdapterDelegate(button, handler);
}

Localization::VltLocalizationManager* Texts()
{
    return Localization::VltLocalizationManager::GetInstance();
}

// An invalid QVariant converts to false, 0 or an empty string, so callers that convert at once
// cannot tell a missing property from such a value.
QVariant AppProperty(QString const& name)
{
    auto const* properties = GuiUnitsTree::Root()["App.Properties"].GetUnit<GuiPropertiesUnit>();
    return properties != nullptr ? properties->GetPropertyVariant(name) : QVariant();
}

void Subscribe(GuiUnitBase const* owner, QString const& property, System::DynamicDelegate const& handler)
{
    GuiUnitsTree::Root()["App.Properties.Events.PropertyChanged"].AddChildUnit(
        new GuiPropertyChangeUnit(owner, property, handler));
}

// The unit must already have its node; without one this raises the alarm and adds no action.
void AddAction(GuiUnitBase* unit, QString const& name, System::Delegate<void()> const& action)
{
    if (ALARM_IF(!unit->HasNode()))
        return;
    (*unit->GetNode())["Actions"].AddChildUnit(new GuiActionUnit(name, action));
}

System::SynchronizeInvoke* GuiInvoker()
{
    return Plugin::InterfaceProvider::GetInterface<System::SynchronizeInvoke>();
}

void CountClick(void (Statistics::AgentStatisticsManager::*counter)())
{
    Statistics::AgentStatisticsManager* statistics = Statistics::AgentStatisticsManager::GetInstance();
    if (statistics != nullptr && statistics->IsEnabled())
        (statistics->*counter)();
}

} // namespace ViewDressing

using ViewDressing::GuiInvoker;

ViewTimer::~ViewTimer()
{
    if (id_ != 0 && GuiInvoker() != nullptr)
        GuiInvoker()->DisposeTimer(id_);
}

// A second call keeps the first id. Without an invoker the id stays 0, and a later call tries
// again.
void ViewTimer::Create()
{
    if (id_ == 0 && GuiInvoker() != nullptr)
        id_ = GuiInvoker()->CreateTimer();
}

// A nonzero id means the invoker was there in Create. "IsScreenshotting" is read just here, so a
// timer already running goes on when the property changes.
void ViewTimer::Start(System::Delegate<void()> const& tick, int interval, bool tickNow)
{
    if (id_ != 0 && !ViewDressing::AppProperty("IsScreenshotting").toBool())
        GuiInvoker()->StartTimer(id_, tick, interval, tickNow);
}

void ViewTimer::Stop()
{
    if (id_ != 0)
        GuiInvoker()->StopTimer(id_);
}

} // namespace Views
} // namespace MainWindow
} // namespace GuiUnits
} // namespace Zorv

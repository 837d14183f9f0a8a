#include "Plugins/Summary/SummaryFrame/Support/GuiUnits/SummaryFormUnit.h"

#include "AgentFrame/Localization/LocalizationManager.h"
#include "Plugins/Summary/SummaryFrame/Localization/SummaryLocalizationManager.h"
#include "Plugins/Summary/SummaryFrame/Support/GuiUnits/SummaryTextUnits.h"
#include "Plugins/Summary/SummaryFrame/Support/GuiUnits/SummaryViewUnit.h"
#include "Widgetry/GuiUnits/GuiLocalizationUnit.h"
#include "Widgetry/GuiUnits/GuiPropertiesUnit.h"
#include "Widgetry/GuiUnits/GuiUnitsTreeNode.h"

namespace Zorv {
namespace Support {
namespace GuiUnits {

using Localization::LocalizationManager;
using Localization::SummaryLocalizationManager;
using namespace Zorv::GuiUnits;

SummaryFormUnit::SummaryFormUnit(QString const& id) : GuiFactoryUnit(id), kind_(SUMMARY_KIND_Notepad) {}

void SummaryFormUnit::Init()
{
    GuiFactoryUnit::Init();
    if (ALARM_IF(!HasNode()))
        return;
    GetNode()->AddChildUnit(new GuiPropertiesUnit("Properties"));
    // The close button's tooltip and text are both the generic "Close".
    QString const close = LocalizationManager::GetMainWindow_CloseButtonToolTipKey();
    (*GetNode())["Controls.CloseButton"].AddChildUnit(new GuiLocalizationUnit("ToolTip", close));
    AddControlText(*this, "Controls.TitleLabel", QString());
    AddControlText(*this, "Controls.CloseButton", close);
}

void SummaryFormUnit::SetSummaryKind(SUMMARY_KIND kind)
{
    kind_ = kind;
}

bool SummaryFormUnit::SetSummaryState(SUMMARY_STATE state)
{
    if (ALARM_IF(!HasNode()))
        return false;
    GuiLocalizationUnit* title = ControlText(*this, "Controls.TitleLabel");
    if (title == nullptr)
        return false;
    // Only a diagnostic report goes on to sending, so every other title is its.
    title->SetId(state == SUMMARY_STATE_Collecting && kind_ != SUMMARY_KIND_DiagnosticReport
                     ? SummaryLocalizationManager::GetSummaryWindow_SummaryTitleTextKey()
                     : SummaryLocalizationManager::GetSummaryWindow_DiagnosticSummaryTitleTextKey());
    SetTitleText(title->GetText());
    return true;
}

void SummaryFormUnit::SetCurrentView(QString const& name)
{
    bool const same = name == currentView_;
    if (ALARM_IF(!HasNode()))
        return;
    if (!currentView_.isEmpty())
    {
        SummaryViewUnit* old = View(currentView_);
        if (old == nullptr)
            return;
        OnUnitDeactivating(old);
        old->OnDeactivating();
        if (!same)
            old->GetWidget()->setVisible(false);
        old->OnDeactivated();
        OnUnitDeactivated(old);
    }
    currentView_ = name;
    if (auto* properties = (*GetNode())["Properties"].GetUnit<GuiPropertiesUnit>())
        properties->SetProperty<QString>("CurrentView", name);
    if (name.isEmpty())
        return;
    SummaryViewUnit* view = View(name);
    if (view == nullptr)
        return;
    OnUnitActivating(view);
    view->OnActivating();
    if (!same)
        view->GetWidget()->setVisible(true);
    view->OnActivated();
    OnUnitActivated(view);
}

void SummaryFormUnit::OnUnitActivating(SummaryViewUnit*) {}

void SummaryFormUnit::OnUnitActivated(SummaryViewUnit*) {}

void SummaryFormUnit::OnUnitDeactivating(SummaryViewUnit*) {}

void SummaryFormUnit::OnUnitDeactivated(SummaryViewUnit*) {}

SummaryViewUnit* SummaryFormUnit::View(QString const& name) const
{
    // Looked up without creating nodes for names that designate nothing.
    QSharedPointer<GuiUnitsTreeNode> const node = (*GetNode())["Views"].GetChildNodes().value(name);
    SummaryViewUnit* unit = node.isNull() ? nullptr : node->GetUnit<SummaryViewUnit>();
    ALARM_IF(unit == NULL);
    return unit;
}

} // namespace GuiUnits
} // namespace Support
} // namespace Zorv

/*
 * Creates the informational view, dresses its label and button, and keeps its texts current.
 * InitWidget sets the look first, then lets updateLocalization fill in the texts, and last ties
 * the button's click to a path under the unit's node. A language change runs updateLocalization
 * alone, so what must follow the language belongs there and not in InitWidget.
 */
#include "Plugins/Summary/SummarySkin/Support/GuiUnits/VltSummaryInformationalViewUnit.h"

#include "AgentSkin/GUI/GrayButtonRow.h"
#include "Plugins/Summary/SummarySkin/Localization/VltSummaryLocalizationManager.h"
#include "Plugins/Summary/SummarySkin/Localization/VltSummaryResourceManager.h"
#include "Plugins/Summary/SummarySkin/Support/GUI/VltSummaryViews.h"
#include "Plugins/Summary/SummarySkin/Support/GuiUnits/SummaryViewDressing.h"
#include "Widgetry/GUI/Button.h"
#include "Widgetry/GUI/Label.h"
#include "Widgetry/GuiUnits/GuiUnitsTreeNode.h"
#include "Widgetry/GuiUnits/SignalAdapters.h"

#include <QVariant>

namespace Zorv {
namespace Support {
namespace GuiUnits {

using GUI::VltSummaryInformationalView;
using Localization::VltSummaryLocalizationManager;
using Localization::VltSummaryResourceManager;
using namespace SummaryViewDressing;

VltSummaryInformationalViewUnit::VltSummaryInformationalViewUnit(QString const& id)
    : SummaryInformationalViewUnit(id)
{
}

VltSummaryInformationalViewUnit::~VltSummaryInformationalViewUnit() = default;

QWidget* VltSummaryInformationalViewUnit::CreateWidget()
{
    return new VltSummaryInformationalView();
}

void VltSummaryInformationalViewUnit::InitWidget()
{
    VltSummaryInformationalView* view = View();
    if (view == nullptr)
        return;
    DressMessageLabel(view->ui.InformationalLabel);
    // The pixmaps go in as normal, hover, pressed. Without a resource manager the button stays
    // undressed and the rest of the setup goes on.
    if (VltSummaryResourceManager* resources = VltSummaryResourceManager::GetInstance())
        DressViewButton(view->ui.ShowSummaryButton, {resources->SummaryButtonPixmap_Normal(),
                                                     resources->SummaryButtonPixmap_Hover(),
                                                     resources->SummaryButtonPixmap_Pressed()});
    updateLocalization();
    if (ALARM_IF(!HasNode()))
        return;
    // The adapter's path is the node's own path plus the control's name, so the click surfaces
    // below this unit as "Controls.ShowSummaryButton.Events.Clicked".
    new Zorv::GuiUnits::ClickedSignalAdapter(GetNode()->GetNodePath() + ".Controls.ShowSummaryButton",
                                             view->ui.ShowSummaryButton);
}

void VltSummaryInformationalViewUnit::updateLocalization()
{
    VltSummaryInformationalView* view = View();
    // The order of the tests matters: a view that is not made yet returns quietly, and only a made
    // view without a node raises the alarm.
    if (view == nullptr || ALARM_IF(!HasNode()))
        return;
    view->ui.InformationalLabel->setText(MessageText(*this));
    VltSummaryLocalizationManager* texts = VltSummaryLocalizationManager::GetInstance();
    VltSummaryResourceManager* resources = VltSummaryResourceManager::GetInstance();
    // The caption needs both managers, one for the text and one for the colours. If either is
    // missing, the old caption stays, but the button is still fitted below.
    if (texts != nullptr && resources != nullptr)
        SetCaption(view->ui.ShowSummaryButton, texts->SummaryWindow_ShowSummaryButtonText.GetData()->value,
                   {resources->SummaryForm_ShowSummaryButtonTextColorNormal(),
                    resources->SummaryForm_ShowSummaryButtonTextColorHover(),
                    resources->SummaryForm_ShowSummaryButtonTextColorPressed()});
    // Widened leftwards, clear of its text: its right edge stays the designed one.
    Zorv::GUI::FitGrayButtonRow({view->ui.ShowSummaryButton}, Qt::AlignRight);
}

// Writes to the same label that updateLocalization fills from MessageText, so the later of the two
// calls decides what is shown.
void VltSummaryInformationalViewUnit::SetInformationalText(QString const& text)
{
    if (VltSummaryInformationalView* view = GetWidget<VltSummaryInformationalView>())
        view->ui.InformationalLabel->setText(text);
}

VltSummaryInformationalView* VltSummaryInformationalViewUnit::View()
{
    return IsWidgetCreated() ? GetWidget<VltSummaryInformationalView>() : nullptr;
}

} // namespace GuiUnits
} // namespace Support
} // namespace Zorv

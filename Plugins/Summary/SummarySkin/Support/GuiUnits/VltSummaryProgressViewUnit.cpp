/*
 * Creates the progress view with its message, Cancel button and animated icon, and passes progress
 * calls on to that icon. InitWidget must have given the icon its pictures before ResetProgress and
 * OnProgress can do anything useful. Each OnProgress call advances the icon by one step, so the
 * pace of the animation is the pace of the calls.
 */
#include "Plugins/Summary/SummarySkin/Support/GuiUnits/VltSummaryProgressViewUnit.h"

#include "Plugins/Summary/SummarySkin/Localization/VltSummaryLocalizationManager.h"
#include "Plugins/Summary/SummarySkin/Localization/VltSummaryResourceManager.h"
#include "Plugins/Summary/SummarySkin/Support/GUI/VltSummaryViews.h"
#include "Plugins/Summary/SummarySkin/Support/GuiUnits/SummaryViewDressing.h"
#include "Widgetry/GUI/Button.h"
#include "Widgetry/GUI/Label.h"
#include "Widgetry/GUI/ProgressAnimationLabel.h"
#include "Widgetry/GuiUnits/GuiUnitsTreeNode.h"
#include "Widgetry/GuiUnits/SignalAdapters.h"

#include <QVariant>

namespace Zorv {
namespace Support {
namespace GuiUnits {

using GUI::VltSummaryProgressView;
using Localization::SummaryResourceManager;
using Localization::VltSummaryLocalizationManager;
using Localization::VltSummaryResourceManager;
using namespace SummaryViewDressing;

VltSummaryProgressViewUnit::VltSummaryProgressViewUnit(QString const& id) : SummaryProgressViewUnit(id) {}

VltSummaryProgressViewUnit::~VltSummaryProgressViewUnit() = default;

QWidget* VltSummaryProgressViewUnit::CreateWidget()
{
    return new VltSummaryProgressView();
}

void VltSummaryProgressViewUnit::InitWidget()
{
    VltSummaryProgressView* view = View();
    if (view == nullptr)
        return;
    DressMessageLabel(view->ui.ProgressTextLabel);
    // The three pixmaps are given in the order normal, hover, pressed, the same order as the
    // caption colours in updateLocalization.
    if (VltSummaryResourceManager* resources = VltSummaryResourceManager::GetInstance())
        DressViewButton(view->ui.CancelButton, {resources->SummaryForm_CancelButtonPixmap_Normal(),
                                                resources->SummaryForm_CancelButtonPixmap_Hover(),
                                                resources->SummaryForm_CancelButtonPixmap_Pressed()});
    updateLocalization();
    // The icon gets a callback instead of a set of pixmaps: the delegate takes an int and returns
    // a pixmap, and the phase count tells the icon how many there are. This uses the base
    // SummaryResourceManager, not the skin's own manager used above, so either one can be missing
    // without stopping the other's part.
    if (SummaryResourceManager* resources = SummaryResourceManager::GetInstance())
        view->ui.ProgressIcon->init(
            System::Delegate<QPixmap const&(int)>(resources, &SummaryResourceManager::SummaryFormProgressAnimationBitmap),
            resources->SummaryFormProgressAnimationPhasesCount());
    // Checked this late, a missing node does not keep the button and the animation from being set
    // up. Only the click adapter is skipped, as it needs the node's path.
    if (ALARM_IF(!HasNode()))
        return;
    new Zorv::GuiUnits::ClickedSignalAdapter(GetNode()->GetNodePath() + ".Controls.CancelButton",
                                             view->ui.CancelButton);
}

void VltSummaryProgressViewUnit::updateLocalization()
{
    VltSummaryProgressView* view = View();
    // No view yet is a normal case and returns without an alarm; the alarm is for a view that
    // exists while the unit has no node.
    if (view == nullptr || ALARM_IF(!HasNode()))
        return;
    view->ui.ProgressTextLabel->setText(MessageText(*this));
    VltSummaryLocalizationManager* texts = VltSummaryLocalizationManager::GetInstance();
    VltSummaryResourceManager* resources = VltSummaryResourceManager::GetInstance();
    if (texts != nullptr && resources != nullptr)
        SetCaption(view->ui.CancelButton, texts->SummaryWindow_CancelButtonText.GetData()->value,
                   {resources->SummaryForm_CancelButtonTextColorNormal(),
                    resources->SummaryForm_CancelButtonTextColorHover(),
                    resources->SummaryForm_CancelButtonTextColorPressed()});
}

// Replaces the label's text directly. The next updateLocalization sets the label from MessageText
// again, so the later call wins.
void VltSummaryProgressViewUnit::SetProgessText(QString const& text)
{
    if (VltSummaryProgressView* view = GetWidget<VltSummaryProgressView>())
        view->ui.ProgressTextLabel->setText(text);
}

void VltSummaryProgressViewUnit::ResetProgress()
{
    if (VltSummaryProgressView* view = GetWidget<VltSummaryProgressView>())
        view->ui.ProgressIcon->reset();
}

void VltSummaryProgressViewUnit::OnProgress()
{
    if (VltSummaryProgressView* view = GetWidget<VltSummaryProgressView>())
        view->ui.ProgressIcon->incrementProgress();
}

VltSummaryProgressView* VltSummaryProgressViewUnit::View()
{
    return IsWidgetCreated() ? GetWidget<VltSummaryProgressView>() : nullptr;
}

} // namespace GuiUnits
} // namespace Support
} // namespace Zorv

/*
 * Creates the result view and shows in its label the message that belongs to the unit's current
 * result. Both updateLocalization and SetResultCode take the text from MessageText, so a language
 * change and a new code lead to the same wording.
 */
#include "Plugins/Summary/SummarySkin/Support/GuiUnits/VltSummaryResultViewUnit.h"

#include "Plugins/Summary/SummarySkin/Support/GUI/VltSummaryViews.h"
#include "Plugins/Summary/SummarySkin/Support/GuiUnits/SummaryViewDressing.h"
#include "Widgetry/GUI/Label.h"

namespace Zorv {
namespace Support {
namespace GuiUnits {

using GUI::VltSummaryResultView;
using namespace SummaryViewDressing;

VltSummaryResultViewUnit::VltSummaryResultViewUnit(QString const& id) : SummaryResultViewUnit(id) {}

VltSummaryResultViewUnit::~VltSummaryResultViewUnit() = default;

QWidget* VltSummaryResultViewUnit::CreateWidget()
{
    return new VltSummaryResultView();
}

// Sets only the look of the label; in this class the text comes from updateLocalization or
// SetResultCode.
void VltSummaryResultViewUnit::InitWidget()
{
    if (VltSummaryResultView* view = View())
        DressMessageLabel(view->ui.InformationalLabel);
}

void VltSummaryResultViewUnit::updateLocalization()
{
    VltSummaryResultView* view = View();
    if (view == nullptr || ALARM_IF(!HasNode()))
        return;
    view->ui.InformationalLabel->setText(MessageText(*this));
}

void VltSummaryResultViewUnit::SetResultCode(QString const& code)
{
    // The base must run first: it updates the unit's text and property, and MessageText below
    // reads from the unit. In the reverse order the label would lag one code behind.
    SummaryResultViewUnit::SetResultCode(code);
    if (ALARM_IF(!HasNode()))
        return;
    if (VltSummaryResultView* view = GetWidget<VltSummaryResultView>())
        view->ui.InformationalLabel->setText(MessageText(*this));
}

VltSummaryResultView* VltSummaryResultViewUnit::View()
{
    return IsWidgetCreated() ? GetWidget<VltSummaryResultView>() : nullptr;
}

} // namespace GuiUnits
} // namespace Support
} // namespace Zorv

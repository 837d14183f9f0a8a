/*
 * Ties the summary form's unit to its window: it creates the widget, dresses it, puts on the
 * current texts and connects hiding and the close button to paths in the units tree. Text updates
 * do nothing until the widget exists, and InitWidget runs one itself, so the window starts with
 * the current texts. When a view is activated, its widget moves into the form's placeholder.
 */
#include "Plugins/Summary/SummarySkin/Support/GuiUnits/VltSummaryFormUnit.h"

#include "AgentSkin/Forms/PluginFormDressing.h"
#include "Plugins/Summary/SummaryFrame/Support/GuiUnits/SummaryTextUnits.h"
#include "Plugins/Summary/SummaryFrame/Support/GuiUnits/SummaryViewUnit.h"
#include "Plugins/Summary/SummarySkin/Support/GUI/VltSummaryForm.h"
#include "Widgetry/GUI/Label.h"
#include "Widgetry/GUI/SmartButton.h"
#include "Widgetry/GuiUnits/GuiAcceleratorUnit.h"
#include "Widgetry/GuiUnits/GuiLocalizationUnit.h"
#include "Widgetry/GuiUnits/GuiUnitsTreeNode.h"
#include "Widgetry/GuiUnits/SignalAdapters.h"

#include <QVariant>

namespace Zorv {
namespace Support {
namespace GuiUnits {

using GUI::VltSummaryForm;
using namespace Zorv::GuiUnits;

VltSummaryFormUnit::VltSummaryFormUnit(QString const& id) : SummaryFormUnit(id) {}

VltSummaryFormUnit::~VltSummaryFormUnit() = default;

QWidget* VltSummaryFormUnit::CreateWidget()
{
    // With a node the window's id is the full path, such as "App.SummaryForm"; without one it is
    // just the unit's own id.
    return new VltSummaryForm(HasNode() ? GetNode()->GetNodePath() : GetId());
}

void VltSummaryFormUnit::InitWidget()
{
    VltSummaryForm* form = Form();
    if (form == nullptr)
        return;
    Ui_SummaryFormClass const& ui = form->ui;
    // Clears the system menu bit only and keeps the other window flags.
    form->setWindowFlags(form->windowFlags() & ~Qt::WindowSystemMenuHint);
    Zorv::GUI::DressPluginForm(form, ui.TitleLabel, ui.CloseButton);
    // Replaces the placeholder from retranslateUi. Both labels need the same text, since one is
    // the other's shadow.
    ui.Title->setText(QStringLiteral("Velanta Internet"));
    ui.TitleBg->setText(QStringLiteral("Velanta Internet"));
    updateLocalization();
    // What follows is keyed by the node's path; without a node the window gets no accelerators,
    // centring or signal adapters.
    if (ALARM_IF(!HasNode()))
        return;
    QString const path = GetNode()->GetNodePath();
    AddAccelerators("App", form);
    AddAccelerators(path, form);
    form->moveToScreenCenter();
    new BeforeHidingSignalAdapter(path, form);
    new ClickedSignalAdapter(path + ".Controls.CloseButton", ui.CloseButton);
}

void VltSummaryFormUnit::updateLocalization()
{
    if (Form() == nullptr || ALARM_IF(!HasNode()))
        return;
    // The tooltip is optional and its absence passes silently, while ControlText reports a missing
    // title.
    if (auto const* tooltip = (*GetNode())["Controls.CloseButton.ToolTip"].GetUnit<GuiLocalizationUnit>())
        Form()->ui.CloseButton->setToolTip(tooltip->GetText());
    if (GuiLocalizationUnit const* title = ControlText(*this, "Controls.TitleLabel"))
        SetTitleText(title->GetText());
}

void VltSummaryFormUnit::SetTitleText(QString const& text)
{
    VltSummaryForm* form = GetWidget<VltSummaryForm>();
    if (form == nullptr)
        return;
    form->ui.TitleLabel->setText(text);
    form->setWindowTitle(text);
}

// Qt's setParent hides a widget, resets its window flags and moves it to 0, 0 of the new parent,
// so a view that already has a parent is left alone. After the first move the view stays hidden
// until it is shown.
void VltSummaryFormUnit::OnUnitActivating(SummaryViewUnit* view)
{
    VltSummaryForm* form = GetWidget<VltSummaryForm>();
    QWidget* widget = view->GetWidget();
    // Taken once; the form owns it from then on.
    if (form != nullptr && widget != nullptr && widget->parentWidget() == nullptr)
        widget->setParent(form->ui.ViewPlaceholder);
}

// Asks IsWidgetCreated first, so a text update that comes before the window gets null and stops
// there.
VltSummaryForm* VltSummaryFormUnit::Form()
{
    return IsWidgetCreated() ? GetWidget<VltSummaryForm>() : nullptr;
}

} // namespace GuiUnits
} // namespace Support
} // namespace Zorv

#include "Plugins/Update/UpdateSkin/Update/GuiUnits/VltUpdateFormUnit.h"

#include "AgentSkin/Forms/PluginFormDressing.h"
#include "Plugins/Update/UpdateFrame/Update/GuiUnits/UpdateMessages.h"
#include "Plugins/Update/UpdateFrame/Update/GuiUnits/UpdateViewUnit.h"
#include "Plugins/Update/UpdateSkin/Update/GUI/VltUpdateForm.h"
#include "Plugins/Update/UpdateSkin/Update/GuiUnits/UpdateViewDressing.h"
#include "Widgetry/GUI/Label.h"
#include "Widgetry/GUI/SmartButton.h"
#include "Widgetry/GuiUnits/GuiAcceleratorUnit.h"
#include "Widgetry/GuiUnits/GuiLocalizationUnit.h"
#include "Widgetry/GuiUnits/GuiUnitsTreeNode.h"
#include "Widgetry/GuiUnits/SignalAdapters.h"

#include <QVariant>

namespace Zorv {
namespace Update {
namespace GuiUnits {

using GUI::VltUpdateForm;
using namespace Zorv::GuiUnits;

VltUpdateFormUnit::VltUpdateFormUnit(QString const& id) : UpdateFormUnit(id) {}

VltUpdateFormUnit::~VltUpdateFormUnit() = default;

QWidget* VltUpdateFormUnit::CreateWidget()
{
    return new VltUpdateForm(HasNode() ? GetNode()->GetNodePath() : GetId());
}

void VltUpdateFormUnit::InitWidget()
{
    VltUpdateForm* form = Form();
    if (form == nullptr)
        return;
    Ui_UpdateFormClass const& ui = form->ui;
    Zorv::GUI::DressPluginForm(form, ui.TitleLabel, ui.CloseButton);
    updateLocalization();
    if (ALARM_IF(!HasNode()))
        return;
    ui.Title->setText(QLatin1String(ProductName));
    ui.TitleBg->setText(QLatin1String(ProductName));
    QString const path = GetNode()->GetNodePath();
    AddAccelerators("App", form);
    AddAccelerators(path, form);
    form->moveToScreenCenter();
    new BeforeHidingSignalAdapter(path, form);
    new ClickedSignalAdapter(path + ".Controls.CloseButton", ui.CloseButton);
}

void VltUpdateFormUnit::ShowCloseButton(bool show)
{
    if (VltUpdateForm* form = GetWidget<VltUpdateForm>())
        form->ui.CloseButton->setVisible(show);
}

bool VltUpdateFormUnit::SetUpdateResult(UPDATE_RESULT result)
{
    if (!UpdateFormUnit::SetUpdateResult(result))
        return false;
    if (GetWidget<VltUpdateForm>() != nullptr)
        ShowTitle();
    return true;
}

void VltUpdateFormUnit::updateLocalization()
{
    VltUpdateForm* form = Form();
    if (form == nullptr || ALARM_IF(!HasNode()))
        return;
    if (auto const* tooltip = (*GetNode())["Controls.CloseButton.ToolTip"].GetUnit<GuiLocalizationUnit>())
        form->ui.CloseButton->setToolTip(tooltip->GetText());
    ShowTitle();
}

void VltUpdateFormUnit::OnUnitActivating(UpdateViewUnit* view)
{
    VltUpdateForm* form = GetWidget<VltUpdateForm>();
    QWidget* widget = view->GetWidget();
    // Taken once; the form owns it from then on.
    if (form != nullptr && widget != nullptr && widget->parentWidget() == nullptr)
        widget->setParent(form->ui.ViewPlaceholder);
}

VltUpdateForm* VltUpdateFormUnit::Form()
{
    return IsWidgetCreated() ? GetWidget<VltUpdateForm>() : nullptr;
}

void VltUpdateFormUnit::ShowTitle()
{
    QString const title = UpdateViewDressing::TextOf(*this, "Controls.TitleLabel");
    Form()->ui.TitleLabel->setText(title);
    Form()->setWindowTitle(title);
}

} // namespace GuiUnits
} // namespace Update
} // namespace Zorv

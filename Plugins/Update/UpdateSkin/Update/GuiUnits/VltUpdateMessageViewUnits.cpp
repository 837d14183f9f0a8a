#include "Plugins/Update/UpdateSkin/Update/GuiUnits/VltUpdateMessageViewUnits.h"

#include "Plugins/Update/UpdateFrame/Localization/UpdateResourceManager.h"
#include "Plugins/Update/UpdateSkin/Localization/VltUpdateResourceManager.h"
#include "Plugins/Update/UpdateSkin/Update/GUI/VltUpdateViews.h"
#include "Plugins/Update/UpdateSkin/Update/GuiUnits/UpdateViewDressing.h"
#include "Widgetry/GUI/Button.h"
#include "Widgetry/GUI/Label.h"
#include "Widgetry/GUI/ProgressAnimationLabel.h"
#include "Widgetry/GuiUnits/GuiUnitsTreeNode.h"

#include <QVariant>
#include "Widgetry/GuiUnits/SignalAdapters.h"

namespace Zorv {
namespace Update {
namespace GuiUnits {

using GUI::VltUpdateFormFirmwareUpdatingView;
using GUI::VltUpdateFormInformationalView;
using GUI::VltUpdateFormQuestionView;
using Localization::UpdateResourceManager;
using Localization::VltUpdateResourceManager;
using Zorv::GuiUnits::ClickedSignalAdapter;
using Zorv::GuiUnits::LinkActivatedSignalAdapter;
using namespace UpdateViewDressing;

namespace {

// The message label: both texts in the frame.
void ShowMessage(Zorv::GUI::Label* label, Zorv::GuiUnits::GuiUnitBase const& unit)
{
    label->setText(FramedMessage(TextOf(unit, "Controls.TextLabel"),
                                 TextOf(unit, "Controls.AdditionalTextLabel")));
}

} // namespace

VltUpdateInformationalViewUnit::VltUpdateInformationalViewUnit(QString const& id) : UpdateInformationalViewUnit(id) {}

VltUpdateInformationalViewUnit::~VltUpdateInformationalViewUnit() = default;

QWidget* VltUpdateInformationalViewUnit::CreateWidget()
{
    return new VltUpdateFormInformationalView();
}

void VltUpdateInformationalViewUnit::InitWidget()
{
    VltUpdateFormInformationalView* view = View();
    if (view == nullptr)
        return;
    DressMessageLabel(view->ui.TextLabel);
    if (VltUpdateResourceManager* resources = VltUpdateResourceManager::GetInstance())
        DressButton(view->ui.OkButton, OkButtonLooks(*resources));
    updateLocalization();
    if (ALARM_IF(!HasNode()))
        return;
    QString const path = GetNode()->GetNodePath();
    new ClickedSignalAdapter(path + ".Controls.OkButton", view->ui.OkButton);
    new LinkActivatedSignalAdapter(path + ".Controls.TextLabel", view->ui.TextLabel);
}

// Every informational result closes with OK, so the button stays.
void VltUpdateInformationalViewUnit::ShowButton(bool) {}

void VltUpdateInformationalViewUnit::SetText(QString const& text, QString const& additional)
{
    if (VltUpdateFormInformationalView* view = GetWidget<VltUpdateFormInformationalView>())
        view->ui.TextLabel->setText(FramedMessage(text, additional));
}

void VltUpdateInformationalViewUnit::updateLocalization()
{
    VltUpdateFormInformationalView* view = View();
    if (view == nullptr || ALARM_IF(!HasNode()))
        return;
    if (VltUpdateResourceManager* resources = VltUpdateResourceManager::GetInstance())
        SetCaption(view->ui.OkButton, *this, "Controls.OkButton", OkButtonLooks(*resources));
    ShowMessage(view->ui.TextLabel, *this);
}

VltUpdateFormInformationalView* VltUpdateInformationalViewUnit::View()
{
    return IsWidgetCreated() ? GetWidget<VltUpdateFormInformationalView>() : nullptr;
}

VltUpdateQuestionViewUnit::VltUpdateQuestionViewUnit(QString const& id) : UpdateQuestionViewUnit(id) {}

VltUpdateQuestionViewUnit::~VltUpdateQuestionViewUnit() = default;

QWidget* VltUpdateQuestionViewUnit::CreateWidget()
{
    return new VltUpdateFormQuestionView();
}

void VltUpdateQuestionViewUnit::InitWidget()
{
    VltUpdateFormQuestionView* view = View();
    if (view == nullptr)
        return;
    DressMessageLabel(view->ui.TextLabel);
    if (VltUpdateResourceManager* resources = VltUpdateResourceManager::GetInstance())
    {
        DressButton(view->ui.NoButton, NoButtonLooks(*resources));
        DressButton(view->ui.YesButton, YesButtonLooks(*resources));
    }
    updateLocalization();
    if (ALARM_IF(!HasNode()))
        return;
    QString const path = GetNode()->GetNodePath();
    new ClickedSignalAdapter(path + ".Controls.NoButton", view->ui.NoButton);
    new ClickedSignalAdapter(path + ".Controls.YesButton", view->ui.YesButton);
    new LinkActivatedSignalAdapter(path + ".Controls.TextLabel", view->ui.TextLabel);
}

void VltUpdateQuestionViewUnit::SetText(QString const& text, QString const& additional)
{
    if (VltUpdateFormQuestionView* view = GetWidget<VltUpdateFormQuestionView>())
        view->ui.TextLabel->setText(FramedMessage(text, additional));
}

void VltUpdateQuestionViewUnit::updateLocalization()
{
    VltUpdateFormQuestionView* view = View();
    if (view == nullptr || ALARM_IF(!HasNode()))
        return;
    if (VltUpdateResourceManager* resources = VltUpdateResourceManager::GetInstance())
    {
        SetCaption(view->ui.NoButton, *this, "Controls.NoButton", NoButtonLooks(*resources));
        SetCaption(view->ui.YesButton, *this, "Controls.YesButton", YesButtonLooks(*resources));
    }
    ShowMessage(view->ui.TextLabel, *this);
}

VltUpdateFormQuestionView* VltUpdateQuestionViewUnit::View()
{
    return IsWidgetCreated() ? GetWidget<VltUpdateFormQuestionView>() : nullptr;
}

VltUpdateFirmwareUpdatingViewUnit::VltUpdateFirmwareUpdatingViewUnit(QString const& id)
    : UpdateFirmwareUpdatingViewUnit(id)
{
}

VltUpdateFirmwareUpdatingViewUnit::~VltUpdateFirmwareUpdatingViewUnit() = default;

QWidget* VltUpdateFirmwareUpdatingViewUnit::CreateWidget()
{
    return new VltUpdateFormFirmwareUpdatingView();
}

void VltUpdateFirmwareUpdatingViewUnit::InitWidget()
{
    VltUpdateFormFirmwareUpdatingView* view = View();
    if (view == nullptr)
        return;
    if (UpdateResourceManager* resources = UpdateResourceManager::GetInstance())
        view->ui.ProgressIcon->init(
            System::Delegate<QPixmap const&(int)>(resources, &UpdateResourceManager::UpdateFormProgressAnimationBitmap),
            resources->UpdateFormProgressAnimationPhasesCount());
    updateLocalization();
}

void VltUpdateFirmwareUpdatingViewUnit::ResetProgress()
{
    if (VltUpdateFormFirmwareUpdatingView* view = GetWidget<VltUpdateFormFirmwareUpdatingView>())
        view->ui.ProgressIcon->reset();
}

void VltUpdateFirmwareUpdatingViewUnit::OnProgress()
{
    if (VltUpdateFormFirmwareUpdatingView* view = GetWidget<VltUpdateFormFirmwareUpdatingView>())
        view->ui.ProgressIcon->incrementProgress();
}

void VltUpdateFirmwareUpdatingViewUnit::SetText(QString const& text, QString const& additional)
{
    if (VltUpdateFormFirmwareUpdatingView* view = GetWidget<VltUpdateFormFirmwareUpdatingView>())
        view->ui.TextLabel->setText(FramedMessage(text, additional));
}

void VltUpdateFirmwareUpdatingViewUnit::updateLocalization()
{
    VltUpdateFormFirmwareUpdatingView* view = View();
    if (view == nullptr || ALARM_IF(!HasNode()))
        return;
    ShowMessage(view->ui.TextLabel, *this);
}

VltUpdateFormFirmwareUpdatingView* VltUpdateFirmwareUpdatingViewUnit::View()
{
    return IsWidgetCreated() ? GetWidget<VltUpdateFormFirmwareUpdatingView>() : nullptr;
}

} // namespace GuiUnits
} // namespace Update
} // namespace Zorv

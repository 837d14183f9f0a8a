#include "AgentSkin/Network/GuiUnits/VltNetworkProfileFormUnit.h"

#include "AgentSkin/Localization/VltLocalizationManager.h"
#include "AgentSkin/Localization/VltResourceManager.h"
#include "AgentSkin/Network/GUI/VltNetworkProfileForm.h"
#include "Basis/Network/NetworkTechnology.h"
#include "Basis/System/VariantConverter.h"
#include "Widgetry/GUI/Button.h"
#include "Widgetry/GUI/Label.h"
#include "Widgetry/GUI/LineEdit.h"
#include "Widgetry/GuiUnits/Executable.h"
#include "Widgetry/GuiUnits/GuiActionUnit.h"
#include "Widgetry/GuiUnits/GuiPropertiesUnit.h"
#include "Widgetry/GuiUnits/GuiPropertyChangeUnit.h"
#include "Widgetry/GuiUnits/GuiUnitsTree.h"
#include "Widgetry/GuiUnits/GuiUnitsTreeNode.h"
#include "Widgetry/GuiUnits/SignalAdapterDelegates.h"

#include <QRegExpValidator>
#include <QSignalBlocker>

namespace Zorv {
namespace Network {
namespace GuiUnits {

using GUI::VltNetworkProfileForm;
using System::Delegate;
using namespace Zorv::GuiUnits;

namespace {

template <typename T>
T AppValue(QString const& name)
{
    GuiPropertiesUnit const* properties = GuiUnitsTree::Root()["App.Properties"].GetUnit<GuiPropertiesUnit>();
    return properties != nullptr ? properties->GetProperty<T>(name) : T();
}

// The service refuses a profile holding a character that would break its
// command framing, so the form never offers to save one.
bool HoldsFramingCharacter(QString const& text)
{
    for (QChar const c : text)
        if (c == '"' || c == '\r' || c == '\n' || c.unicode() == 0 || c.unicode() == 0x1a || c.unicode() == 0x1b)
            return true;
    return false;
}

void SetRule(QLineEdit* edit, char const* pattern)
{
    edit->setValidator(new QRegExpValidator(QRegExp(QLatin1String(pattern)), edit->window()));
}

} // namespace

VltNetworkProfileFormUnit::VltNetworkProfileFormUnit(QString const& id) : NetworkFormUnit(id) {}

QWidget* VltNetworkProfileFormUnit::MakeForm(QWidget* parent, QString const& id)
{
    return new VltNetworkProfileForm(parent, id);
}

VltNetworkProfileForm* VltNetworkProfileFormUnit::Form()
{
    return IsWidgetCreated() ? dynamic_cast<VltNetworkProfileForm*>(GetWidget()) : nullptr;
}

void VltNetworkProfileFormUnit::AddFormSubscriptions()
{
    GuiUnitsTreeNode& changes = GuiUnitsTree::Root()["App.Properties.Events.PropertyChanged"];
    for (char const* property : {"AppState", "MainState", "SupportedNetworkTechnologies"})
        changes.AddChildUnit(new GuiPropertyChangeUnit(
            this, property, Delegate<void()>(this, &VltNetworkProfileFormUnit::States_Changed)));
    if (ALARM_IF(!HasNode()))
        return;
    (*GetNode())["Actions"].AddChildUnit(new GuiActionUnit(
        "SetProfile", Delegate<void(NetworkProfile const&)>(this, &VltNetworkProfileFormUnit::SetProfile)));
}

void VltNetworkProfileFormUnit::InitWidget()
{
    VltNetworkProfileForm* form = Form();
    if (form == nullptr)
        return;
    Ui_NetworkProfileFormClass& ui = form->ui;
    Localization::VltResourceManager* resources = Localization::VltResourceManager::GetInstance();
    SetUpFrame(form, ui.CloseButton, ui.SaveButton,
               {resources->NetworkProfileForm_SaveButtonPixmap_Normal(), resources->NetworkProfileForm_SaveButtonPixmap_Hover(),
                resources->NetworkProfileForm_SaveButtonPixmap_Pressed(),
                resources->NetworkProfileForm_SaveButtonPixmap_Disabled()},
               ui.CancelButton,
               {resources->NetworkProfileForm_CancelButtonPixmap_Normal(),
                resources->NetworkProfileForm_CancelButtonPixmap_Hover(),
                resources->NetworkProfileForm_CancelButtonPixmap_Pressed(),
                resources->NetworkProfileForm_CancelButtonPixmap_Disabled()});
    SetRule(ui.NumberLineEdit, "(\\d|\\#|\\*){1,}");
    SetRule(ui.ApmLineEdit, "\\S{1,}");
    SetRule(ui.ProfileNameLineEdit, "^\\S.*");
    ui.PasswordLineEdit->setUndoRedoEnabled(false);
    updateLocalization();
    ConnectFrameButtons(ui.CloseButton, ui.CancelButton);
    new ClickedSignalAdapterDelegate(ui.SaveButton, Delegate<void()>(this, &VltNetworkProfileFormUnit::SaveButton_Clicked));
    // A pasted framing character in any field must disable Save, so every field is watched.
    for (QWidget* edit : std::initializer_list<QWidget*>{ui.ProfileNameLineEdit, ui.ApmLineEdit, ui.NumberLineEdit,
                                                          ui.LoginNameLineEdit, ui.PasswordLineEdit})
        new TextChangedSignalAdapterDelegate(
            edit, Delegate<void(QString const&)>([this](QString const&) { ValidateControls(); }));
    AdjustDefaultFormPosition(form);
    SetProfile(NetworkProfile(profile_));
}

void VltNetworkProfileFormUnit::SetProfile(NetworkProfile const& profile)
{
    profile_ = profile;
    VltNetworkProfileForm* form = Form();
    if (form == nullptr)
        return;
    Ui_NetworkProfileFormClass& ui = form->ui;
    QPair<QLineEdit*, QString> const fields[] = {{ui.ProfileNameLineEdit, profile_.name},
                                                 {ui.ApmLineEdit, profile_.apn},
                                                 {ui.NumberLineEdit, profile_.number},
                                                 {ui.LoginNameLineEdit, profile_.userName},
                                                 {ui.PasswordLineEdit, profile_.password}};
    for (auto const& field : fields)
    {
        QSignalBlocker const blocker(field.first);
        field.first->setText(field.second);
    }
    SetReadonly(profile_.IsAuto());
    ValidateControls();
    ui.ProfileNameLineEdit->setFocus(Qt::OtherFocusReason);
}

void VltNetworkProfileFormUnit::SetReadonly(bool readonly)
{
    Ui_NetworkProfileFormClass& ui = GetWidget<VltNetworkProfileForm>()->ui;
    for (QWidget* control : std::initializer_list<QWidget*>{ui.SaveButton, ui.ProfileNameLineEdit, ui.ApmLineEdit,
                                                             ui.NumberLineEdit, ui.LoginNameLineEdit, ui.PasswordLineEdit})
        control->setEnabled(!readonly);
}

void VltNetworkProfileFormUnit::ValidateControls()
{
    VltNetworkProfileForm* form = Form();
    if (form == nullptr)
        return;
    Ui_NetworkProfileFormClass& ui = form->ui;
    bool clean = true;
    for (QLineEdit* edit : {ui.ProfileNameLineEdit, ui.ApmLineEdit, ui.NumberLineEdit, ui.LoginNameLineEdit,
                            ui.PasswordLineEdit})
        clean = clean && !HoldsFramingCharacter(edit->text());
    ui.SaveButton->setEnabled(!profile_.IsAuto() && clean && !ui.ProfileNameLineEdit->text().isEmpty() &&
                              !ui.ApmLineEdit->text().isEmpty() && !ui.NumberLineEdit->text().isEmpty());
}

void VltNetworkProfileFormUnit::SaveButton_Clicked()
{
    Ui_NetworkProfileFormClass& ui = GetWidget<VltNetworkProfileForm>()->ui;
    profile_.name = ui.ProfileNameLineEdit->text();
    profile_.apn = ui.ApmLineEdit->text();
    profile_.number = ui.NumberLineEdit->text();
    profile_.userName = ui.LoginNameLineEdit->text();
    profile_.password = ui.PasswordLineEdit->text();
    Hide();
    Executable::Execute("App.Actions.AddChangeNetworkProfile", NetworkProfile(profile_));
}

void VltNetworkProfileFormUnit::States_Changed()
{
    if (!IsWidgetCreated())
        return;
    int const mainState = AppValue<int>("MainState");
    NETWORK_TECHNOLOGIES const techs = AppValue<NETWORK_TECHNOLOGIES>("SupportedNetworkTechnologies");
    bool const mobile = (techs & (NETWORK_TECHNOLOGY_Lte | NETWORK_TECHNOLOGY_2g | NETWORK_TECHNOLOGY_3g)) != 0;
    if (AppValue<int>("AppState") == 3 && mainState != 0 && mainState != 19 && mobile)
        return;
    Hide();
}

int VltNetworkProfileFormUnit::ShowModal()
{
    return ShowModalWithEffects();
}

void VltNetworkProfileFormUnit::updateLocalization()
{
    VltNetworkProfileForm* form = Form();
    if (form == nullptr)
        return;
    Ui_NetworkProfileFormClass& ui = form->ui;
    Localization::VltLocalizationManager* texts = Localization::VltLocalizationManager::GetInstance();
    LocalizeFrame(ui.CloseButton, ui.SaveButton, texts->NetworkProfileForm_SaveButtonText.GetData()->value,
                  ui.CancelButton, texts->NetworkProfileForm_CancelButtonText.GetData()->value);
    QString const title = texts->NetworkProfileForm_TitleLabelText.GetData()->value;
    ui.Title->setText(title);
    ui.TitleBg->setText(title);
    form->setWindowTitle(title);
    ui.ProfileNameLabel->setText(texts->NetworkProfileForm_ProfileNameLabelText.GetData()->value);
    ui.ApnLabel->setText(texts->NetworkProfileForm_ApnLabelText.GetData()->value);
    ui.NumberLabel->setText(texts->NetworkProfileForm_NumberLabelText.GetData()->value);
    ui.LoginNameLabel->setText(texts->NetworkProfileForm_LoginNameLabelText.GetData()->value);
    ui.PasswordLabel->setText(texts->NetworkProfileForm_PasswordLabelText.GetData()->value);
}

} // namespace GuiUnits
} // namespace Network
} // namespace Zorv

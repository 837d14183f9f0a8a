#include "AgentSkin/Network/GuiUnits/VltNetworkSelectionFormUnit.h"

#include "AgentSkin/GUI/GrayButtonRow.h"
#include "AgentSkin/Localization/VltLocalizationManager.h"
#include "AgentSkin/Localization/VltResourceManager.h"
#include "AgentSkin/Network/GUI/VltNetworkSelectionForm.h"
#include "Basis/System/Logger.h"
#include "Basis/System/VariantConverter.h"
#include "Widgetry/GUI/Button.h"
#include "Widgetry/GUI/Label.h"
#include "Widgetry/GuiUnits/Executable.h"
#include "Widgetry/GuiUnits/GuiActionUnit.h"
#include "Widgetry/GuiUnits/GuiPropertiesUnit.h"
#include "Widgetry/GuiUnits/GuiPropertyChangeUnit.h"
#include "Widgetry/GuiUnits/GuiUnitsTree.h"
#include "Widgetry/GuiUnits/GuiUnitsTreeNode.h"
#include "Widgetry/GuiUnits/SignalAdapterDelegates.h"

#include <QFrame>
#include <QListWidget>
#include <QSignalBlocker>
#include <QTimer>

namespace Zorv {
namespace Network {
namespace GuiUnits {

using GUI::VltNetworkSelectionForm;
using System::Delegate;
using namespace Zorv::GuiUnits;

namespace {

int progressTimeLimit = 200 * 1000;
int const CodeRole = Qt::UserRole + 1;

int AppInteger(QString const& name)
{
    GuiPropertiesUnit const* properties = GuiUnitsTree::Root()["App.Properties"].GetUnit<GuiPropertiesUnit>();
    return properties != nullptr ? properties->GetProperty<int>(name) : 0;
}

} // namespace

VltNetworkSelectionFormUnit::VltNetworkSelectionFormUnit(QString const& id)
    : NetworkFormUnit(id), phase_(SELECTION_PHASE_Ready), progressLimit_(new QTimer())
{
    progressLimit_->setSingleShot(true);
    QObject::connect(progressLimit_.get(), &QTimer::timeout, [this] { ProgressTimeLimit_Passed(); });
}

VltNetworkSelectionFormUnit::~VltNetworkSelectionFormUnit() = default;

void VltNetworkSelectionFormUnit::SetProgressTimeLimit(int milliseconds)
{
    progressTimeLimit = milliseconds;
}

bool VltNetworkSelectionFormUnit::IsProgressPhase(SELECTION_PHASE phase)
{
    return (phase & ~2) == 1;
}

QWidget* VltNetworkSelectionFormUnit::MakeForm(QWidget* parent, QString const& id)
{
    return new VltNetworkSelectionForm(parent, id);
}

VltNetworkSelectionForm* VltNetworkSelectionFormUnit::Form()
{
    return IsWidgetCreated() ? dynamic_cast<VltNetworkSelectionForm*>(GetWidget()) : nullptr;
}

void VltNetworkSelectionFormUnit::AddFormSubscriptions()
{
    using Unit = VltNetworkSelectionFormUnit;
    GuiUnitsTreeNode& root = GuiUnitsTree::Root();
    root["App.Events.NetworkSelectionSucceeded"].AddChildUnit(
        new GuiActionUnit(this, Delegate<void()>(this, &Unit::App_NetworkSelectionSucceeded)));
    root["App.Events.NetworkSelectionFailed"].AddChildUnit(
        new GuiActionUnit(this, Delegate<void()>(this, &Unit::App_NetworkSelectionFailed)));
    root["App.Events.NetworkListRetrievalSucceeded"].AddChildUnit(new GuiActionUnit(
        this, Delegate<void(QMap<unsigned int, QString> const&)>(this, &Unit::App_NetworkListRetrievalSucceeded)));
    root["App.Events.NetworkListRetrievalFailed"].AddChildUnit(
        new GuiActionUnit(this, Delegate<void()>(this, &Unit::App_NetworkListRetrievalFailed)));
    GuiUnitsTreeNode& changes = root["App.Properties.Events.PropertyChanged"];
    for (char const* state : {"AppState", "MainState"})
        changes.AddChildUnit(new GuiPropertyChangeUnit(this, state, Delegate<void()>(this, &Unit::States_Changed)));
    changes.AddChildUnit(new GuiPropertyChangeUnit(this, "IsAutoNetworkSelection",
                                                   Delegate<void()>(this, &Unit::IsAutoNetworkSelection_Changed)));
}

void VltNetworkSelectionFormUnit::InitWidget()
{
    VltNetworkSelectionForm* form = Form();
    if (form == nullptr)
        return;
    Ui_NetworkSelectionFormClass& ui = form->ui;
    Localization::VltResourceManager* resources = Localization::VltResourceManager::GetInstance();
    SetUpFrame(form, ui.CloseButton, ui.SelectButton,
               {resources->NetworkSelectionForm_SelectButtonPixmap_Normal(),
                resources->NetworkSelectionForm_SelectButtonPixmap_Hover(),
                resources->NetworkSelectionForm_SelectButtonPixmap_Pressed(),
                resources->NetworkSelectionForm_SelectButtonPixmap_Disabled()},
               ui.CancelButton,
               {resources->NetworkSelectionForm_CancelButtonPixmap_Normal(),
                resources->NetworkSelectionForm_CancelButtonPixmap_Hover(),
                resources->NetworkSelectionForm_CancelButtonPixmap_Pressed(),
                resources->NetworkSelectionForm_CancelButtonPixmap_Disabled()});
    ui.ScanningButton->setBorders(4, 4, 4, 4);
    ui.ScanningButton->setImage(resources->NetworkSelectionForm_ScanningButtonPixmap_Normal(),
                                resources->NetworkSelectionForm_ScanningButtonPixmap_Hover(),
                                resources->NetworkSelectionForm_ScanningButtonPixmap_Pressed(),
                                resources->NetworkSelectionForm_ScanningButtonPixmap_Disabled());
    updateLocalization();
    if (ALARM_IF(!HasNode()))
        return;
    using Unit = VltNetworkSelectionFormUnit;
    ConnectFrameButtons(ui.CloseButton, ui.CancelButton);
    new ClickedSignalAdapterDelegate(ui.ScanningButton, Delegate<void()>(this, &Unit::ScanningButton_Clicked));
    new ClickedSignalAdapterDelegate(ui.SelectButton, Delegate<void()>(this, &Unit::SelectButton_Clicked));
    new ItemSelectionChangedSignalAdapterDelegate(ui.NetworksList,
                                                  Delegate<void()>(this, &Unit::NetworksList_ItemSelectionChanged));
    SetSelectionPhase(SELECTION_PHASE_Ready);
    AdjustDefaultFormPosition(form);
}

void VltNetworkSelectionFormUnit::Show()
{
    SetSelectionPhase(SELECTION_PHASE_Ready);
    NetworkFormUnit::Show();
}

int VltNetworkSelectionFormUnit::ShowModal()
{
    Localization::VltResourceManager* resources = Localization::VltResourceManager::GetInstance();
    QMap<QWidget*, QGraphicsEffect*> const replaced = ApplyEffects(
        QColor(resources->DetailedForm_EffectsColorize_Color()), resources->DetailedForm_EffectsColorize_Strength());
    SetSelectionPhase(SELECTION_PHASE_Ready);
    int const result = GuiFormUnit::ShowModal();
    RestoreEffects(replaced);
    return result;
}

void VltNetworkSelectionFormUnit::Hide()
{
    if (IsProgressPhase(phase_))
        return;
    NetworkFormUnit::Hide();
}

void VltNetworkSelectionFormUnit::SetSelectionPhase(SELECTION_PHASE phase)
{
    phase_ = phase;
    bool const waiting = IsProgressPhase(phase);
    if (waiting)
        progressLimit_->start(progressTimeLimit);
    else
        progressLimit_->stop();
    if (IsWidgetCreated())
        DisableReject(waiting);
    UpdateControls();
}

void VltNetworkSelectionFormUnit::ProgressTimeLimit_Passed()
{
    if (!IsProgressPhase(phase_))
        return;
    bool const scanning = phase_ == SELECTION_PHASE_Scanning;
    LOG_WARN("NetworkSelectionForm: no answer to the " << (scanning ? "scan" : "selection") << " within "
                                                       << progressTimeLimit << " ms");
    SetSelectionPhase(scanning ? SELECTION_PHASE_NetworkListRetrievalFailed : SELECTION_PHASE_NetworkSelectionFailed);
}

void VltNetworkSelectionFormUnit::UpdateControls()
{
    VltNetworkSelectionForm* form = Form();
    if (form == nullptr)
        return;
    UpdatePanels();
    bool const waiting = IsProgressPhase(phase_);
    form->ui.ScanningButton->setEnabled(!waiting);
    UpdateSelectButton();
    form->ui.CancelButton->setEnabled(!waiting);
}

void VltNetworkSelectionFormUnit::UpdatePanels()
{
    VltNetworkSelectionForm* form = Form();
    if (form == nullptr)
        return;
    Ui_NetworkSelectionFormClass& ui = form->ui;
    Localization::VltLocalizationManager* texts = Localization::VltLocalizationManager::GetInstance();
    switch (phase_)
    {
    case SELECTION_PHASE_Ready:
        ui.ErrorPanel->hide();
        ui.ProgressPanel->hide();
        ui.NetworksList->raise();
        return;
    case SELECTION_PHASE_Scanning:
    case SELECTION_PHASE_Selecting:
        ui.ErrorPanel->hide();
        ui.ProgressLabel->setText((phase_ == SELECTION_PHASE_Scanning ? texts->NetworkSelectionForm_ProgressLabel_ScanningText
                                                                      : texts->NetworkSelectionForm_ProgressLabel_SelectingText)
                                      .GetData()
                                      ->value);
        ui.ProgressPanel->show();
        ui.ProgressPanel->raise();
        return;
    case SELECTION_PHASE_NetworkListRetrievalFailed:
    case SELECTION_PHASE_NetworkSelectionFailed:
        ui.ProgressPanel->hide();
        ui.ErrorLabel->setText((phase_ == SELECTION_PHASE_NetworkListRetrievalFailed
                                    ? texts->NetworkSelectionForm_ErrorLabel_NetworkListRetrievalFailedText
                                    : texts->NetworkSelectionForm_ErrorLabel_NetworkSelectionFailedText)
                                   .GetData()
                                   ->value);
        ui.ErrorPanel->show();
        ui.ErrorPanel->raise();
        return;
    }
    UNEXPECTED_SWITCH_VALUE(phase_);
}

void VltNetworkSelectionFormUnit::UpdateSelectButton()
{
    if (VltNetworkSelectionForm* form = Form())
        form->ui.SelectButton->setEnabled(!IsProgressPhase(phase_) && !form->ui.NetworksList->selectedItems().isEmpty());
}

void VltNetworkSelectionFormUnit::NetworksList_ItemSelectionChanged()
{
    UpdateSelectButton();
}

void VltNetworkSelectionFormUnit::ScanningButton_Clicked()
{
    Executable::Execute("App.Actions.RetrieveNetworkList");
    SetSelectionPhase(SELECTION_PHASE_Scanning);
}

void VltNetworkSelectionFormUnit::SelectButton_Clicked()
{
    QList<QListWidgetItem*> const selectedItems = GetWidget<VltNetworkSelectionForm>()->ui.NetworksList->selectedItems();
    if (ALARM_IF(selectedItems.size() == 0))
        return;
    unsigned int const code = selectedItems.first()->data(CodeRole).toUInt();
    Executable::Execute("App.Actions.SelectNetwork", code);
    SetSelectionPhase(SELECTION_PHASE_Selecting);
}

void VltNetworkSelectionFormUnit::App_NetworkListRetrievalSucceeded(QMap<unsigned int, QString> const& networks)
{
    VltNetworkSelectionForm* form = Form();
    if (form == nullptr)
        return;
    QListWidget* list = form->ui.NetworksList;
    {
        QSignalBlocker const blocker(list);
        list->clear();
        for (auto it = networks.cbegin(); it != networks.cend(); ++it)
        {
            auto* item = new QListWidgetItem(it.value());
            item->setData(CodeRole, QVariant(it.key()));
            list->addItem(item);
        }
    }
    SetSelectionPhase(SELECTION_PHASE_Ready);
}

void VltNetworkSelectionFormUnit::App_NetworkListRetrievalFailed()
{
    if (IsWidgetCreated())
        SetSelectionPhase(SELECTION_PHASE_NetworkListRetrievalFailed);
}

void VltNetworkSelectionFormUnit::App_NetworkSelectionFailed()
{
    if (IsWidgetCreated())
        SetSelectionPhase(SELECTION_PHASE_NetworkSelectionFailed);
}

void VltNetworkSelectionFormUnit::App_NetworkSelectionSucceeded()
{
    if (!IsWidgetCreated())
        return;
    SetSelectionPhase(SELECTION_PHASE_Ready);
    Hide();
}

void VltNetworkSelectionFormUnit::States_Changed()
{
    if (!IsWidgetCreated())
        return;
    int const mainState = AppInteger("MainState");
    bool const closing = AppInteger("AppState") != 3 || (mainState >= 0 && mainState <= 19 && ((0xBE001 >> mainState) & 1));
    if (!closing)
        return;
    SetSelectionPhase(SELECTION_PHASE_Ready);
    GuiFormUnit::Hide();
}

void VltNetworkSelectionFormUnit::IsAutoNetworkSelection_Changed() {}

void VltNetworkSelectionFormUnit::updateLocalization()
{
    VltNetworkSelectionForm* form = Form();
    if (form == nullptr)
        return;
    Ui_NetworkSelectionFormClass& ui = form->ui;
    Localization::VltLocalizationManager* texts = Localization::VltLocalizationManager::GetInstance();
    ui.NetworksLabel->setText(texts->NetworkSelectionForm_NetworksLabelText.GetData()->value);
    Localization::VltResourceManager* resources = Localization::VltResourceManager::GetInstance();
    ui.ScanningButton->setText(texts->NetworkSelectionForm_ScanningButtonText.GetData()->value,
                               resources->GrayButtonTextColor1_Normal(), resources->GrayButtonTextColor1_Hover(),
                               resources->GrayButtonTextColor1_Pressed(), resources->GrayButtonTextColor1_Disabled());
    Zorv::GUI::FitGrayButtonRow({ui.ScanningButton});
    LocalizeFrame(ui.CloseButton, ui.SelectButton, texts->NetworkSelectionForm_SelectButtonText.GetData()->value,
                  ui.CancelButton, texts->NetworkSelectionForm_CancelButtonText.GetData()->value);
    QString const title = texts->NetworkSelectionForm_TitleLabelText.GetData()->value;
    ui.Title->setText(title);
    ui.TitleBg->setText(title);
    form->setWindowTitle(title);
    UpdatePanels();
}

} // namespace GuiUnits
} // namespace Network
} // namespace Zorv

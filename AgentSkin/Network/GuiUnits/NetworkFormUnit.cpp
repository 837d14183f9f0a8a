#include "AgentSkin/Network/GuiUnits/NetworkFormUnit.h"

#include "AgentFrame/Localization/LocalizationManager.h"
#include "AgentSkin/GUI/GrayButtonRow.h"
#include "AgentSkin/Localization/VltResourceManager.h"
#include "Widgetry/GUI/Button.h"
#include "Widgetry/GUI/DialogForm.h"
#include "Widgetry/GUI/PixmapHelper.h"
#include "Widgetry/GuiUnits/GuiUnitsTree.h"
#include "Widgetry/GuiUnits/GuiUnitsTreeNode.h"
#include "Widgetry/GuiUnits/SignalAdapterDelegates.h"

namespace Zorv {
namespace Network {
namespace GuiUnits {

using Zorv::GuiUnits::GuiUnitsTree;
using Zorv::GuiUnits::Widgetable;

namespace {

// The gap the dialogs' designs keep between their OK and Cancel buttons.
int const DialogButtonGap = 21;

} // namespace

NetworkFormUnit::NetworkFormUnit(QString const& id) : GuiFormUnit(id) {}

void NetworkFormUnit::Init()
{
    GuiFormUnit::Init();
    AddFormSubscriptions();
    AddFormNodes(false);
}

QWidget* NetworkFormUnit::CreateWidget()
{
    Widgetable* window = GuiUnitsTree::Root()["App.DetailedForm"].GetUnit<Widgetable>();
    QWidget* parent = window == nullptr ? nullptr : window->GetWidget();
    return MakeForm(parent, HasNode() ? GetNode()->GetNodePath() : QString());
}

void NetworkFormUnit::AdjustDefaultFormPosition(QWidget* form)
{
    if (ALARM_IF(form->parentWidget() == NULL))
        return;
    QWidget* wnd = form->parentWidget()->window();
    if (ALARM_IF(wnd == NULL))
        return;
    QRect const own = form->frameGeometry();
    QRect const outer = wnd->frameGeometry();
    int const cx = (outer.left() + outer.right()) / 2;
    int const cy = (outer.top() + outer.bottom()) / 2;
    form->move(cx - (own.width() - 1) / 2, cy - (own.height() - 1) / 2);
}

void NetworkFormUnit::CloseButton_Clicked()
{
    Hide();
}

void NetworkFormUnit::CancelButton_Clicked()
{
    Hide();
}

void NetworkFormUnit::SetUpFrame(Zorv::GUI::DialogForm* form, Zorv::GUI::Button* closeButton, Zorv::GUI::Button* okButton,
                                 ButtonImages const& okImages, Zorv::GUI::Button* cancelButton,
                                 ButtonImages const& cancelImages)
{
    Localization::VltResourceManager* resources = Localization::VltResourceManager::GetInstance();
    // Stretched, not tiled: a tiled shaded frame shows seams.
    form->setBackground(
        Zorv::GUI::PixmapHelper::ResizePixmap(true, resources->DefaultWindowPixmap(), form->size(), 5, 5, 44, 5), QColor(),
        QColor());
    closeButton->setImage(resources->CloseButtonPixmap_Normal(), resources->CloseButtonPixmap_Hover(),
                          resources->CloseButtonPixmap_Pressed(), QPixmap());
    okButton->setBorders(4, 4, 4, 4);
    okButton->setImage(okImages.normal, okImages.hover, okImages.pressed, okImages.disabled);
    cancelButton->setBorders(4, 4, 4, 4);
    cancelButton->setImage(cancelImages.normal, cancelImages.hover, cancelImages.pressed, cancelImages.disabled);
}

void NetworkFormUnit::LocalizeFrame(Zorv::GUI::Button* closeButton, Zorv::GUI::Button* okButton, QString const& okText,
                                    Zorv::GUI::Button* cancelButton, QString const& cancelText)
{
    Localization::VltResourceManager* resources = Localization::VltResourceManager::GetInstance();
    for (auto const& caption : {qMakePair(okButton, okText), qMakePair(cancelButton, cancelText)})
        caption.first->setText(caption.second, resources->GrayButtonTextColor1_Normal(),
                               resources->GrayButtonTextColor1_Hover(), resources->GrayButtonTextColor1_Pressed(),
                               resources->GrayButtonTextColor1_Disabled());
    // The pair ends at the forms' right margin whichever of them stands first.
    bool const okFirst = okButton->x() < cancelButton->x();
    Zorv::GUI::FitGrayButtonRow({okFirst ? okButton : cancelButton, okFirst ? cancelButton : okButton},
                                Qt::AlignRight, DialogButtonGap);
    closeButton->setToolTip(Localization::LocalizationManager::GetInstance()->MainWindow_CloseButtonToolTip.GetData()->value);
}

void NetworkFormUnit::ConnectFrameButtons(Zorv::GUI::Button* closeButton, Zorv::GUI::Button* cancelButton)
{
    using Zorv::GuiUnits::ClickedSignalAdapterDelegate;
    new ClickedSignalAdapterDelegate(closeButton, System::Delegate<void()>(this, &NetworkFormUnit::CloseButton_Clicked));
    new ClickedSignalAdapterDelegate(cancelButton, System::Delegate<void()>(this, &NetworkFormUnit::CancelButton_Clicked));
}

int NetworkFormUnit::ShowModalWithEffects()
{
    Localization::VltResourceManager* resources = Localization::VltResourceManager::GetInstance();
    QMap<QWidget*, QGraphicsEffect*> const replaced = ApplyEffects(
        QColor(resources->DetailedForm_EffectsColorize_Color()), resources->DetailedForm_EffectsColorize_Strength());
    int const result = GuiFormUnit::ShowModal();
    RestoreEffects(replaced);
    return result;
}

} // namespace GuiUnits
} // namespace Network
} // namespace Zorv

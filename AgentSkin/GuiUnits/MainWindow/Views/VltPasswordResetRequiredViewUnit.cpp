/*
 * Tells the user that the PIN is blocked and offers the PUK entry as long as it can still help.
 * The number of PUK tries left decides the title, the explanation and whether the button is there
 * at all. PukTriesRemained_Changed makes that choice for both the property's notifications and
 * updateLocalization, which InitWidget also calls.
 */
#include "AgentSkin/GuiUnits/MainWindow/Views/VltPasswordResetRequiredViewUnit.h"

#include "AgentSkin/Localization/VltLocalizationManager.h"
#include "Basis/Network/NetworkStatistics.h"
#include "Widgetry/GUI/Button.h"
#include "Widgetry/GUI/Label.h"
#include "Widgetry/GuiUnits/Executable.h"

namespace Zorv {
namespace GuiUnits {
namespace MainWindow {
namespace Views {

using namespace ViewDressing;
using System::Delegate;

void VltPasswordResetRequiredViewUnit::Init()
{
    ViewUnit::Init();
    Subscribe(this, "PukTriesRemained",
              Delegate<void(QString const&, int)>(this, &VltPasswordResetRequiredViewUnit::PukTriesRemained_Changed));
}

void VltPasswordResetRequiredViewUnit::InitWidget()
{
    auto* view = View();
    if (view == nullptr)
        return;
    GreenButton(view->ui.EnterButton, true);
    // Also sets the button's visibility, through PukTriesRemained_Changed, so the view is right
    // before the first notification arrives.
    updateLocalization();
    OnClick(view->ui.EnterButton, Delegate<void()>(this, &VltPasswordResetRequiredViewUnit::EnterButton_Clicked));
}

void VltPasswordResetRequiredViewUnit::updateLocalization()
{
    if (!IsWidgetCreated())
        return;
    GreenButtonText(View()->ui.EnterButton, Texts()->PasswordResetRequiredView_EnterButtonText.GetData()->value, true);
    // Title and explanation come in two versions, so a change of language must go through the
    // choice by count again.
    PukTriesRemained_Changed(QString(), AppProperty("PukTriesRemained").toInt());
}

// With 3 tries left the usual texts and the button are shown; with 0 the "_0" texts are shown and
// the button goes. TRIES_REMAINED_UNDEFINED is handled like 3, so an unknown count does not shut
// the user out.
void VltPasswordResetRequiredViewUnit::PukTriesRemained_Changed(QString const&, int tries)
{
    if (!IsWidgetCreated())
        return;
    Ui_DetailedPasswordResetRequiredViewClass& ui = View()->ui;
    Localization::VltLocalizationManager* texts = Texts();
    // A device that gives no count may still take a PUK.
    bool const triesRemain = tries > 0 || tries == Network::NetworkStatistics::TRIES_REMAINED_UNDEFINED;
    ui.TitleLabel->setText(triesRemain ? texts->PasswordResetRequiredView_TitleLabelText.GetData()->value
                                       : texts->PasswordResetRequiredView_TitleLabelText_0.GetData()->value);
    ui.AdditionalTextLabel->setText(triesRemain
                                        ? texts->PasswordResetRequiredView_AdditionalTextLabelText.GetData()->value
                                        : texts->PasswordResetRequiredView_AdditionalTextLabelText_0.GetData()->value);
    ui.EnterButton->setVisible(triesRemain);
}

void VltPasswordResetRequiredViewUnit::EnterButton_Clicked()
{
    Executable::Execute("App.PasswordResetForm.Actions.ShowModal");
}

} // namespace Views
} // namespace MainWindow
} // namespace GuiUnits
} // namespace Zorv

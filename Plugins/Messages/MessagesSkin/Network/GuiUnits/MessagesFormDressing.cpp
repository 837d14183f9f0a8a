/*
 * Gives the message windows their common look and texts, and answers whether the device's current
 * states allow sending. The units call the dressing functions once while they set a window up, and
 * the localizing ones whenever its texts are put on. Nothing is cached here: pictures, texts and
 * App properties are read from their managers or the units tree at the moment of the call.
 */
#include "Plugins/Messages/MessagesSkin/Network/GuiUnits/MessagesFormDressing.h"

#include "AgentFrame/AgentForm.h"
#include "AgentFrame/Localization/LocalizationManager.h"
#include "AgentFrame/Localization/ResourceManager.h"
#include "AgentSkin/GUI/SimStates.h"
#include "AgentSkin/Localization/VltResourceManager.h"
#include "Widgetry/GUI/Button.h"
#include "Widgetry/GUI/Label.h"
#include "Widgetry/GUI/PixmapHelper.h"
#include "Widgetry/GUI/SmartButton.h"
#include "Widgetry/GuiUnits/GuiPropertiesUnit.h"
#include "Widgetry/GuiUnits/GuiUnitsTree.h"
#include "Widgetry/GuiUnits/GuiUnitsTreeNode.h"

#include <QLayout>

namespace Zorv {
namespace Network {
namespace GuiUnits {
namespace MessagesFormDressing {

// The picture is fitted to the size the form has now, so the form needs its final size before this
// call.
void DressFrame(Zorv::GUI::AgentForm* form, Zorv::GUI::SmartButton* closeButton,
                Zorv::GUI::SmartButton* minimizeButton)
{
    Localization::ResourceManager* agent = Localization::ResourceManager::GetInstance();
    Localization::VltResourceManager* skin = Localization::VltResourceManager::GetInstance();
    // Both managers are tested before anything is changed: a form is dressed whole or left as it
    // was.
    if (agent == nullptr || skin == nullptr)
        return;
    // Stretched, not tiled: the skin's frame picture is shaded, and tiles show seams.
    form->setBackground(
        Zorv::GUI::PixmapHelper::ResizePixmap(true, agent->DefaultWindowPixmap(), form->size(), 5, 5, 44, 5));
    // Icon-only buttons: the gap before the empty caption would squeeze the icon.
    closeButton->layout()->setSpacing(0);
    minimizeButton->layout()->setSpacing(0);
    // The close pictures come from the agent's resources and go on the left, the minimise pictures
    // come from the skin's and go on the right.
    closeButton->setLeftIcon(agent->CloseButtonPixmap_Normal(), agent->CloseButtonPixmap_Hover(),
                             agent->CloseButtonPixmap_Pressed(), QPixmap());
    minimizeButton->setRightIcon(skin->MinimizeButtonPixmap_Normal(), skin->MinimizeButtonPixmap_Hover(),
                                 skin->MinimizeButtonPixmap_Pressed(), QPixmap());
}

// Callers fill ButtonImages by position, so a changed field order in the struct would silently
// swap pictures.
void DressSendButton(Zorv::GUI::Button* button, ButtonImages const& images)
{
    button->setBorders(4, 4, 4, 4);
    button->setImage(images.normal, images.hover, images.pressed, images.disabled);
}

void LocalizeFrame(QWidget* form, Zorv::GUI::Label* title, Zorv::GUI::Label* titleShadow, QString const& titleText,
                   Zorv::GUI::SmartButton* closeButton, Zorv::GUI::SmartButton* minimizeButton,
                   QString const& minimizeTooltip)
{
    // Label and shadow lie on top of each other and must carry the same text.
    title->setText(titleText);
    titleShadow->setText(titleText);
    form->setWindowTitle(titleText);
    // Without the agent's texts the close button keeps the tooltip it had; the rest is still
    // updated.
    if (Localization::LocalizationManager* agentTexts = Localization::LocalizationManager::GetInstance())
        closeButton->setToolTip(agentTexts->MainWindow_CloseButtonToolTip.GetData()->value);
    minimizeButton->setToolTip(minimizeTooltip);
}

// QColor made from a QRgb drops the alpha part, so the four colours are opaque whatever the values
// hold.
void SetSendText(Zorv::GUI::Button* button, QString const& text, QRgb normal, QRgb hover, QRgb pressed,
                 QRgb disabled)
{
    button->setText(text, QColor(normal), QColor(hover), QColor(pressed), QColor(disabled));
}

// The key is a pointer to a member of the manager:
// &VltMessagesLocalizationManager::NewSmsForm_TitleText reads texts->NewSmsForm_TitleText. The
// result is a copy, so it has to be fetched again after a change of language.
QString Text(Localization::LocalizationProperty Localization::VltMessagesLocalizationManager::*key)
{
    Localization::VltMessagesLocalizationManager* texts = Localization::VltMessagesLocalizationManager::GetInstance();
    return texts == nullptr ? QString() : (texts->*key).GetData()->value;
}

// toInt() also gives 0 for a value that is no number, so a 0 does not tell a missing property from
// a real zero.
int AppInteger(QString const& name)
{
    auto const* properties = Zorv::GuiUnits::GuiUnitsTree::Root()["App.Properties"]
                                 .GetUnit<Zorv::GuiUnits::GuiPropertiesUnit>();
    return properties == nullptr ? 0 : properties->GetPropertyVariant(name).toInt();
}

// Holds only for the moment of the call; a caller that keeps a button in step must ask again when
// either property changes.
bool StatesAllowSending()
{
    return Zorv::GUI::StatesAllowSimUse(AppInteger("AppState"), AppInteger("MainState"));
}

} // namespace MessagesFormDressing
} // namespace GuiUnits
} // namespace Network
} // namespace Zorv

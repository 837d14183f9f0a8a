#include "AgentSkin/Forms/PluginFormDressing.h"

#include "AgentFrame/AgentForm.h"
#include "AgentFrame/Localization/ResourceManager.h"
#include "Widgetry/GUI/Label.h"
#include "Widgetry/GUI/PixmapHelper.h"
#include "Widgetry/GUI/SmartButton.h"

#include <QLayout>

namespace Zorv {
namespace GUI {

void DressPluginForm(AgentForm* form, Label* heading, SmartButton* closeButton)
{
    Localization::ResourceManager* agent = Localization::ResourceManager::GetInstance();
    if (agent == nullptr)
        return;
    // Stretched, not tiled, as the messages windows: the skin's frame
    // picture is shaded, and tiles show seams.
    form->setBackground(PixmapHelper::ResizePixmap(true, agent->DefaultWindowPixmap(), form->size(), 5, 5, 44, 5));
    heading->setTextShadow(agent->TitleLabel_ShadowOffset(), agent->TitleLabel_ShadowColor());
    closeButton->setTextShadow(agent->SmartButton_ShadowOffset(), agent->SmartButton_ShadowColor());
    // Icon only: the gap before the empty caption would squeeze the icon.
    closeButton->layout()->setSpacing(0);
    closeButton->setLeftIcon(agent->CloseButtonPixmap_Normal(), agent->CloseButtonPixmap_Hover(),
                             agent->CloseButtonPixmap_Pressed(), QPixmap());
}

} // namespace GUI
} // namespace Zorv

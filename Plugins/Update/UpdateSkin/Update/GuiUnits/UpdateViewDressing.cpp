#include "Plugins/Update/UpdateSkin/Update/GuiUnits/UpdateViewDressing.h"

#include "AgentFrame/Localization/ResourceManager.h"
#include "Plugins/Update/UpdateSkin/Localization/VltUpdateResourceManager.h"
#include "Widgetry/GUI/Button.h"
#include "Widgetry/GUI/Label.h"
#include "Widgetry/GuiUnits/GuiLocalizationUnit.h"
#include "Widgetry/GuiUnits/GuiUnitsTreeNode.h"

#include <QVariant>

namespace Zorv {
namespace Update {
namespace GuiUnits {
namespace UpdateViewDressing {

using Localization::ResourceManager;
using Localization::VltUpdateResourceManager;
using Zorv::GuiUnits::GuiLocalizationUnit;

// One look family of the catalogue: its three pictures and three colours.
#define BUTTON_LOOKS(Button)                                                                                     \
    ButtonLooks Button##Looks(VltUpdateResourceManager& resources)                                               \
    {                                                                                                            \
        return {resources.UpdateForm_##Button##Pixmap_Normal(),  resources.UpdateForm_##Button##Pixmap_Hover(),    \
                resources.UpdateForm_##Button##Pixmap_Pressed(), resources.UpdateForm_##Button##TextColorNormal(), \
                resources.UpdateForm_##Button##TextColorHover(), resources.UpdateForm_##Button##TextColorPressed()}; \
    }
BUTTON_LOOKS(OkButton)
BUTTON_LOOKS(NoButton)
BUTTON_LOOKS(YesButton)
BUTTON_LOOKS(CancelButton)
#undef BUTTON_LOOKS

void DressMessageLabel(Zorv::GUI::Label* label)
{
    if (ResourceManager* agent = ResourceManager::GetInstance())
        label->setTextShadow(agent->Text_ShadowOffset(), agent->Text_ShadowColor());
}

void DressButton(Zorv::GUI::Button* button, ButtonLooks const& looks)
{
    button->setBorders(4, 4, 4, 4);
    button->setImage(looks.normal, looks.hover, looks.pressed, QPixmap());
}

void SetCaption(Zorv::GUI::Button* button, Zorv::GuiUnits::GuiUnitBase const& unit, QString const& control,
                ButtonLooks const& looks)
{
    button->setText(TextOf(unit, control), QColor::fromRgba(looks.textNormal), QColor::fromRgba(looks.textHover),
                    QColor::fromRgba(looks.textPressed), Zorv::GUI::DEFAULT_COLOR);
}

QString TextOf(Zorv::GuiUnits::GuiUnitBase const& unit, QString const& control)
{
    auto const* text = (*unit.GetNode())[control + ".Text"].GetUnit<GuiLocalizationUnit>();
    return ALARM_IF(text == NULL) ? QString() : text->GetText();
}

QString FramedMessage(QString const& text, QString const& additional)
{
    VltUpdateResourceManager* resources = VltUpdateResourceManager::GetInstance();
    // One pass: a "%2" inside the first text stays as it is.
    return resources == nullptr ? QString() : resources->UpdateWindow_MessageTextFormat().arg(text, additional);
}

} // namespace UpdateViewDressing
} // namespace GuiUnits
} // namespace Update
} // namespace Zorv

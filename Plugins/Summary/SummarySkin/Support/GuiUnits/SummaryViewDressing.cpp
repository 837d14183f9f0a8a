/*
 * Puts the shared looks on the views' controls: shadows from the agent's resource manager,
 * pictures and colours from the caller. The shadows are optional, as the rest of the dressing goes
 * on without that manager. MessageText reads the same localization unit that
 * SummaryViewUnit::TakeState fills, so it gives the text of the latest state.
 */
#include "Plugins/Summary/SummarySkin/Support/GuiUnits/SummaryViewDressing.h"

#include "AgentFrame/Localization/ResourceManager.h"
#include "Plugins/Summary/SummaryFrame/Support/GuiUnits/SummaryTextUnits.h"
#include "Widgetry/GUI/Button.h"
#include "Widgetry/GUI/Label.h"
#include "Widgetry/GuiUnits/GuiLocalizationUnit.h"

namespace Zorv {
namespace Support {
namespace GuiUnits {
namespace SummaryViewDressing {

using Localization::ResourceManager;

void DressMessageLabel(Zorv::GUI::Label* label)
{
    if (ResourceManager* agent = ResourceManager::GetInstance())
        label->setTextShadow(agent->Text_ShadowOffset(), agent->Text_ShadowColor());
}

void DressViewButton(Zorv::GUI::Button* button, ButtonLooks const& looks)
{
    if (ResourceManager* agent = ResourceManager::GetInstance())
        button->setTextShadow(agent->SmartButton_ShadowOffset(), agent->SmartButton_ShadowColor());
    button->setBorders(4, 4, 4, 4);
    // ButtonLooks has no picture for the fourth argument, which gets a null pixmap.
    button->setImage(looks.normal, looks.hover, looks.pressed, QPixmap());
}

void SetCaption(Zorv::GUI::Button* button, QString const& text, CaptionColors const& colors)
{
    // QColor::fromRgba keeps the alpha byte, which QColor's constructor from a QRgb ignores:
    // 0x80FF0000 stays half transparent instead of turning into opaque red.
    button->setText(text, QColor::fromRgba(colors.normal), QColor::fromRgba(colors.hover),
                    QColor::fromRgba(colors.pressed), Zorv::GUI::DEFAULT_COLOR);
}

QString MessageText(Zorv::GuiUnits::GuiUnitBase const& unit)
{
    Zorv::GuiUnits::GuiLocalizationUnit const* text = ControlText(unit, "Controls.TextLabel");
    return text == nullptr ? QString() : text->GetText();
}

} // namespace SummaryViewDressing
} // namespace GuiUnits
} // namespace Support
} // namespace Zorv

#pragma once

#include <QPixmap>
#include <QRgb>
#include <QString>

namespace Zorv {
namespace GUI {
class Button;
class Label;
} // namespace GUI

namespace GuiUnits {
class GuiUnitBase;
} // namespace GuiUnits

namespace Localization {
class VltUpdateResourceManager;
} // namespace Localization

namespace Update {
namespace GuiUnits {

// The looks and texts that the update views' units share.
namespace UpdateViewDressing {

// A button's pictures and its caption's colours, normal, hover and pressed.
struct ButtonLooks
{
    QPixmap const& normal;
    QPixmap const& hover;
    QPixmap const& pressed;
    QRgb textNormal;
    QRgb textHover;
    QRgb textPressed;
};

ButtonLooks OkButtonLooks(Localization::VltUpdateResourceManager& resources);
ButtonLooks NoButtonLooks(Localization::VltUpdateResourceManager& resources);
ButtonLooks YesButtonLooks(Localization::VltUpdateResourceManager& resources);
ButtonLooks CancelButtonLooks(Localization::VltUpdateResourceManager& resources);

// The agent skin's text shadow on a view's message label.
void DressMessageLabel(Zorv::GUI::Label* label);
// Borders of 4 and the button's pictures; no picture when disabled.
void DressButton(Zorv::GUI::Button* button, ButtonLooks const& looks);
// The text of the control's "Text" below the unit's node, on the button in its colours.
void SetCaption(Zorv::GUI::Button* button, Zorv::GuiUnits::GuiUnitBase const& unit, QString const& control,
                ButtonLooks const& looks);
// The text of the control's "Text" below the unit's node; empty, reported, without one.
QString TextOf(Zorv::GuiUnits::GuiUnitBase const& unit, QString const& control);
// The message frame with the text and the additional text, set unescaped:
// the update texts carry their own markup and links.
QString FramedMessage(QString const& text, QString const& additional);

} // namespace UpdateViewDressing
} // namespace GuiUnits
} // namespace Update
} // namespace Zorv

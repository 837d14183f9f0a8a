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

namespace Support {
namespace GuiUnits {

// The looks and texts that the summary views' units share.
namespace SummaryViewDressing {

struct ButtonLooks
{
    QPixmap const& normal;
    QPixmap const& hover;
    QPixmap const& pressed;
};

struct CaptionColors
{
    QRgb normal;
    QRgb hover;
    QRgb pressed;
};

// The agent skin's text shadow on a view's message label.
void DressMessageLabel(Zorv::GUI::Label* label);
// The agent skin's button shadow, borders of 4 and the button's pictures.
void DressViewButton(Zorv::GUI::Button* button, ButtonLooks const& looks);
void SetCaption(Zorv::GUI::Button* button, QString const& text, CaptionColors const& colors);
// The text of the unit's "Controls.TextLabel"; empty, reported, without one.
QString MessageText(Zorv::GuiUnits::GuiUnitBase const& unit);

} // namespace SummaryViewDressing
} // namespace GuiUnits
} // namespace Support
} // namespace Zorv

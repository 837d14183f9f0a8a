#pragma once

#include <qwt_scale_draw.h>

namespace Zorv {
namespace GuiUnits {
namespace DetailedMainWindow {
namespace Tabs {

// A scale whose numbers are written as every other figure of the agent is:
// no group separator and a decimal point ("1000", "2.5"), whatever the
// system's locale, which Qwt's own labels follow.
class PlainNumberScaleDraw : public QwtScaleDraw
{
public:
    QwtText label(double value) const override;
};

} // namespace Tabs
} // namespace DetailedMainWindow
} // namespace GuiUnits
} // namespace Zorv

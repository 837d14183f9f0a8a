#include "AgentSkin/GuiUnits/DetailedMainWindow/Tabs/PlainNumberScaleDraw.h"

#include <QString>

namespace Zorv {
namespace GuiUnits {
namespace DetailedMainWindow {
namespace Tabs {

QwtText PlainNumberScaleDraw::label(double value) const
{
    return QwtText(QString::number(value));
}

} // namespace Tabs
} // namespace DetailedMainWindow
} // namespace GuiUnits
} // namespace Zorv

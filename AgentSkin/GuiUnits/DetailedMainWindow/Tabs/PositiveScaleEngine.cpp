/*
 * Lets Qwt choose a linear scale and then raises negative ends to zero, leaving the step size as
 * Qwt computed it.
 */
#include "AgentSkin/GuiUnits/DetailedMainWindow/Tabs/PositiveScaleEngine.h"

namespace Zorv {
namespace GuiUnits {
namespace DetailedMainWindow {
namespace Tabs {

PositiveScaleEngine::PositiveScaleEngine() : QwtLinearScaleEngine(10) {}

void PositiveScaleEngine::autoScale(int maxNumSteps, double& x1, double& x2, double& stepSize) const
{
    QwtLinearScaleEngine::autoScale(maxNumSteps, x1, x2, stepSize);
    // A proposed range of -5 to 20 becomes 0 to 20.
    if (x1 < 0)
        x1 = 0;
    if (x2 < 0)
        x2 = 0;
}

} // namespace Tabs
} // namespace DetailedMainWindow
} // namespace GuiUnits
} // namespace Zorv

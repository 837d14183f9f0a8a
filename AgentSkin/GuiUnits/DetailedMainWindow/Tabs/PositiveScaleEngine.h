#pragma once

#include <qwt_scale_engine.h>

namespace Zorv {
namespace GuiUnits {
namespace DetailedMainWindow {
namespace Tabs {

// A linear scale that never reaches below zero: speeds are never negative.
class PositiveScaleEngine : public QwtLinearScaleEngine
{
public:
    PositiveScaleEngine();

    void autoScale(int maxNumSteps, double& x1, double& x2, double& stepSize) const override;
};

} // namespace Tabs
} // namespace DetailedMainWindow
} // namespace GuiUnits
} // namespace Zorv

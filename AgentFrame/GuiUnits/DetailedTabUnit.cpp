/*
 * Gives the tab hooks and the localization update empty bodies, so that a concrete tab overrides
 * only the ones it needs.
 */
#include "AgentFrame/GuiUnits/DetailedTabUnit.h"

namespace Zorv {
namespace GuiUnits {
namespace DetailedMainWindow {
namespace Tabs {

DetailedTabUnit::DetailedTabUnit(QString const& id) : GuiFactoryUnit(id)
{
}

void DetailedTabUnit::updateLocalization()
{
}

void DetailedTabUnit::OnActivating()
{
}

void DetailedTabUnit::OnActivated()
{
}

void DetailedTabUnit::OnDeactivating()
{
}

void DetailedTabUnit::OnDeactivated()
{
}

} // namespace Tabs
} // namespace DetailedMainWindow
} // namespace GuiUnits
} // namespace Zorv

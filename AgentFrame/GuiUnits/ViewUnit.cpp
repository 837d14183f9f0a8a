#include "AgentFrame/GuiUnits/ViewUnit.h"

namespace Zorv {
namespace GuiUnits {
namespace MainWindow {
namespace Views {

ViewUnit::ViewUnit(QString const& id) : GuiFactoryUnit(id)
{
}

void ViewUnit::OnActivating()
{
}

void ViewUnit::OnActivated()
{
}

void ViewUnit::OnDeactivating()
{
}

void ViewUnit::OnDeactivated()
{
}

} // namespace Views
} // namespace MainWindow
} // namespace GuiUnits
} // namespace Zorv

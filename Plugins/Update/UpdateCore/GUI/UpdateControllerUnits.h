#pragma once

#include "Basis/System/Logger.h"
#include "Widgetry/GuiUnits/GuiUnitsTree.h"
#include "Widgetry/GuiUnits/GuiUnitsTreeNode.h"

#include <QString>

namespace Zorv {
namespace GUI {

// The update form's paths, as the skin places them.
namespace UpdatePaths {
char const* const Form = "App.UpdateForm";
char const* const FirmwareView = "App.UpdateForm.Views.FirmwareUpdatingView";
char const* const SetProgress = "App.UpdateForm.Views.ProgressView.Actions.SetProgress";
} // namespace UpdatePaths

// The skin's unit at path; a missing one is reported, and its caller skips it.
template <typename Unit>
Unit* UpdateUnitAt(QString const& path)
{
    Unit* unit = GuiUnits::GuiUnitsTree::Root()[path].GetUnit<Unit>();
    if (unit == nullptr)
        LOG_ERROR("UpdateController: no update unit at " << path);
    return unit;
}

} // namespace GUI
} // namespace Zorv

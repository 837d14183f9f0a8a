#pragma once

#include "Basis/Network/State.h"
#include "Widgetry/GuiUnits/GuiPropertiesUnit.h"
#include "Widgetry/GuiUnits/GuiUnitsTree.h"
#include "Widgetry/GuiUnits/GuiUnitsTreeNode.h"

namespace Zorv {
namespace GuiUnits {

// What the status icon reads of "App.Properties"; a missing value is T's empty value.
template <typename T>
T TrayAppProperty(QString const& name)
{
    GuiPropertiesUnit* properties = GuiUnitsTree::Root()["App.Properties"].GetUnit<GuiPropertiesUnit>();
    return properties != nullptr ? properties->GetProperty<T>(name) : T();
}

// The link is up or on its way up.
inline bool IsConnectionAvailable(int appState, int mainState)
{
    return appState == Network::APP_STATE_Running &&
           (mainState == Network::STATE_Connecting || mainState == Network::STATE_ObtainingIp ||
            mainState == Network::STATE_ConnectionStatusCheck || mainState == Network::STATE_Connected);
}

inline bool isAnimatedState(int appState, int mainState)
{
    return appState == Network::APP_STATE_Running &&
           (mainState == Network::STATE_Scanning || mainState == Network::STATE_Connecting ||
            mainState == Network::STATE_ObtainingIp || mainState == Network::STATE_ConnectionStatusCheck);
}

} // namespace GuiUnits
} // namespace Zorv

/*
 * Decides whether SIM requests may go out: a blocking main state settles it first, and the app
 * state is looked at only when none matches.
 */
#include "AgentSkin/GUI/SimStates.h"

#include "Basis/Network/State.h"

namespace Zorv {
namespace GUI {

bool StatesAllowSimUse(int appState, int mainState)
{
    switch (mainState)
    {
    case Network::STATE_DeviceAbsent:
    case Network::STATE_HardwareOff:
    case Network::STATE_SimAbsent:
    case Network::STATE_PasswordRequired:
    case Network::STATE_PasswordResetRequired:
    case Network::STATE_CardUnlockCodeRequired:
    case Network::STATE_PermissionDenied:
        return false;
    // Any main state not listed above, a newly added one included, depends on the service alone.
    default:
        return appState == Network::APP_STATE_Running;
    }
}

} // namespace GUI
} // namespace Zorv

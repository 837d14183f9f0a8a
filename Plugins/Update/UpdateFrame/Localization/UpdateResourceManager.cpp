/*
 * Passes the agent's form animation through to the update form, asking for the agent's resource
 * manager on each call.
 */
#include "Plugins/Update/UpdateFrame/Localization/UpdateResourceManager.h"

#include "AgentFrame/Localization/ResourceManager.h"
#include "Basis/System/Assert.h"

namespace Zorv {
namespace Localization {

int UpdateResourceManager::UpdateFormProgressAnimationPhasesCount() const
{
    ResourceManager* agent = ResourceManager::GetInstance();
    return ALARM_IF(agent == NULL) ? 0 : agent->FormProgressAnimationPhasesCount();
}

QPixmap const& UpdateResourceManager::UpdateFormProgressAnimationBitmap(int phase)
{
    ResourceManager* agent = ResourceManager::GetInstance();
    // The fallback is a member because a reference is returned; it lives as long as this manager.
    return ALARM_IF(agent == NULL) ? noFrame_ : agent->FormProgressAnimationBitmap(phase);
}

} // namespace Localization
} // namespace Zorv

#include "AgentFrame/Localization/LocalizationManager.h"

#include "Basis/System/Logger.h"

namespace Zorv {
namespace Localization {

namespace {

LocalizationManager::GetEntryPoint getEntryPoint = nullptr;
LocalizationManager::ResetEntryPoint resetEntryPoint = nullptr;

} // namespace

void LocalizationManager::BindSkinEntryPoints(GetEntryPoint get, ResetEntryPoint reset)
{
    getEntryPoint = get;
    resetEntryPoint = reset;
}

LocalizationManager* LocalizationManager::GetInstance()
{
    if (getEntryPoint != nullptr)
        return getEntryPoint();
    LOG_ERROR("LocalizationManager::GetInstance: no skin is bound");
    return nullptr;
}

void LocalizationManager::ResetInstance(LANGUAGE language)
{
    if (resetEntryPoint != nullptr)
        resetEntryPoint(language);
    else
        LOG_ERROR("LocalizationManager::ResetInstance: no skin is bound, language = " << int(language));
}

} // namespace Localization
} // namespace Zorv

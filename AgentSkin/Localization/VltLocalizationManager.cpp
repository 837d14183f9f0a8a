#include "AgentSkin/Localization/VltLocalizationManager.h"

#include "AgentSkin/Localization/RussianLocalizationManager.h"
#include "AgentSkin/Localization/VltRussianLocalizationManager.h"
#include "Basis/System/Assert.h"
#include "Basis/System/Logger.h"

namespace Zorv {
namespace Localization {

QScopedPointer<VltLocalizationManager> VltLocalizationManager::instance_;

VltLocalizationManager::VltLocalizationManager(LANGUAGE language) : LocalizationManager(language)
{
}

VltLocalizationManager::~VltLocalizationManager() = default;

void VltLocalizationManager::ResetInstance(LANGUAGE language)
{
    // Checked before anything is deleted: a script's bad value must not leave
    // the agent without texts, nor throw through the skin's C entry points.
    if (language != LANGUAGE_English && language != LANGUAGE_Russian)
    {
        ALARM_TEXT(QString("Unexpected switch value: %1").arg(int(language)));
        LOG_ERROR("VltLocalizationManager::ResetInstance: language = " << int(language)
                                                                        << " is unknown; the texts stay");
        return;
    }
    // The old properties must be gone before new ones of the same keys are
    // defined, else these would share the old texts and then lose their keys.
    instance_.reset();
    // The generic manager first, complete: the operator's redefinitions must run after its own.
    QScopedPointer<LocalizationManager> generic;
    if (language == LANGUAGE_Russian)
    {
        generic.reset(new RussianLocalizationManager());
        instance_.reset(new VltRussianLocalizationManager());
    }
    else
    {
        generic.reset(new LocalizationManager(language));
        instance_.reset(new VltLocalizationManager(language));
    }
    instance_->genericManager_.reset(generic.take());
    LoadFromFile(GetOverrideFilePath(language));
}

VltLocalizationManager* VltLocalizationManager::GetInstance()
{
    VltLocalizationManager* instance = instance_.data();
    ALARM_IF_UNEQUAL(!instance_.isNull(), true);
    return instance;
}

void VltLocalizationManager::DeleteInstance()
{
    instance_.reset();
}

} // namespace Localization
} // namespace Zorv

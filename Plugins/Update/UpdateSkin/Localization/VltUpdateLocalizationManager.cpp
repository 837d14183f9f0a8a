#include "Plugins/Update/UpdateSkin/Localization/VltUpdateLocalizationManager.h"

#include "Basis/System/Assert.h"
#include "Basis/System/Logger.h"
#include "Plugins/Update/UpdateSkin/Localization/RussianUpdateLocalizationManager.h"
#include "Plugins/Update/UpdateSkin/Localization/VltRussianUpdateLocalizationManager.h"

namespace Zorv {
namespace Localization {

QScopedPointer<VltUpdateLocalizationManager> VltUpdateLocalizationManager::instance_;

VltUpdateLocalizationManager::VltUpdateLocalizationManager(LANGUAGE language) : UpdateLocalizationManager(language) {}

VltUpdateLocalizationManager::~VltUpdateLocalizationManager() = default;

void VltUpdateLocalizationManager::ResetInstance(LANGUAGE language)
{
    // Checked before anything is deleted: a bad value must leave the form
    // its texts and must not throw through the skin's C entry points.
    if (language != LANGUAGE_English && language != LANGUAGE_Russian)
    {
        ALARM_TEXT(QString("Unexpected switch value: %1").arg(int(language)));
        LOG_ERROR("VltUpdateLocalizationManager::ResetInstance: language = " << int(language)
                                                                              << " is unknown; the texts stay");
        return;
    }
    // The old properties leave the registry before new ones of the same keys
    // are defined, else these would share the old texts.
    instance_.reset();
    QScopedPointer<UpdateLocalizationManager> languageManager;
    if (language == LANGUAGE_Russian)
    {
        languageManager.reset(new RussianUpdateLocalizationManager());
        instance_.reset(new VltRussianUpdateLocalizationManager());
    }
    else
    {
        languageManager.reset(new UpdateLocalizationManager(language));
        instance_.reset(new VltUpdateLocalizationManager(language));
    }
    instance_->languageManager_.reset(languageManager.take());
    LoadFromFile(GetOverrideFilePath(language));
}

VltUpdateLocalizationManager* VltUpdateLocalizationManager::GetInstance()
{
    ALARM_IF_UNEQUAL(!instance_.isNull(), true);
    return instance_.data();
}

void VltUpdateLocalizationManager::DeleteInstance()
{
    // Cleared first: nothing reaches a manager that is being destroyed.
    QScopedPointer<VltUpdateLocalizationManager> manager(instance_.take());
}

} // namespace Localization
} // namespace Zorv

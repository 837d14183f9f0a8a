#include "Plugins/Summary/SummarySkin/Localization/VltSummaryLocalizationManager.h"

#include "Basis/System/Assert.h"
#include "Basis/System/Logger.h"
#include "Plugins/Summary/SummarySkin/Localization/RussianSummaryLocalizationManager.h"
#include "Plugins/Summary/SummarySkin/Localization/VltRussianSummaryLocalizationManager.h"

namespace Zorv {
namespace Localization {

QScopedPointer<VltSummaryLocalizationManager> VltSummaryLocalizationManager::instance_;

VltSummaryLocalizationManager::VltSummaryLocalizationManager(LANGUAGE language) : SummaryLocalizationManager(language)
{
}

VltSummaryLocalizationManager::~VltSummaryLocalizationManager() = default;

void VltSummaryLocalizationManager::ResetInstance(LANGUAGE language)
{
    // Checked before anything is deleted: a bad value must leave the form
    // its texts and must not throw through the skin's C entry points.
    if (language != LANGUAGE_English && language != LANGUAGE_Russian)
    {
        ALARM_TEXT(QString("Unexpected switch value: %1").arg(int(language)));
        LOG_ERROR("VltSummaryLocalizationManager::ResetInstance: language = " << int(language)
                                                                               << " is unknown; the texts stay");
        return;
    }
    // The old properties leave the registry before new ones of the same keys
    // are defined, else these would share the old texts.
    instance_.reset();
    QScopedPointer<SummaryLocalizationManager> languageManager;
    if (language == LANGUAGE_Russian)
    {
        languageManager.reset(new RussianSummaryLocalizationManager());
        instance_.reset(new VltRussianSummaryLocalizationManager());
    }
    else
    {
        languageManager.reset(new SummaryLocalizationManager(language));
        instance_.reset(new VltSummaryLocalizationManager(language));
    }
    instance_->languageManager_.reset(languageManager.take());
    LoadFromFile(GetOverrideFilePath(language));
}

VltSummaryLocalizationManager* VltSummaryLocalizationManager::GetInstance()
{
    ALARM_IF_UNEQUAL(!instance_.isNull(), true);
    return instance_.data();
}

void VltSummaryLocalizationManager::DeleteInstance()
{
    // Cleared first: nothing reaches a manager that is being destroyed.
    QScopedPointer<VltSummaryLocalizationManager> manager(instance_.take());
}

} // namespace Localization
} // namespace Zorv

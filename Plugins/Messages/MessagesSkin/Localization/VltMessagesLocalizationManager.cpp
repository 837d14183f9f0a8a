#include "Plugins/Messages/MessagesSkin/Localization/VltMessagesLocalizationManager.h"

#include "Basis/System/Assert.h"
#include "Basis/System/Logger.h"
#include "Plugins/Messages/MessagesSkin/Localization/RussianMessagesLocalizationManager.h"
#include "Plugins/Messages/MessagesSkin/Localization/VltRussianMessagesLocalizationManager.h"

namespace Zorv {
namespace Localization {

QScopedPointer<VltMessagesLocalizationManager> VltMessagesLocalizationManager::instance_;

VltMessagesLocalizationManager::VltMessagesLocalizationManager(LANGUAGE language)
    : MessagesLocalizationManager(language)
{
}

VltMessagesLocalizationManager::~VltMessagesLocalizationManager() = default;

void VltMessagesLocalizationManager::ResetInstance(LANGUAGE language)
{
    // Checked before anything is deleted: a bad value must leave the forms
    // their texts and must not throw through the skin's C entry points.
    if (language != LANGUAGE_English && language != LANGUAGE_Russian)
    {
        ALARM_TEXT(QString("Unexpected switch value: %1").arg(int(language)));
        LOG_ERROR("VltMessagesLocalizationManager::ResetInstance: language = " << int(language)
                                                                                << " is unknown; the texts stay");
        return;
    }
    // The old properties leave the registry before new ones of the same keys
    // are defined, else these would share the old texts.
    instance_.reset();
    QScopedPointer<MessagesLocalizationManager> generic;
    if (language == LANGUAGE_Russian)
    {
        generic.reset(new RussianMessagesLocalizationManager());
        instance_.reset(new VltRussianMessagesLocalizationManager());
    }
    else
    {
        generic.reset(new MessagesLocalizationManager(language));
        instance_.reset(new VltMessagesLocalizationManager(language));
    }
    instance_->genericManager_.reset(generic.take());
    LoadFromFile(GetOverrideFilePath(language));
}

VltMessagesLocalizationManager* VltMessagesLocalizationManager::GetInstance()
{
    ALARM_IF_UNEQUAL(!instance_.isNull(), true);
    return instance_.data();
}

void VltMessagesLocalizationManager::DeleteInstance()
{
    // Cleared first: nothing reaches a manager that is being destroyed.
    QScopedPointer<VltMessagesLocalizationManager> manager(instance_.take());
}

} // namespace Localization
} // namespace Zorv

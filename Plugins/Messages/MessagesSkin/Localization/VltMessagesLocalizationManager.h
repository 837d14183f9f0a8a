#pragma once

#include "Plugins/Messages/MessagesFrame/Localization/MessagesLocalizationManager.h"

#include <QScopedPointer>

namespace Zorv {
namespace Localization {

// The messages skin's text manager: the generic messages keys through its
// base, which share the texts of the generic manager it owns, and the skin's
// own keys, generated from the skin's English table. The tab, the table and
// the forms read their texts from its members.
class VltMessagesLocalizationManager : public MessagesLocalizationManager
{
public:
    explicit VltMessagesLocalizationManager(LANGUAGE language);
    ~VltMessagesLocalizationManager() override;

    // Deletes the current managers, builds the generic and then the operator
    // manager of the language and applies the installation's override file
    // of the language. Any language but English and Russian is reported and
    // changes nothing.
    static void ResetInstance(LANGUAGE language);
    // Null, reported, while there is none.
    static VltMessagesLocalizationManager* GetInstance();
    static void DeleteInstance();

#include "Plugins/Messages/MessagesSkin/Localization/OperatorTextMembers.inc"

private:
    // Declared last: destroyed first, before the skin's own keys leave the registry.
    QScopedPointer<MessagesLocalizationManager> genericManager_;

    static QScopedPointer<VltMessagesLocalizationManager> instance_;
};

} // namespace Localization
} // namespace Zorv

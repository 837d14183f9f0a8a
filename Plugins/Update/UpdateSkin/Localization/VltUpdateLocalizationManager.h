#pragma once

#include "Plugins/Update/UpdateFrame/Localization/UpdateLocalizationManager.h"

#include <QScopedPointer>

namespace Zorv {
namespace Localization {

// The update skin's text manager: the update keys through its base, which
// share the texts of the language's manager it owns, with the operator's
// wording of ten of them, generated from the skin's operator table. It adds
// no key.
class VltUpdateLocalizationManager : public UpdateLocalizationManager
{
public:
    explicit VltUpdateLocalizationManager(LANGUAGE language);
    ~VltUpdateLocalizationManager() override;

    // Deletes the current managers, builds the language's manager and then
    // this one and applies the installation's override file of the
    // language. Any language but English and Russian is reported and
    // changes nothing.
    static void ResetInstance(LANGUAGE language);
    // Null, reported, while there is none.
    static VltUpdateLocalizationManager* GetInstance();
    static void DeleteInstance();

#include "Plugins/Update/UpdateSkin/Localization/OperatorTextMembers.inc"

private:
    // Declared last: destroyed first, before this manager's keys leave the registry.
    QScopedPointer<UpdateLocalizationManager> languageManager_;

    static QScopedPointer<VltUpdateLocalizationManager> instance_;
};

} // namespace Localization
} // namespace Zorv

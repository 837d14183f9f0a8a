#pragma once

#include "AgentFrame/Localization/LocalizationManager.h"

#include <QScopedPointer>

namespace Zorv {
namespace Localization {

// The operator's text manager: the generic keys through its base, the
// operator's English texts of some generic keys and the operator's own keys,
// all generated from the operator's English text table. It owns the generic
// manager of its language, which the language switch builds first so that
// the generic texts lie under the operator's.
class VltLocalizationManager : public LocalizationManager
{
public:
    explicit VltLocalizationManager(LANGUAGE language);
    ~VltLocalizationManager() override;

    // Deletes the current managers, builds the generic and then the operator
    // manager of the language and applies the installation's override file
    // of the language. Any language but English and Russian is reported and
    // changes nothing.
    static void ResetInstance(LANGUAGE language);
    // Null, reported, before the first switch.
    static VltLocalizationManager* GetInstance();
    static void DeleteInstance();

#include "AgentSkin/Localization/OperatorTextMembers.inc"

private:
    // Declared last: destroyed first, before the operator keys leave the registry.
    QScopedPointer<LocalizationManager> genericManager_;

    static QScopedPointer<VltLocalizationManager> instance_;
};

} // namespace Localization
} // namespace Zorv

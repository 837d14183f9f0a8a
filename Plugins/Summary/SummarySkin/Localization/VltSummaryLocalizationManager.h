#pragma once

#include "Plugins/Summary/SummaryFrame/Localization/SummaryLocalizationManager.h"

#include <QScopedPointer>

namespace Zorv {
namespace Localization {

// The summary skin's text manager: the summary keys through its base, which
// share the texts of the language's manager it owns. It adds no key.
class VltSummaryLocalizationManager : public SummaryLocalizationManager
{
public:
    explicit VltSummaryLocalizationManager(LANGUAGE language);
    ~VltSummaryLocalizationManager() override;

    // Deletes the current managers, builds the language's manager and then
    // this one and applies the installation's override file of the
    // language. Any language but English and Russian is reported and
    // changes nothing.
    static void ResetInstance(LANGUAGE language);
    // Null, reported, while there is none.
    static VltSummaryLocalizationManager* GetInstance();
    static void DeleteInstance();

private:
    // Declared last: destroyed first, before this manager's keys leave the registry.
    QScopedPointer<SummaryLocalizationManager> languageManager_;

    static QScopedPointer<VltSummaryLocalizationManager> instance_;
};

} // namespace Localization
} // namespace Zorv

#pragma once

#include "Plugins/Summary/SummaryFrame/Localization/SummaryResourceManager.h"

#include <QRgb>
#include <QScopedPointer>

namespace Zorv {
namespace Localization {

// The summary skin's resource manager: its buttons' pictures, each read on
// its getter's first call and kept for the instance's life, and their
// captions' colours (0xAARRGGBB); nothing depends on the language.
class VltSummaryResourceManager : public SummaryResourceManager
{
public:
    explicit VltSummaryResourceManager(LANGUAGE language);
    ~VltSummaryResourceManager() override;

    // A manager that existed before is reported, then replaced.
    static void CreateInstance(LANGUAGE language);
    // Null, reported, while there is none.
    static VltSummaryResourceManager* GetInstance();
    static void DeleteInstance();

#define RESOURCE_CATALOGUE "Plugins/Summary/SummarySkin/Localization/SummaryResourceCatalogue.inc"
#define RESOURCE_DECLARATION_SUFFIX
#include "AgentFrame/Localization/ResourceCatalogueDeclarations.h"

private:
    static QString ResourcePath(char const* file) { return QStringLiteral(":/Resources/") + QLatin1String(file); }

#define RESOURCE_CATALOGUE "Plugins/Summary/SummarySkin/Localization/SummaryResourceCatalogue.inc"
#include "AgentFrame/Localization/ResourceCatalogueSlots.h"

    static QScopedPointer<VltSummaryResourceManager> instance_;
};

} // namespace Localization
} // namespace Zorv

#pragma once

#include "AgentFrame/Localization/ResourceManager.h"

#include <QScopedPointer>

namespace Zorv {
namespace Localization {

// The operator's resource manager: the generic getters it overrides, then its
// own, all from its catalogues. The skin keeps one instance at a time; a
// language switch writes the language into it and keeps every filled slot.
class VltResourceManager : public ResourceManager
{
public:
    explicit VltResourceManager(LANGUAGE language);
    ~VltResourceManager() override;

    // Also lets the style sheets' font families reach the skin's fonts. A
    // manager that existed before is reported, then replaced.
    static void CreateInstance(LANGUAGE language);
    // Null, reported, while none is installed.
    static VltResourceManager* GetInstance();
    static void DeleteInstance();

#define RESOURCE_CATALOGUE "AgentSkin/Localization/OperatorResourceOverrides.inc"
#define RESOURCE_DECLARATION_SUFFIX override
#include "AgentFrame/Localization/ResourceCatalogueDeclarations.h"

#define RESOURCE_CATALOGUE "AgentSkin/Localization/OperatorResourceCatalogue.inc"
#define RESOURCE_DECLARATION_SUFFIX
#include "AgentFrame/Localization/ResourceCatalogueDeclarations.h"

private:
#define RESOURCE_CATALOGUE "AgentSkin/Localization/OperatorResourceCatalogue.inc"
#include "AgentFrame/Localization/ResourceCatalogueSlots.h"
    QIcon connectingIcons_[4];
    QIcon scanningIcons_[6];
    // Entry 0 is the plain overlay, 1 to 9 the numbered ones.
    QIcon trayOverlayIcons_[10];
    QPixmap formProgressBitmaps_[4];
    QPixmap formProgressSmallBitmaps_[4];
    QPixmap formScanningBitmaps_[6];
    QPixmap connectionLargePixmaps_[6];

    static QScopedPointer<VltResourceManager> instance_;
};

} // namespace Localization
} // namespace Zorv

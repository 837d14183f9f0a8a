#pragma once

#include "Widgetry/Localization/ResourceManagerBase.h"

#include <QRgb>

namespace Zorv {
namespace Localization {

// The update form's pictures, colours (0xAARRGGBB) and message frame: the
// skin derives it, implements the catalogue's getters and keeps the one
// instance, which this library reaches through the forwarders below.
class UpdateResourceManager : public ResourceManagerBase
{
public:
    explicit UpdateResourceManager(LANGUAGE language);
    ~UpdateResourceManager() override;

    // Forwarded to the bound skin; without one they call nothing and give null.
    static void CreateInstance(LANGUAGE language);
    static UpdateResourceManager* GetInstance();

    // The agent skin's form animation; 0 phases and null pictures, reported,
    // while no agent skin is bound.
    virtual int UpdateFormProgressAnimationPhasesCount() const;
    virtual QPixmap const& UpdateFormProgressAnimationBitmap(int phase);

#define RESOURCE_CATALOGUE "Plugins/Update/UpdateFrame/Localization/UpdateResourceCatalogue.inc"
#define RESOURCE_DECLARATION_SUFFIX = 0
#include "AgentFrame/Localization/ResourceCatalogueDeclarations.h"

private:
    QPixmap const noFrame_;
};

} // namespace Localization
} // namespace Zorv

#pragma once

#include "Basis/Network/LinkEnums.h"
#include "Widgetry/Localization/ResourceManagerBase.h"

#include <QIcon>
#include <QPixmap>
#include <QPointF>
#include <QRgb>
#include <QString>

namespace Zorv {
namespace Localization {

// The agent's resource interface with its generic defaults; the skin derives
// its manager from it, and every other library reaches the skin's one instance
// through GetInstance. The getters and their slots come from the generic catalogue.
class ResourceManager : public ResourceManagerBase
{
public:
    // Forward to the bound skin; without one they log and do nothing / give null.
    static void CreateInstance(LANGUAGE language);
    static ResourceManager* GetInstance();

    explicit ResourceManager(LANGUAGE language);
    ~ResourceManager() override;

#define RESOURCE_CATALOGUE "AgentFrame/Localization/GenericResourceCatalogue.inc"
#define RESOURCE_DECLARATION_SUFFIX
#include "AgentFrame/Localization/ResourceCatalogueDeclarations.h"

protected:
    static QString ResourcePath(char const* file) { return QStringLiteral(":/Resources/") + QLatin1String(file); }

#define RESOURCE_CATALOGUE "AgentFrame/Localization/GenericResourceCatalogue.inc"
#include "AgentFrame/Localization/ResourceCatalogueSlots.h"
    QPixmap connectionPixmaps_[6];
    QIcon connectedIcons_[6];
    QIcon trayOverlayIcon_;
};

} // namespace Localization
} // namespace Zorv

#pragma once

#include "Plugins/Update/UpdateFrame/Localization/UpdateResourceManager.h"

#include <QScopedPointer>

namespace Zorv {
namespace Localization {

// The update skin's resource manager: each picture and the message frame
// read on its getter's first call and kept, one slot per getter, for the
// instance's life; nothing depends on the language.
class VltUpdateResourceManager : public UpdateResourceManager
{
public:
    explicit VltUpdateResourceManager(LANGUAGE language);
    ~VltUpdateResourceManager() override;

    // A manager that existed before is reported, then replaced.
    static void CreateInstance(LANGUAGE language);
    // Null, reported, while there is none.
    static VltUpdateResourceManager* GetInstance();
    static void DeleteInstance();

#define RESOURCE_CATALOGUE "Plugins/Update/UpdateFrame/Localization/UpdateResourceCatalogue.inc"
#define RESOURCE_DECLARATION_SUFFIX override
#include "AgentFrame/Localization/ResourceCatalogueDeclarations.h"

private:
    static QString ResourcePath(char const* file) { return QStringLiteral(":/Resources/") + QLatin1String(file); }

#define RESOURCE_CATALOGUE "Plugins/Update/UpdateFrame/Localization/UpdateResourceCatalogue.inc"
#include "AgentFrame/Localization/ResourceCatalogueSlots.h"

    static QScopedPointer<VltUpdateResourceManager> instance_;
};

} // namespace Localization
} // namespace Zorv

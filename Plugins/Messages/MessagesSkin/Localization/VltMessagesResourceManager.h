#pragma once

#include "Plugins/Messages/MessagesFrame/Localization/MessagesResourceManager.h"

#include <QScopedPointer>

namespace Zorv {
namespace Localization {

// The messages skin's resource manager: every picture is read on its
// getter's first call and kept, one slot per getter, for the instance's life;
// no getter depends on the language.
class VltMessagesResourceManager : public MessagesResourceManager
{
public:
    explicit VltMessagesResourceManager(LANGUAGE language);
    ~VltMessagesResourceManager() override;

    // A manager that existed before is reported, then replaced.
    static void CreateInstance(LANGUAGE language);
    // Null, reported, while there is none.
    static VltMessagesResourceManager* GetInstance();
    static void DeleteInstance();

#define RESOURCE_CATALOGUE "Plugins/Messages/MessagesSkin/Localization/MessagesBorrowedPictures.inc"
#define RESOURCE_DECLARATION_SUFFIX override
#include "AgentFrame/Localization/ResourceCatalogueDeclarations.h"

#define RESOURCE_CATALOGUE "Plugins/Messages/MessagesSkin/Localization/MessagesResourceCatalogue.inc"
#define RESOURCE_DECLARATION_SUFFIX override
#include "AgentFrame/Localization/ResourceCatalogueDeclarations.h"

private:
    static QString ResourcePath(char const* file) { return QStringLiteral(":/Resources/") + QLatin1String(file); }

#define RESOURCE_CATALOGUE "Plugins/Messages/MessagesSkin/Localization/MessagesBorrowedPictures.inc"
#include "AgentFrame/Localization/ResourceCatalogueSlots.h"
#define RESOURCE_CATALOGUE "Plugins/Messages/MessagesSkin/Localization/MessagesResourceCatalogue.inc"
#include "AgentFrame/Localization/ResourceCatalogueSlots.h"

    static QScopedPointer<VltMessagesResourceManager> instance_;
};

} // namespace Localization
} // namespace Zorv

#pragma once

#include "Widgetry/Localization/ResourceManagerBase.h"

namespace Zorv {
namespace Localization {

// The update skin's pictures and colours: the skin derives it and keeps the
// one instance; this library reaches it through the forwarders below. Its
// getters come with the update skin.
class UpdateResourceManager : public ResourceManagerBase
{
public:
    explicit UpdateResourceManager(LANGUAGE language);
    ~UpdateResourceManager() override;

    // Forwarded to the bound skin; without one they call nothing and give null.
    static void CreateInstance(LANGUAGE language);
    static UpdateResourceManager* GetInstance();
};

} // namespace Localization
} // namespace Zorv

#pragma once

#include "Widgetry/Localization/ResourceManagerBase.h"

namespace Zorv {
namespace Localization {

// The summary skin's pictures and colours: the skin derives it and keeps the
// one instance; this library reaches it through the forwarders below. Its
// getters come with the summary skin.
class SummaryResourceManager : public ResourceManagerBase
{
public:
    explicit SummaryResourceManager(LANGUAGE language);
    ~SummaryResourceManager() override;

    // Forwarded to the bound skin; without one they call nothing and give null.
    static void CreateInstance(LANGUAGE language);
    static SummaryResourceManager* GetInstance();
};

} // namespace Localization
} // namespace Zorv

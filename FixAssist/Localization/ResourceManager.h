#pragma once

#include "Widgetry/Localization/ResourceManagerBase.h"

namespace Zorv {
namespace Localization {

// FixAssist's resources: the application icon and the font family; pictures
// are loaded on first use and kept.
class ResourceManager : public ResourceManagerBase
{
public:
    explicit ResourceManager(LANGUAGE language);
    ~ResourceManager() override;

    // Made on the first call, from any thread, for the settings' language.
    static ResourceManager* GetInstance();

    // Debian has no such font: Qt substitutes the DejaVu family that is there.
    virtual QString ApplicationFontFamilyName();
    virtual QIcon& MainIcon();

    static char const* const FONT_FAMILY;
    static char const* const FONT_FAMILY_ON_THIS_SYSTEM;

private:
    QIcon mainIcon_;
};

} // namespace Localization
} // namespace Zorv

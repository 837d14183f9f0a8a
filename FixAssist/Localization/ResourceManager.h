#pragma once

#include "Widgetry/Localization/ResourceManagerBase.h"

#include <QColor>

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
    // The next GetInstance reads the settings' language again.
    static void DeleteInstance();

    // Debian has no such font: Qt substitutes the DejaVu family that is there.
    virtual QString ApplicationFontFamilyName();
    // The form draws none of the button pictures, and their files are not
    // among the resources: each comes back null.
    virtual QPixmap& CloseButtonPixmap_Normal();
    virtual QPixmap& CloseButtonPixmap_Hover();
    virtual QPixmap& CloseButtonPixmap_Pressed();
    virtual QPixmap& LaunchButtonPixmap_Normal();
    virtual QPixmap& LaunchButtonPixmap_Hover();
    virtual QPixmap& LaunchButtonPixmap_Pressed();
    virtual QIcon& MainIcon();
    // The agent skin's colours; the form uses none of them.
    virtual QRgb ButtonTextColorNormal() const;
    virtual QRgb ButtonTextColorHover() const;
    virtual QRgb ButtonTextColorPressed() const;
    virtual QRgb FormColorActive() const;
    virtual QRgb FormColorInactive() const;

    static char const* const FONT_FAMILY;
    static char const* const FONT_FAMILY_ON_THIS_SYSTEM;

private:
    QPixmap closeButtonNormal_;
    QPixmap closeButtonHover_;
    QPixmap closeButtonPressed_;
    QPixmap launchButtonNormal_;
    QPixmap launchButtonHover_;
    QPixmap launchButtonPressed_;
    QIcon mainIcon_;
};

} // namespace Localization
} // namespace Zorv

// The operator's resource manager: plain getters from its catalogues, the
// computed and indexed ones here.
#include "AgentSkin/Localization/VltResourceManager.h"

#include "AgentSkin/Localization/SkinFonts.h"
#include "Basis/System/Assert.h"

namespace Zorv {
namespace Localization {

QScopedPointer<VltResourceManager> VltResourceManager::instance_;

namespace {

// The slot of an indexed getter; an index out of range reports and throws int 0.
template <typename Slot, int Count>
Slot& IndexedSlot(Slot (&entries)[Count], int index)
{
    if (index < 0 || index >= Count)
        UNEXPECTED_SWITCH_VALUE(index);
    return entries[index];
}

} // namespace

VltResourceManager::VltResourceManager(LANGUAGE language) : ResourceManager(language)
{
}

VltResourceManager::~VltResourceManager() = default;

void VltResourceManager::CreateInstance(LANGUAGE language)
{
    ALARM_IF_UNEQUAL(instance_.isNull(), true);
    SkinFonts::SubstituteFamilies();
    // The old manager goes only once the new one is installed.
    QScopedPointer<VltResourceManager> previous(instance_.take());
    instance_.reset(new VltResourceManager(language));
}

VltResourceManager* VltResourceManager::GetInstance()
{
    ALARM_IF_UNEQUAL(!instance_.isNull(), true);
    return instance_.data();
}

void VltResourceManager::DeleteInstance()
{
    // Cleared first: nothing reaches a manager that is being destroyed.
    QScopedPointer<VltResourceManager> manager(instance_.take());
}

#define RESOURCE_CLASS VltResourceManager
#define RESOURCE_CATALOGUE "AgentSkin/Localization/OperatorResourceOverrides.inc"
#include "AgentFrame/Localization/ResourceCatalogueDefinitions.h"

#define RESOURCE_CLASS VltResourceManager
#define RESOURCE_CATALOGUE "AgentSkin/Localization/OperatorResourceCatalogue.inc"
#include "AgentFrame/Localization/ResourceCatalogueDefinitions.h"

QString VltResourceManager::Form_LogoUrl()
{
    return GetLanguage() == LANGUAGE_Russian ? ResourcePath("Logo_RU.png") : ResourcePath("Logo_EN.png");
}

QString VltResourceManager::Form_LogoUrlSmall()
{
    return GetLanguage() == LANGUAGE_Russian ? ResourcePath("Logo_RU_small.png") : ResourcePath("Logo_EN_small.png");
}

QPixmap const& VltResourceManager::FormProgressAnimationBitmap(int phase)
{
    QPixmap& slot = IndexedSlot(formProgressBitmaps_, phase);
    return LazyInitPixmap(slot, ResourcePath("Form_ProgressAnimation%1.png").arg(phase));
}

QPixmap const& VltResourceManager::FormProgressAnimationSmallBitmap(int phase)
{
    QPixmap& slot = IndexedSlot(formProgressSmallBitmaps_, phase);
    return LazyInitPixmap(slot, ResourcePath("Form_ProgressAnimationSmall%1.png").arg(phase));
}

QPixmap const& VltResourceManager::FormScanningAnimationBitmap(int phase)
{
    QPixmap& slot = IndexedSlot(formScanningBitmaps_, phase);
    return LazyInitPixmap(slot, ResourcePath("Form_ScanningAnimation%1.png").arg(phase));
}

QPixmap const& VltResourceManager::ConnectionLargePixmap(Network::SIGNAL_LEVEL level)
{
    QPixmap& slot = IndexedSlot(connectionLargePixmaps_, level);
    return LazyInitPixmap(slot, ResourcePath("ConnectionLarge%1.png").arg(level));
}

QIcon const& VltResourceManager::TrayOverlayIcon(int index)
{
    // Every index outside 1 to 9 shows the plain overlay.
    if (index < 1 || index > 9)
        return LazyInitIcon(trayOverlayIcons_[0], ResourcePath("Tray_overlay.ico"));
    return LazyInitIcon(trayOverlayIcons_[index], ResourcePath("Tray_overlay%1.ico").arg(index));
}

QIcon const& VltResourceManager::ConnectedIcon(Network::SIGNAL_LEVEL level)
{
    // Levels 0 and 1 share the first picture, 4 and 5 the last; each keeps its own slot.
    static int const Pictures[] = {1, 1, 2, 3, 4, 4};
    QIcon& slot = IndexedSlot(connectedIcons_, level);
    return LazyInitIcon(slot, ResourcePath("ConnectionIcon%1.ico").arg(Pictures[level]));
}

QIcon const& VltResourceManager::ConnectingIcon(int phase)
{
    QIcon& slot = IndexedSlot(connectingIcons_, phase);
    return LazyInitIcon(slot, ResourcePath("ConnectingIcon%1.ico").arg(phase));
}

QIcon const& VltResourceManager::ScanningIcon(int phase)
{
    QIcon& slot = IndexedSlot(scanningIcons_, phase);
    return LazyInitIcon(slot, ResourcePath("ScanningIcon%1.ico").arg(phase));
}

} // namespace Localization
} // namespace Zorv

// The forwarders to the skin, and the generic resource getters: the plain ones
// from the generic catalogue, the computed and indexed ones here. The getters
// live beside the interface so that every library calling through it has the
// class's type information.
#include "AgentFrame/Localization/ResourceManager.h"

#include "AgentFrame/GuiExtensionsManager.h"
#include "AgentFrame/Localization/OperatorContacts.h"
#include "Basis/System/Assert.h"

namespace Zorv {
namespace Localization {

namespace {

// The Russian value where there is one, else the English one.
QString ByLanguage(LANGUAGE language, char const* english, char const* russian)
{
    if (language == LANGUAGE_Russian && *russian != '\0')
        return QString::fromUtf8(russian);
    return QString::fromUtf8(english);
}

} // namespace

void ResourceManager::CreateInstance(LANGUAGE language)
{
    if (GuiExtensionsManager* skin = GuiExtensionsManager::GetBoundInstance("ResourceManager::CreateInstance"))
        skin->CreateAgentResourceManager(language);
}

ResourceManager* ResourceManager::GetInstance()
{
    GuiExtensionsManager* skin = GuiExtensionsManager::GetBoundInstance("ResourceManager::GetInstance");
    return skin != nullptr ? skin->GetAgentResourceManager() : nullptr;
}

ResourceManager::ResourceManager(LANGUAGE language) : ResourceManagerBase(language)
{
}

ResourceManager::~ResourceManager() = default;

#define RESOURCE_CLASS ResourceManager
#define RESOURCE_CATALOGUE "AgentFrame/Localization/GenericResourceCatalogue.inc"
#include "AgentFrame/Localization/ResourceCatalogueDefinitions.h"

QString ResourceManager::Form_LogoPixmap()
{
    return GetLanguage() == LANGUAGE_Russian ? ResourcePath("Logo_RU.png") : ResourcePath("Logo_EN.png");
}

QString ResourceManager::Form_LogoUrlFormat()
{
    return Form_LogoUrlFormatText().arg(Form_LogoPixmap(), 0);
}

QString ResourceManager::Form_LogoUrlFormatText()
{
    return QStringLiteral("<a href=\"navigateOperatorCmd\"><img src=\"%0\" /></a>");
}

QPixmap const& ResourceManager::ConnectionPixmap(Network::SIGNAL_LEVEL level)
{
    if (level < 0 || level > 5)
        UNEXPECTED_SWITCH_VALUE(level);
    return LazyInitPixmap(connectionPixmaps_[level], ResourcePath("Connection%1.png").arg(level));
}

QIcon const& ResourceManager::TrayOverlayIcon(int)
{
    return LazyInitIcon(trayOverlayIcon_, ResourcePath("Tray_Overlay.ico"));
}

QIcon const& ResourceManager::ConnectedIcon(Network::SIGNAL_LEVEL level)
{
    if (level < 0 || level > 5)
        UNEXPECTED_SWITCH_VALUE(level);
    return LazyInitIcon(connectedIcons_[level], ResourcePath("ConnectionIcon%1.ico").arg(level));
}

QString ResourceManager::CallCenterPhoneNumberText() const
{
    return ByLanguage(GetLanguage(), OperatorContacts::CallCenterInternational, OperatorContacts::CallCenterNational);
}

QString ResourceManager::SelfCareUrlValue() const
{
    return ByLanguage(GetLanguage(), OperatorContacts::SelfCareUrlEnglish, OperatorContacts::SelfCareUrlRussian);
}

QString ResourceManager::SkypeNumberText() const
{
    return QString::fromUtf8(OperatorContacts::ContactHandle);
}

} // namespace Localization
} // namespace Zorv

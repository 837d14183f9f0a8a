#include "Plugins/Messages/MessagesCore/MessagesPlugin.h"

#include "AgentCore/AgentSettings.h"
#include "Basis/System/Logger.h"
#include "Plugins/Messages/MessagesCore/GUI/MessagesController.h"
#include "Plugins/Messages/MessagesFrame/Localization/MessagesLocalizationManager.h"
#include "Plugins/Messages/MessagesFrame/Localization/MessagesResourceManager.h"
#include "Plugins/Messages/MessagesFrame/MessagesExtensionsManager.h"

namespace Zorv {

namespace {

MessagesPlugin* thisPlugin_ = nullptr;

} // namespace

MessagesPlugin::MessagesPlugin() = default;

MessagesPlugin::~MessagesPlugin() = default;

MessagesPlugin* MessagesPlugin::GetInstance()
{
    return thisPlugin_;
}

void MessagesPlugin::Initialize()
{
    MessagesExtensionsManager::CreateInstance();
    MessagesExtensionsManager* skin = MessagesExtensionsManager::GetInstance();
    if (skin == nullptr || !skin->IsBound())
    {
        LOG_ERROR("Messages plug-in: the skin " << MessagesExtensionsManager::GetLibraryPath()
                                                << " is not bound; the plug-in stays inert");
        MessagesExtensionsManager::DeleteInstance();
        return;
    }
    Localization::MessagesResourceManager::CreateInstance(AgentSettings::GetLanguage());
    Localization::MessagesLocalizationManager::ResetInstance(AgentSettings::GetLanguage());
    skin->InitializeExtension();
    controller_.reset(new GUI::MessagesController());
}

void MessagesPlugin::Deinitialize()
{
    if (controller_.isNull())
        return;
    controller_.reset();
    if (MessagesExtensionsManager* skin = MessagesExtensionsManager::GetBoundInstance("Deinitialize"))
        skin->DeinitializeExtension();
    MessagesExtensionsManager::DeleteInstance();
}

void MessagesPlugin::ChangeLanguage(Localization::LANGUAGE language)
{
    if (controller_.isNull())
        return;
    Localization::MessagesLocalizationManager::ResetInstance(language);
    if (Localization::MessagesResourceManager* resources = Localization::MessagesResourceManager::GetInstance())
        resources->language_ = language;
    controller_->updateLocalization();
}

} // namespace Zorv

Zorv::GuiPlugin* CreateGuiPlugin()
{
    Zorv::thisPlugin_ = new Zorv::MessagesPlugin();
    return Zorv::thisPlugin_;
}

void DisposeGuiPlugin(Zorv::GuiPlugin*)
{
    delete Zorv::thisPlugin_;
    Zorv::thisPlugin_ = nullptr;
}

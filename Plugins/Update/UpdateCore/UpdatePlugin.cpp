/*
 * Brings the plug-in up in a fixed order: the extensions manager, the resources, the texts, the
 * skin's extension and last the controller. Going down, the controller goes first, then the
 * extension and the manager. One pointer in this file holds the current plug-in for the exported
 * entry points.
 */
#include "Plugins/Update/UpdateCore/UpdatePlugin.h"

#include "AgentCore/AgentSettings.h"
#include "Plugins/Update/UpdateCore/GUI/UpdateController.h"
#include "Plugins/Update/UpdateFrame/Localization/UpdateLocalizationManager.h"
#include "Plugins/Update/UpdateFrame/Localization/UpdateResourceManager.h"
#include "Plugins/Update/UpdateFrame/UpdateExtensionsManager.h"

namespace Zorv {

namespace {

UpdatePlugin* thisPlugin_ = nullptr;

} // namespace

UpdatePlugin::UpdatePlugin() = default;

UpdatePlugin::~UpdatePlugin() = default;

UpdatePlugin* UpdatePlugin::GetInstance()
{
    return thisPlugin_;
}

bool UpdatePlugin::IsSkinBound() const
{
    // Tested first, so the manager is not asked before Initialize has created it or after
    // Deinitialize has deleted it.
    return initialized_ && UpdateExtensionsManager::GetInstance()->IsBound();
}

void UpdatePlugin::Initialize()
{
    UpdateExtensionsManager::CreateInstance();
    // Set even when the binding fails: IsSkinBound needs it, and Deinitialize must still delete
    // the manager.
    initialized_ = true;
    // The manager has reported the failed binding; nothing may call the skin.
    if (!IsSkinBound())
        return;
    Localization::UpdateResourceManager::CreateInstance(AgentSettings::GetLanguage());
    Localization::UpdateLocalizationManager::ResetInstance(AgentSettings::GetLanguage());
    UpdateExtensionsManager::GetInstance()->InitializeExtension();
    controller_.reset(new GUI::UpdateController());
}

void UpdatePlugin::Deinitialize()
{
    if (!initialized_)
        return;
    // The member is already empty while the controller is destroyed, so GetUpdateController gives
    // null to code that runs meanwhile.
    std::unique_ptr<GUI::UpdateController> controller(controller_.release());
    controller.reset();
    if (IsSkinBound())
        UpdateExtensionsManager::GetInstance()->DeinitializeExtension();
    UpdateExtensionsManager::DeleteInstance();
    initialized_ = false;
}

void UpdatePlugin::ChangeLanguage(Localization::LANGUAGE language)
{
    if (!IsSkinBound())
        return;
    Localization::UpdateLocalizationManager::ResetInstance(language);
    if (Localization::UpdateResourceManager* resources = Localization::UpdateResourceManager::GetInstance())
        resources->language_ = language;
}

} // namespace Zorv

Zorv::GuiPlugin* CreateGuiPlugin()
{
    Zorv::thisPlugin_ = new Zorv::UpdatePlugin();
    return Zorv::thisPlugin_;
}

void DisposeGuiPlugin(Zorv::GuiPlugin* /*plugin*/)
{
    delete Zorv::thisPlugin_;
    Zorv::thisPlugin_ = nullptr;
}

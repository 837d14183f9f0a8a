#include "Plugins/Summary/SummaryCore/SummaryPlugin.h"

#include "AgentCore/AgentSettings.h"
#include "Plugins/Summary/SummaryCore/GUI/SummaryController.h"
#include "Plugins/Summary/SummaryFrame/Localization/SummaryLocalizationManager.h"
#include "Plugins/Summary/SummaryFrame/Localization/SummaryResourceManager.h"
#include "Plugins/Summary/SummaryFrame/SummaryExtensionsManager.h"

namespace Zorv {

namespace {

SummaryPlugin* thisPlugin_ = nullptr;

SummaryExtensionsManager* Skin()
{
    return SummaryExtensionsManager::GetBoundInstance("SummaryPlugin");
}

} // namespace

SummaryPlugin::~SummaryPlugin() = default;

SummaryPlugin* SummaryPlugin::GetInstance()
{
    return thisPlugin_;
}

void SummaryPlugin::Initialize()
{
    SummaryExtensionsManager::CreateInstance();
    SummaryExtensionsManager* skin = Skin();
    if (skin == nullptr)
        return;
    Localization::LANGUAGE const language = AgentSettings::GetLanguage();
    Localization::SummaryResourceManager::CreateInstance(language);
    Localization::SummaryLocalizationManager::ResetInstance(language);
    skin->InitializeExtension();
    summaryController_ = std::make_unique<GUI::SummaryController>();
}

void SummaryPlugin::Deinitialize()
{
    summaryController_.reset();
    if (SummaryExtensionsManager* skin = Skin())
        skin->DeinitializeExtension();
    SummaryExtensionsManager::DeleteInstance();
}

void SummaryPlugin::ChangeLanguage(Localization::LANGUAGE language)
{
    if (!summaryController_)
        return;
    Localization::SummaryLocalizationManager::ResetInstance(language);
    if (Localization::SummaryResourceManager* resources = Localization::SummaryResourceManager::GetInstance())
        resources->language_ = language;
    summaryController_->updateLocalization();
}

} // namespace Zorv

Zorv::GuiPlugin* CreateGuiPlugin()
{
    Zorv::thisPlugin_ = new Zorv::SummaryPlugin();
    return Zorv::thisPlugin_;
}

void DisposeGuiPlugin(Zorv::GuiPlugin*)
{
    delete Zorv::thisPlugin_;
    Zorv::thisPlugin_ = nullptr;
}

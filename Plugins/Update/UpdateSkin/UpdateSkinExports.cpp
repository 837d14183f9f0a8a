#include "Plugins/Update/UpdateSkin/UpdateSkinExports.h"

#include "Plugins/Update/UpdateSkin/Localization/VltUpdateLocalizationManager.h"
#include "Plugins/Update/UpdateSkin/Localization/VltUpdateResourceManager.h"
#include "Plugins/Update/UpdateSkin/Update/GuiUnits/VltUpdateFormUnit.h"
#include "Plugins/Update/UpdateSkin/Update/GuiUnits/VltUpdateMessageViewUnits.h"
#include "Plugins/Update/UpdateSkin/Update/GuiUnits/VltUpdateProgressViewUnit.h"
#include "Widgetry/GuiUnits/GuiUnitsTree.h"
#include "Widgetry/GuiUnits/GuiUnitsTreeNode.h"

using Zorv::Localization::VltUpdateLocalizationManager;
using Zorv::Localization::VltUpdateResourceManager;

namespace {

// Attaching runs the unit's Init; a node that holds a unit already refuses
// it, and nobody else would delete it.
void Place(QString const& path, Zorv::GuiUnits::GuiUnitBase* unit)
{
    if (Zorv::GuiUnits::GuiUnitsTree::Root()[path].AddChildUnit(unit) == nullptr)
        delete unit;
}

} // namespace

void CreateUpdateResourceManager(Zorv::Localization::LANGUAGE language)
{
    VltUpdateResourceManager::CreateInstance(language);
}

Zorv::Localization::UpdateResourceManager* GetUpdateResourceManager()
{
    return VltUpdateResourceManager::GetInstance();
}

void ResetUpdateLocalizationManager(Zorv::Localization::LANGUAGE language)
{
    VltUpdateLocalizationManager::ResetInstance(language);
}

Zorv::Localization::UpdateLocalizationManager* GetUpdateLocalizationManager()
{
    return VltUpdateLocalizationManager::GetInstance();
}

void InitializeUpdateExtension()
{
    using namespace Zorv::Update::GuiUnits;
    // The form first: the views' node "Views" lies below it.
    Place("App", new VltUpdateFormUnit("UpdateForm"));
    Place("App.UpdateForm.Views", new VltUpdateInformationalViewUnit("InformationalView"));
    Place("App.UpdateForm.Views", new VltUpdateProgressViewUnit("ProgressView"));
    Place("App.UpdateForm.Views", new VltUpdateQuestionViewUnit("QuestionView"));
    Place("App.UpdateForm.Views", new VltUpdateFirmwareUpdatingViewUnit("FirmwareUpdatingView"));
}

void DeinitializeUpdateExtension()
{
    VltUpdateResourceManager::DeleteInstance();
    VltUpdateLocalizationManager::DeleteInstance();
}

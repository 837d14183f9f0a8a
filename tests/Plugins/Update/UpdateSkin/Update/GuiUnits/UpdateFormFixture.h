/*
 * Starts the update extension on top of the agent skin and gives tests typed access to its form,
 * its four views and their units. The constructor sets the library name, makes the instance and
 * both managers and then initializes the extension; the destructor undoes this from the unit tree
 * down. The accessors look units up by path in the shared tree, and the widget accessors go
 * through those units. SetResult() drives the form and the views through one update result, and
 * CurrentView() reads back which view is named as current.
 */
#pragma once

#include "Plugins/Update/UpdateFrame/Localization/UpdateLocalizationManager.h"
#include "Plugins/Update/UpdateFrame/Localization/UpdateResourceManager.h"
#include "Plugins/Update/UpdateFrame/UpdateExtensionsManager.h"
#include "Plugins/Update/UpdateSkin/Update/GUI/VltUpdateForm.h"
#include "Plugins/Update/UpdateSkin/Update/GUI/VltUpdateViews.h"
#include "Plugins/Update/UpdateSkin/Update/GuiUnits/VltUpdateFormUnit.h"
#include "Plugins/Update/UpdateSkin/Update/GuiUnits/VltUpdateMessageViewUnits.h"
#include "Plugins/Update/UpdateSkin/Update/GuiUnits/VltUpdateProgressViewUnit.h"
#include "tests/support/AssertRecorder.h"
#include "tests/support/SkinHarness.h"

namespace Zorv {
namespace Testing {

// The update plug-in's start over the agent's: the skin bound by the real
// extensions manager, its managers made, its units added.
class UpdateFormFixture : public SkinHarness
{
protected:
    explicit UpdateFormFixture(Localization::LANGUAGE language = Localization::LANGUAGE_English)
        : SkinHarness(language)
    {
        UpdateExtensionsManager::SetLibraryFileName("libUpdateSkin.so");
        UpdateExtensionsManager::CreateInstance();
        Localization::UpdateResourceManager::CreateInstance(language);
        Localization::UpdateLocalizationManager::ResetInstance(language);
        Update()->InitializeExtension();
    }

    // The units go with the tree before the skin's managers.
    ~UpdateFormFixture() override
    {
        GuiUnits::GuiUnitsTree::DeleteInstance();
        // Without a bound instance there is nothing to deinitialize, while DeleteInstance() below
        // is called either way.
        if (UpdateExtensionsManager* update = Update())
            update->DeinitializeExtension();
        UpdateExtensionsManager::DeleteInstance();
    }

    // The function shares its name with the Update namespace. Names such as Update::GUI still
    // resolve, because a lookup before :: ignores functions.
    static UpdateExtensionsManager* Update() { return UpdateExtensionsManager::GetBoundInstance("UpdateFormFixture"); }

    template <typename Unit>
    static Unit* UnitAt(QString const& path)
    {
        return Node(path).GetUnit<Unit>();
    }
    static Update::GuiUnits::VltUpdateFormUnit* FormUnit()
    {
        return UnitAt<Update::GuiUnits::VltUpdateFormUnit>("App.UpdateForm");
    }
    // Takes the last part of the path only: "ProgressView" becomes
    // "App.UpdateForm.Views.ProgressView".
    template <typename Unit>
    static Unit* ViewUnit(QString const& name)
    {
        return UnitAt<Unit>("App.UpdateForm.Views." + name);
    }
    static Update::GUI::VltUpdateForm* Form() { return FormUnit()->GetWidget<Update::GUI::VltUpdateForm>(); }
    static Update::GUI::VltUpdateFormInformationalView* Informational()
    {
        return ViewUnit<Update::GuiUnits::VltUpdateInformationalViewUnit>("InformationalView")
            ->GetWidget<Update::GUI::VltUpdateFormInformationalView>();
    }
    static Update::GUI::VltUpdateFormQuestionView* Question()
    {
        return ViewUnit<Update::GuiUnits::VltUpdateQuestionViewUnit>("QuestionView")
            ->GetWidget<Update::GUI::VltUpdateFormQuestionView>();
    }
    static Update::GuiUnits::VltUpdateProgressViewUnit* ProgressUnit()
    {
        return ViewUnit<Update::GuiUnits::VltUpdateProgressViewUnit>("ProgressView");
    }
    static Update::GUI::VltUpdateFormProgressView* Progress()
    {
        return ProgressUnit()->GetWidget<Update::GUI::VltUpdateFormProgressView>();
    }
    static Update::GuiUnits::VltUpdateFirmwareUpdatingViewUnit* FirmwareUnit()
    {
        return ViewUnit<Update::GuiUnits::VltUpdateFirmwareUpdatingViewUnit>("FirmwareUpdatingView");
    }
    static Update::GUI::VltUpdateFormFirmwareUpdatingView* Firmware()
    {
        return FirmwareUnit()->GetWidget<Update::GUI::VltUpdateFormFirmwareUpdatingView>();
    }

    // The update core's order: the animation reset, the form, then the views.
    static void SetResult(int result)
    {
        auto const value = static_cast<Update::UPDATE_RESULT>(result);
        FirmwareUnit()->ResetProgress();
        FormUnit()->SetUpdateResult(value);
        // Each view gets the result through the common base UpdateViewUnit, also when it is
        // another view's turn, so that it can react to losing its place. A new view has to be
        // added to this list.
        for (char const* view : {"InformationalView", "QuestionView", "ProgressView", "FirmwareUpdatingView"})
            ViewUnit<Update::GuiUnits::UpdateViewUnit>(view)->SetUpdateResult(value);
    }

    static QString CurrentView()
    {
        return UnitAt<GuiUnits::GuiPropertiesUnit>("App.UpdateForm.Properties")->GetProperty<QString>("CurrentView");
    }

    // Made before the constructor's body and destroyed after the destructor's, it is in place
    // during the extension's start and end.
    AssertRecorder asserts_;
};

} // namespace Testing
} // namespace Zorv

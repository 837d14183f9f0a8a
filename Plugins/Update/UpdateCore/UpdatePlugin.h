#pragma once

#include "Widgetry/GuiPlugin.h"

#include <memory>

namespace Zorv {

namespace GUI {
class UpdateController;
}

// The update plug-in: binds the update skin, lets it add "App.UpdateForm"
// and its views, and runs the controller over them. Without a bound skin it
// stays inert: no managers, no units, no controller.
class UpdatePlugin : public GuiPlugin
{
public:
    UpdatePlugin();
    ~UpdatePlugin() override;

    static UpdatePlugin* GetInstance();
    // Null before Initialize, after Deinitialize and while inert.
    GUI::UpdateController* GetUpdateController() const { return controller_.get(); }

    void Initialize() override;
    void Deinitialize() override;
    void ChangeLanguage(Localization::LANGUAGE language) override;

private:
    bool IsSkinBound() const;

    std::unique_ptr<GUI::UpdateController> controller_;
    bool initialized_ = false;
};

} // namespace Zorv

// The two entry points the agent binds by name. Dispose deletes the plug-in
// CreateGuiPlugin made last, whatever the host hands it.
#define UPDATE_CORE_EXPORT extern "C" __attribute__((visibility("default")))

UPDATE_CORE_EXPORT Zorv::GuiPlugin* CreateGuiPlugin();
UPDATE_CORE_EXPORT void DisposeGuiPlugin(Zorv::GuiPlugin* plugin);

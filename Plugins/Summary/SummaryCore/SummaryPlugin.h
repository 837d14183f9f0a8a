#pragma once

#include "Widgetry/GuiPlugin.h"

#include <memory>

namespace Zorv {
namespace GUI {
class SummaryController;
}

// The summary plug-in: binds the summary skin, makes its managers and the
// controller, which makes the report generator. Without a skin it stays
// inert: the controller drives the skin's form and has nothing to drive.
class SummaryPlugin : public GuiPlugin
{
public:
    ~SummaryPlugin() override;

    void Initialize() override;
    void Deinitialize() override;
    void ChangeLanguage(Localization::LANGUAGE language) override;

    static SummaryPlugin* GetInstance();
    GUI::SummaryController* GetSummaryController() const { return summaryController_.get(); }

private:
    std::unique_ptr<GUI::SummaryController> summaryController_;
};

} // namespace Zorv

// The agent binds these two by name. Disposing deletes this library's one
// plug-in object, the one the agent passes.
extern "C" {
__attribute__((visibility("default"))) Zorv::GuiPlugin* CreateGuiPlugin();
__attribute__((visibility("default"))) void DisposeGuiPlugin(Zorv::GuiPlugin* plugin);
}

#pragma once

#include "Widgetry/GuiPlugin.h"

#include <QScopedPointer>

namespace Zorv {
namespace GUI {
class MessagesController;
} // namespace GUI

// The messages plug-in: binds the messages skin, has it make its managers and
// units, then drives them through its controller. Without a bound skin it
// stays inert: no managers, no controller, and nothing is called later.
class MessagesPlugin : public GuiPlugin
{
public:
    MessagesPlugin();
    ~MessagesPlugin() override;

    void Initialize() override;
    void Deinitialize() override;
    void ChangeLanguage(Localization::LANGUAGE language) override;

    // The plug-in that CreateGuiPlugin made last, or null.
    static MessagesPlugin* GetInstance();
    // Null while not initialised.
    GUI::MessagesController* GetMessagesController() const { return controller_.data(); }

private:
    QScopedPointer<GUI::MessagesController> controller_;
};

} // namespace Zorv

#define MESSAGES_CORE_EXPORT extern "C" __attribute__((visibility("default")))

// A new plug-in, recorded as the current one; an earlier one is left alone.
MESSAGES_CORE_EXPORT Zorv::GuiPlugin* CreateGuiPlugin();
// Deletes the recorded plug-in, if any, and clears the record, whatever the
// host hands it.
MESSAGES_CORE_EXPORT void DisposeGuiPlugin(Zorv::GuiPlugin* plugin);

#pragma once

#include "Basis/System/DynamicLibrary.h"
#include "Widgetry/Localization/Language.h"

#include <QScopedPointer>
#include <QString>

namespace Zorv {

namespace Localization {
class LocalizationManager;
class ResourceManager;
} // namespace Localization

// Loads the operator skin from the common library directory and binds its six
// entry points, all or none. The skin stays loaded while the manager lives.
class GuiExtensionsManager
{
public:
    using CreateAgentResourceManagerFunction = void (*)(Localization::LANGUAGE);
    using GetAgentResourceManagerFunction = Localization::ResourceManager* (*)();
    using ResetAgentLocalizationManagerFunction = void (*)(Localization::LANGUAGE);
    using GetAgentLocalizationManagerFunction = Localization::LocalizationManager* (*)();
    using InitializeAgentExtensionFunction = void (*)(QString const& storageFolder, bool developerExtras);
    using DeinitializeAgentExtensionFunction = void (*)();

    ~GuiExtensionsManager();
    GuiExtensionsManager(GuiExtensionsManager const&) = delete;
    GuiExtensionsManager& operator=(GuiExtensionsManager const&) = delete;

    // An instance that existed before is reported and replaced.
    static void CreateInstance();
    static GuiExtensionsManager* GetInstance();
    static void DeleteInstance();

    // The instance when its skin is bound; otherwise null and one ERROR line
    // naming the caller, so that nothing calls into a skin that is not there.
    static GuiExtensionsManager* GetBoundInstance(char const* caller);

    bool IsBound() const { return library_.IsLoaded(); }

    // The skin's file in the common library directory; tests load stub skins.
    static QString GetLibraryPath();
    static void SetLibraryFileName(QString const& fileName);

    // Null while unbound.
    CreateAgentResourceManagerFunction CreateAgentResourceManager;
    GetAgentResourceManagerFunction GetAgentResourceManager;
    ResetAgentLocalizationManagerFunction ResetAgentLocalizationManager;
    GetAgentLocalizationManagerFunction GetAgentLocalizationManager;
    InitializeAgentExtensionFunction InitializeAgentExtension;
    DeinitializeAgentExtensionFunction DeinitializeAgentExtension;

private:
    GuiExtensionsManager();

    // True when all six names resolve in library; sets none otherwise.
    bool Bind(System::DynamicLibrary const& library);
    void Unbind();

    System::DynamicLibrary library_;

    static QScopedPointer<GuiExtensionsManager> instance_;
    static QString libraryFileName_;
};

} // namespace Zorv

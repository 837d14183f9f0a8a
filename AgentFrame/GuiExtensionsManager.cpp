/*
 * Holds one manager whose constructor loads the skin library and looks up its entry points by
 * name. CreateInstance must run before GetInstance, and GetBoundInstance gives callers null when
 * the skin did not load. The file name is static and read at construction, so changing it affects
 * the next manager, not the present one.
 */
#include "AgentFrame/GuiExtensionsManager.h"

#include "Basis/System/Assert.h"
#include "Basis/System/Environment.h"
#include "Basis/System/Logger.h"

namespace Zorv {

QScopedPointer<GuiExtensionsManager> GuiExtensionsManager::instance_;
QString GuiExtensionsManager::libraryFileName_ = "libAgentSkin.so";

namespace {

template <typename F>
F Resolve(System::DynamicLibrary const& library, char const* name)
{
    return reinterpret_cast<F>(library.GetSymbol(name));
}

} // namespace

GuiExtensionsManager::GuiExtensionsManager()
{
    Unbind();
    QString const path = GetLibraryPath();
    bool bound = false;
    {
        // A partly present skin is closed again with this reference.
        System::DynamicLibrary probe;
        // library_ is loaded only after all names resolved through the probe, so IsBound, which
        // asks library_ alone, also means that the pointers are set. Its own reference keeps the
        // skin loaded when the probe is destroyed at the end of this block.
        if (probe.Load(path) && Bind(probe))
            bound = library_.Load(path);
    }
    if (!bound)
    {
        // Bind may have succeeded before the second load failed; the pointers would then outlive
        // the probe's reference.
        Unbind();
        ALARM_TEXT("Cannot load AgentFrame extension");
    }
}

GuiExtensionsManager::~GuiExtensionsManager() = default;

bool GuiExtensionsManager::Bind(System::DynamicLibrary const& library)
{
    CreateAgentResourceManager = Resolve<CreateAgentResourceManagerFunction>(library, "CreateAgentResourceManager");
    GetAgentResourceManager = Resolve<GetAgentResourceManagerFunction>(library, "GetAgentResourceManager");
    ResetAgentLocalizationManager =
        Resolve<ResetAgentLocalizationManagerFunction>(library, "ResetAgentLocalizationManager");
    GetAgentLocalizationManager = Resolve<GetAgentLocalizationManagerFunction>(library, "GetAgentLocalizationManager");
    InitializeAgentExtension = Resolve<InitializeAgentExtensionFunction>(library, "InitializeAgentExtension");
    DeinitializeAgentExtension = Resolve<DeinitializeAgentExtensionFunction>(library, "DeinitializeAgentExtension");
    bool const all = CreateAgentResourceManager != nullptr && GetAgentResourceManager != nullptr &&
                     ResetAgentLocalizationManager != nullptr && GetAgentLocalizationManager != nullptr &&
                     InitializeAgentExtension != nullptr && DeinitializeAgentExtension != nullptr;
    // One missing name clears the other five too, so a caller never finds a partial set.
    if (!all)
        Unbind();
    return all;
}

void GuiExtensionsManager::Unbind()
{
    CreateAgentResourceManager = nullptr;
    GetAgentResourceManager = nullptr;
    ResetAgentLocalizationManager = nullptr;
    GetAgentLocalizationManager = nullptr;
    InitializeAgentExtension = nullptr;
    DeinitializeAgentExtension = nullptr;
}

void GuiExtensionsManager::CreateInstance()
{
    ALARM_IF_UNEQUAL(instance_.isNull(), true);
    // The old manager goes once the new one holds its own reference to the skin.
    QScopedPointer<GuiExtensionsManager> previous(instance_.take());
    // instance_ is null while the constructor runs, so code called from it cannot reach either
    // manager through GetInstance.
    instance_.reset(new GuiExtensionsManager());
}

GuiExtensionsManager* GuiExtensionsManager::GetInstance()
{
    ALARM_IF_UNEQUAL(!instance_.isNull(), true);
    // Still null after the alarm when there is no instance.
    return instance_.data();
}

void GuiExtensionsManager::DeleteInstance()
{
    instance_.reset();
}

GuiExtensionsManager* GuiExtensionsManager::GetBoundInstance(char const* caller)
{
    GuiExtensionsManager* manager = GetInstance();
    if (manager != nullptr && manager->IsBound())
        return manager;
    LOG_ERROR("GuiExtensionsManager: " << caller << " called while no skin is bound");
    return nullptr;
}

QString GuiExtensionsManager::GetLibraryPath()
{
    return System::Environment::GetBasisDirectory() + "/" + libraryFileName_;
}

void GuiExtensionsManager::SetLibraryFileName(QString const& fileName)
{
    libraryFileName_ = fileName;
}

} // namespace Zorv

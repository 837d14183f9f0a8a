#pragma once

#include "Basis/System/Assert.h"
#include "Basis/System/DynamicLibrary.h"
#include "Basis/System/Environment.h"
#include "Basis/System/Logger.h"
#include "Widgetry/Localization/Language.h"

#include <QScopedPointer>
#include <QString>
#include <QStringList>

namespace Zorv {

// Loads a plug-in's skin from the common library directory and binds its six
// entry points, all or none; the skin stays loaded while the manager lives.
// Each plug-in's generic UI library instantiates it once, with a binding that
// names its skin:
//
//   struct Binding
//   {
//       using ResourceManager = ...;        // what entry 2 returns
//       using LocalizationManager = ...;    // what entry 4 returns
//       static char const* const ManagerName;     // names the manager in log lines
//       static char const* const SkinFileName;    // in the common library directory
//       static char const* const EntryNames[6];   // in the order of the fields below
//       static void ReportBindingFailure();       // the report, from the manager's source
//   };
template <typename Binding>
class PluginExtensionsManager
{
public:
    using ResourceManager = typename Binding::ResourceManager;
    using LocalizationManager = typename Binding::LocalizationManager;
    using CreateResourceManagerFunction = void (*)(Localization::LANGUAGE);
    using GetResourceManagerFunction = ResourceManager* (*)();
    using ResetLocalizationManagerFunction = void (*)(Localization::LANGUAGE);
    using GetLocalizationManagerFunction = LocalizationManager* (*)();
    using InitializeExtensionFunction = void (*)();
    using DeinitializeExtensionFunction = void (*)();

    PluginExtensionsManager(PluginExtensionsManager const&) = delete;
    PluginExtensionsManager& operator=(PluginExtensionsManager const&) = delete;

    // An instance that existed before is reported and replaced once the new
    // one holds its own reference to the skin.
    static void CreateInstance()
    {
        ALARM_IF_UNEQUAL(instance_.isNull(), true);
        QScopedPointer<PluginExtensionsManager> previous(instance_.take());
        instance_.reset(new PluginExtensionsManager());
    }

    // Null, reported, while there is none.
    static PluginExtensionsManager* GetInstance()
    {
        ALARM_IF_UNEQUAL(!instance_.isNull(), true);
        return instance_.data();
    }

    static void DeleteInstance()
    {
        // Cleared first: nothing reaches a manager that is being destroyed.
        QScopedPointer<PluginExtensionsManager> manager(instance_.take());
    }

    // The instance when its skin is bound; otherwise null and one ERROR line
    // naming the caller, so that nothing calls into a skin that is not there.
    static PluginExtensionsManager* GetBoundInstance(char const* caller)
    {
        PluginExtensionsManager* manager = GetInstance();
        if (manager != nullptr && manager->IsBound())
            return manager;
        LOG_ERROR(Binding::ManagerName << ": " << caller << " called while no skin is bound");
        return nullptr;
    }

    bool IsBound() const { return library_.IsLoaded(); }

    // The skin's file in the common library directory; tests load stub skins.
    static QString GetLibraryPath() { return System::Environment::GetBasisDirectory() + "/" + libraryFileName_; }
    static void SetLibraryFileName(QString const& fileName) { libraryFileName_ = fileName; }

    // The bodies of the forwarding accessors of the skin's managers: without
    // a bound skin they call nothing and give null.
    static void ForwardCreateResourceManager(Localization::LANGUAGE language)
    {
        if (PluginExtensionsManager* skin = GetBoundInstance(Binding::EntryNames[0]))
            skin->CreateResourceManager(language);
    }
    static ResourceManager* ForwardGetResourceManager()
    {
        PluginExtensionsManager* skin = GetBoundInstance(Binding::EntryNames[1]);
        return skin != nullptr ? skin->GetResourceManager() : nullptr;
    }
    static void ForwardResetLocalizationManager(Localization::LANGUAGE language)
    {
        if (PluginExtensionsManager* skin = GetBoundInstance(Binding::EntryNames[2]))
            skin->ResetLocalizationManager(language);
    }
    static LocalizationManager* ForwardGetLocalizationManager()
    {
        PluginExtensionsManager* skin = GetBoundInstance(Binding::EntryNames[3]);
        return skin != nullptr ? skin->GetLocalizationManager() : nullptr;
    }

    // All null while unbound.
    CreateResourceManagerFunction CreateResourceManager;
    GetResourceManagerFunction GetResourceManager;
    ResetLocalizationManagerFunction ResetLocalizationManager;
    GetLocalizationManagerFunction GetLocalizationManager;
    InitializeExtensionFunction InitializeExtension;
    DeinitializeExtensionFunction DeinitializeExtension;

private:
    PluginExtensionsManager()
    {
        Unbind();
        QString const path = GetLibraryPath();
        {
            // A partly present skin is closed again with this reference.
            System::DynamicLibrary probe;
            if (!probe.Load(path))
                LOG_ERROR(Binding::ManagerName << ": " << path << " cannot be loaded; the plug-in runs without it");
            else if (Bind(probe, path))
                library_.Load(path);
        }
        if (!IsBound())
        {
            Unbind();
            Binding::ReportBindingFailure();
        }
    }

    // True when all six names resolve in the library; sets none otherwise.
    bool Bind(System::DynamicLibrary const& probe, QString const& path)
    {
        Resolve(probe, 0, CreateResourceManager);
        Resolve(probe, 1, GetResourceManager);
        Resolve(probe, 2, ResetLocalizationManager);
        Resolve(probe, 3, GetLocalizationManager);
        Resolve(probe, 4, InitializeExtension);
        Resolve(probe, 5, DeinitializeExtension);
        bool const found[] = {CreateResourceManager != nullptr,  GetResourceManager != nullptr,
                              ResetLocalizationManager != nullptr, GetLocalizationManager != nullptr,
                              InitializeExtension != nullptr,    DeinitializeExtension != nullptr};
        QStringList missing;
        for (int i = 0; i < 6; ++i)
        {
            if (!found[i])
                missing << Binding::EntryNames[i];
        }
        if (missing.isEmpty())
            return true;
        LOG_ERROR(Binding::ManagerName << ": " << path << " lacks " << missing.join(", ")
                                       << "; the plug-in runs without it");
        Unbind();
        return false;
    }

    template <typename F>
    static void Resolve(System::DynamicLibrary const& probe, int entry, F& field)
    {
        field = reinterpret_cast<F>(probe.GetSymbol(Binding::EntryNames[entry]));
    }

    void Unbind()
    {
        CreateResourceManager = nullptr;
        GetResourceManager = nullptr;
        ResetLocalizationManager = nullptr;
        GetLocalizationManager = nullptr;
        InitializeExtension = nullptr;
        DeinitializeExtension = nullptr;
    }

    System::DynamicLibrary library_;

    static QScopedPointer<PluginExtensionsManager> instance_;
    static QString libraryFileName_;
};

template <typename Binding>
QScopedPointer<PluginExtensionsManager<Binding>> PluginExtensionsManager<Binding>::instance_;
template <typename Binding>
QString PluginExtensionsManager<Binding>::libraryFileName_ = QString::fromLatin1(Binding::SkinFileName);

} // namespace Zorv

// Every plug-in names its skin, entry points and managers after itself
// ("Messages": libMessagesSkin.so, "CreateMessagesResourceManager",
// Localization::MessagesResourceManager). In the generic UI library's header,
// inside namespace Zorv: the binding and the manager, <Plugin>ExtensionsManager.
#define DECLARE_PLUGIN_EXTENSIONS_MANAGER(Plugin)                                  \
    namespace Localization {                                                        \
    class Plugin##ResourceManager;                                                  \
    class Plugin##LocalizationManager;                                              \
    }                                                                               \
    struct Plugin##SkinBinding                                                      \
    {                                                                               \
        using ResourceManager = Localization::Plugin##ResourceManager;              \
        using LocalizationManager = Localization::Plugin##LocalizationManager;      \
        static char const* const ManagerName;                                       \
        static char const* const SkinFileName;                                      \
        static char const* const EntryNames[6];                                     \
        static void ReportBindingFailure();                                         \
    };                                                                              \
    extern template class PluginExtensionsManager<Plugin##SkinBinding>;             \
    using Plugin##ExtensionsManager = PluginExtensionsManager<Plugin##SkinBinding>;

// In the manager's source, inside namespace Zorv, so that its report names that source.
#define DEFINE_PLUGIN_EXTENSIONS_MANAGER(Plugin)                                                          \
    char const* const Plugin##SkinBinding::ManagerName = #Plugin "ExtensionsManager";                      \
    char const* const Plugin##SkinBinding::SkinFileName = "lib" #Plugin "Skin.so";                         \
    char const* const Plugin##SkinBinding::EntryNames[6] = {                                               \
        "Create" #Plugin "ResourceManager",  "Get" #Plugin "ResourceManager", "Reset" #Plugin "LocalizationManager", \
        "Get" #Plugin "LocalizationManager", "Initialize" #Plugin "Extension", "Deinitialize" #Plugin "Extension"}; \
    void Plugin##SkinBinding::ReportBindingFailure() { ALARM_TEXT("Cannot load " #Plugin "Skin extension"); }  \
    template class PluginExtensionsManager<Plugin##SkinBinding>;

// The skin's two managers' constructors and destructors, which anchor their
// type information here for every library that uses them, and their four
// forwarding accessors; in the generic UI library inside namespace
// Zorv::Localization.
#define DEFINE_PLUGIN_SKIN_MANAGERS(Plugin)                                                                   \
    Plugin##ResourceManager::Plugin##ResourceManager(LANGUAGE language) : ResourceManagerBase(language) {}         \
    Plugin##ResourceManager::~Plugin##ResourceManager() = default;                                             \
    Plugin##LocalizationManager::Plugin##LocalizationManager(LANGUAGE language) : LocalizationManagerBase(language) \
    {                                                                                                          \
    }                                                                                                          \
    Plugin##LocalizationManager::~Plugin##LocalizationManager() = default;                                     \
    void Plugin##ResourceManager::CreateInstance(LANGUAGE language)                                            \
    {                                                                                                          \
        Plugin##ExtensionsManager::ForwardCreateResourceManager(language);                                     \
    }                                                                                                          \
    Plugin##ResourceManager* Plugin##ResourceManager::GetInstance()                                            \
    {                                                                                                          \
        return Plugin##ExtensionsManager::ForwardGetResourceManager();                                         \
    }                                                                                                          \
    void Plugin##LocalizationManager::ResetInstance(LANGUAGE language)                                         \
    {                                                                                                          \
        Plugin##ExtensionsManager::ForwardResetLocalizationManager(language);                                  \
    }                                                                                                          \
    Plugin##LocalizationManager* Plugin##LocalizationManager::GetInstance()                                    \
    {                                                                                                          \
        return Plugin##ExtensionsManager::ForwardGetLocalizationManager();                                     \
    }

/*
 * Loads each library named in the static list, has it create a plug-in and keeps the plug-in, its
 * dispose function and the library handle together in plugins_. Only plug-ins that initialised get
 * there, so ChangeLanguage and Unload need no further checks. Calls into plug-in code go through
 * RunGuarded, which turns a C++ exception into a log entry and false. Load does not look at what
 * is already loaded, so a second Load without Unload would add the same plug-ins again.
 */
#include "AgentCore/GuiPluginLibraries.h"

#include "Basis/System/DynamicLibrary.h"
#include "Basis/System/Environment.h"
#include "Basis/System/Logger.h"
#include "Widgetry/GuiPlugin.h"

#include <QFile>
#include <exception>

namespace Zorv {

QStringList GuiPluginLibraries::libraryFileNames_ = {"libMessagesCore.so", "libUpdateCore.so", "libSummaryCore.so"};

namespace {

// A plug-in's fault stays in the plug-in: the agent carries on without it.
template <typename Call>
bool RunGuarded(QString const& name, char const* operation, Call const& call)
{
    try
    {
        call();
        return true;
    }
    catch (std::exception const& error)
    {
        LOG_ERROR("GuiPluginLibraries: " << operation << " of " << name << " failed: " << error.what());
    }
    catch (...)
    {
        LOG_ERROR("GuiPluginLibraries: " << operation << " of " << name << " failed");
    }
    return false;
}

} // namespace

// Defined here and not in the header, which only forward-declares DynamicLibrary; destroying a
// LoadedPlugin needs the complete type.
GuiPluginLibraries::GuiPluginLibraries() = default;

GuiPluginLibraries::~GuiPluginLibraries()
{
    Unload();
}

QStringList GuiPluginLibraries::GetLibraryFileNames()
{
    return libraryFileNames_;
}

// The list is shared by all instances and read by the next Load; plug-ins already loaded stay.
void GuiPluginLibraries::SetLibraryFileNames(QStringList const& fileNames)
{
    libraryFileNames_ = fileNames;
}

void GuiPluginLibraries::Load()
{
    for (QString const& fileName : qAsConst(libraryFileNames_))
        LoadOne(fileName);
}

void GuiPluginLibraries::LoadOne(QString const& fileName)
{
    QString const path = System::Environment::GetBasisDirectory() + "/" + fileName;
    if (!QFile::exists(path))
        return;
    std::unique_ptr<System::DynamicLibrary> library(new System::DynamicLibrary());
    if (!library->Load(path))
        return;
    auto const create = reinterpret_cast<CreateGuiPluginFunction>(library->GetSymbol("CreateGuiPlugin"));
    auto const dispose = reinterpret_cast<DisposeGuiPluginFunction>(library->GetSymbol("DisposeGuiPlugin"));
    if (create == nullptr || dispose == nullptr)
        return;
    GuiPlugin* plugin = nullptr;
    if (!RunGuarded(fileName, "Creation", [&] { plugin = create(); }) || plugin == nullptr)
        return;
    // A plug-in that failed to initialise is disposed without Deinitialize, while its library is
    // still loaded.
    if (!RunGuarded(fileName, "Initialize", [&] { plugin->Initialize(); }))
    {
        RunGuarded(fileName, "DisposeGuiPlugin", [&] { dispose(plugin); });
        return;
    }
    plugins_.push_back(LoadedPlugin{fileName, plugin, dispose, std::move(library)});
}

void GuiPluginLibraries::Unload()
{
    // Two separate guards, so a Deinitialize that throws does not keep the plug-in from being
    // disposed.
    for (LoadedPlugin& loaded : plugins_)
    {
        RunGuarded(loaded.name, "Deinitialize", [&] { loaded.plugin->Deinitialize(); });
        RunGuarded(loaded.name, "DisposeGuiPlugin", [&] { loaded.dispose(loaded.plugin); });
    }
    // The libraries hold the code called above, so they go last. The empty list turns the
    // destructor's Unload after an explicit one into a no-op.
    plugins_.clear();
}

void GuiPluginLibraries::ChangeLanguage(Localization::LANGUAGE language)
{
    for (LoadedPlugin& loaded : plugins_)
        RunGuarded(loaded.name, "ChangeLanguage", [&] { loaded.plugin->ChangeLanguage(language); });
}

} // namespace Zorv

#pragma once

#include "Widgetry/Localization/Language.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace Zorv {

class GuiPlugin;

namespace System {
class DynamicLibrary;
}

// The agent's plug-in libraries, loaded from the common library directory in a
// fixed order. Each exports "CreateGuiPlugin" and "DisposeGuiPlugin"; a library
// that does not load, lacks either, creates nothing or fails to initialise is
// released and skipped.
class GuiPluginLibraries
{
public:
    using CreateGuiPluginFunction = GuiPlugin* (*)();
    using DisposeGuiPluginFunction = void (*)(GuiPlugin*);

    GuiPluginLibraries();
    // Unloads what is still loaded.
    ~GuiPluginLibraries();
    GuiPluginLibraries(GuiPluginLibraries const&) = delete;
    GuiPluginLibraries& operator=(GuiPluginLibraries const&) = delete;

    void Load();
    // Every plug-in is de-initialised and disposed, in load order, before any
    // library is released.
    void Unload();
    void ChangeLanguage(Localization::LANGUAGE language);

    int GetCount() const { return static_cast<int>(plugins_.size()); }

    // The file names, in load order; tests load stub cores.
    static QStringList GetLibraryFileNames();
    static void SetLibraryFileNames(QStringList const& fileNames);

private:
    struct LoadedPlugin
    {
        QString name;
        GuiPlugin* plugin;
        DisposeGuiPluginFunction dispose;
        std::unique_ptr<System::DynamicLibrary> library;
    };

    void LoadOne(QString const& fileName);

    std::vector<LoadedPlugin> plugins_;

    static QStringList libraryFileNames_;
};

} // namespace Zorv

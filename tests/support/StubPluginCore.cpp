// Stand-ins for the agent's plug-in cores, loaded from the folder of libBasis.
// Every call, and the library's unloading, is appended to one journal file under
// VELANTA_ROOT. STUB_CORE_MODE picks a faulty variant. Loaded by an agent with
// a units tree, Initialize also notes which App units it finds.
#include "Widgetry/GuiPlugin.h"
#include "Widgetry/GuiUnits/GuiPropertiesUnit.h"
#include "Widgetry/GuiUnits/GuiUnitsTree.h"
#include "Widgetry/GuiUnits/GuiUnitsTreeNode.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

#define STUB_CORE_WORKS 0
#define STUB_CORE_INITIALIZE_THROWS 1
#define STUB_CORE_CREATES_NOTHING 2
#define STUB_CORE_LATER_CALLS_THROW 3

namespace {

void AppendToJournal(std::string const& line)
{
    char const* root = std::getenv("VELANTA_ROOT");
    std::string const path = std::string(root != nullptr ? root : "/tmp") + "/plugin-journal";
    if (FILE* journal = std::fopen(path.c_str(), "a"))
    {
        std::fprintf(journal, "%s %s\n", STUB_CORE_NAME, line.c_str());
        std::fclose(journal);
    }
}

// The App units a plug-in can rely on at its initialisation, and what it must not see yet
// (the bound actions; the accelerator controller's one is there already).
std::string DescribeAppTree()
{
    using Zorv::GuiUnits::GuiUnitsTree;
    auto has = [](char const* path) { return GuiUnitsTree::Root()[path].GetUnit() != nullptr ? "1" : "0"; };
    auto* properties = dynamic_cast<Zorv::GuiUnits::GuiPropertiesUnit*>(GuiUnitsTree::Root()["App.Properties"].GetUnit());
    bool const anyProperty = properties != nullptr && properties->HasProperty("ContentDirectory");
    return std::string("sees Properties=") + has("App.Properties") + " UpdateProperties=" +
           has("App.Update.Properties") + " Actions=" + has("App.Actions.OpenUrl") +
           " ContentDirectory=" + (anyProperty ? "1" : "0");
}

class StubPluginCore : public Zorv::GuiPlugin
{
public:
    void Initialize() override
    {
        AppendToJournal("Initialize");
        if (Zorv::GuiUnits::GuiUnitsTree::GetInstance() != nullptr)
            AppendToJournal(DescribeAppTree());
        if (STUB_CORE_MODE == STUB_CORE_INITIALIZE_THROWS)
            throw std::runtime_error("no start");
    }
    void Deinitialize() override
    {
        AppendToJournal("Deinitialize");
        if (STUB_CORE_MODE == STUB_CORE_LATER_CALLS_THROW)
            throw 0;
    }
    void ChangeLanguage(Zorv::Localization::LANGUAGE language) override
    {
        AppendToJournal("ChangeLanguage " + std::to_string(language));
        if (STUB_CORE_MODE == STUB_CORE_LATER_CALLS_THROW)
            throw 0;
    }
};

__attribute__((destructor)) void StubPluginCoreUnloaded()
{
    AppendToJournal("unloaded");
}

} // namespace

extern "C" __attribute__((visibility("default"))) Zorv::GuiPlugin* CreateGuiPlugin()
{
    AppendToJournal("CreateGuiPlugin");
    return STUB_CORE_MODE == STUB_CORE_CREATES_NOTHING ? nullptr : new StubPluginCore();
}

extern "C" __attribute__((visibility("default"))) void DisposeGuiPlugin(Zorv::GuiPlugin* plugin)
{
    AppendToJournal("DisposeGuiPlugin");
    delete plugin;
}

#pragma once

#include "AgentCore/GuiPluginLibraries.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

namespace Zorv {
namespace Testing {

// The two entry points of one plug-in core linked into a test, taken from that
// library as the agent takes them: every core exports the same names, so in a
// binary that links several the plain names would reach whichever came first.
class PluginEntryPoints
{
public:
    explicit PluginEntryPoints(char const* fileName)
    {
        void* const library = ::dlopen(fileName, RTLD_NOW | RTLD_NOLOAD);
        if (library)
        {
            create_ = reinterpret_cast<GuiPluginLibraries::CreateGuiPluginFunction>(::dlsym(library, "CreateGuiPlugin"));
            dispose_ =
                reinterpret_cast<GuiPluginLibraries::DisposeGuiPluginFunction>(::dlsym(library, "DisposeGuiPlugin"));
            // Linked into the binary, it stays loaded whatever this count says.
            ::dlclose(library);
        }
        EXPECT_TRUE(create_ && dispose_) << fileName << " is not linked into this test";
    }

    GuiPlugin* Create() const { return create_ ? create_() : nullptr; }
    void Dispose(GuiPlugin* plugin) const
    {
        if (dispose_)
            dispose_(plugin);
    }

private:
    GuiPluginLibraries::CreateGuiPluginFunction create_ = nullptr;
    GuiPluginLibraries::DisposeGuiPluginFunction dispose_ = nullptr;
};

} // namespace Testing
} // namespace Zorv

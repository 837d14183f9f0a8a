#pragma once

#include "AgentFrame/GuiExtensionsManager.h"
#include "Basis/System/DynamicLibrary.h"
#include "tests/support/AssertRecorder.h"
#include "tests/support/LogCapture.h"
#include "tests/support/StubSkin.h"

#include <QRegularExpression>
#include <dlfcn.h>
#include <gtest/gtest.h>

namespace Zorv {
namespace Testing {

// Loads a stub skin through the real skin loader; reports and the log recorded.
class StubSkinFixture : public testing::Test
{
protected:
    ~StubSkinFixture() override
    {
        GuiExtensionsManager::DeleteInstance();
        GuiExtensionsManager::SetLibraryFileName("libAgentSkin.so");
    }

    static void LoadSkin(char const* fileName)
    {
        GuiExtensionsManager::SetLibraryFileName(fileName);
        GuiExtensionsManager::CreateInstance();
    }

    // Whether the library at the skin path is mapped in this process now.
    static bool IsSkinMapped()
    {
        void* handle = dlopen(GuiExtensionsManager::GetLibraryPath().toLocal8Bit().constData(), RTLD_NOW | RTLD_NOLOAD);
        if (handle != nullptr)
            dlclose(handle);
        return handle != nullptr;
    }

    // The entry-point calls the loaded stub has seen.
    static QStringList StubJournal()
    {
        System::DynamicLibrary stub(GuiExtensionsManager::GetLibraryPath());
        auto journal = reinterpret_cast<StubSkinJournalFunction>(stub.GetSymbol("StubSkinJournal"));
        return journal != nullptr ? *journal() : QStringList();
    }

    QStringList ErrorLines() const
    {
        return log_.ReadAll().split('\n').filter(QRegularExpression(" ERROR "));
    }

    LogCapture log_;
    AssertRecorder asserts_;
};

} // namespace Testing
} // namespace Zorv

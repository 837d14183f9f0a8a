#include "Basis/System/DynamicLibrary.h"

#include "Basis/System/Environment.h"
#include "tests/support/LogCapture.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

using namespace Zorv::System;
using namespace Zorv::Testing;

namespace {

QString TestPluginPath()
{
    return Environment::GetBasisDirectory() + "/libVelantaTestPlugin.so";
}

bool IsMapped(QString const& path)
{
    void* handle = dlopen(path.toLocal8Bit().constData(), RTLD_NOW | RTLD_NOLOAD);
    if (handle != nullptr)
        dlclose(handle);
    return handle != nullptr;
}

} // namespace

TEST(DynamicLibraryTest, LoadsFromTheCommonLibraryDirectoryAndFindsEntryPoints)
{
    DynamicLibrary library(TestPluginPath());
    ASSERT_TRUE(library.IsLoaded());
    auto answer = reinterpret_cast<int (*)()>(library.GetSymbol("VelantaTestPluginAnswer"));
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 42);
    EXPECT_EQ(library.GetSymbol("NoSuchEntryPoint"), nullptr);
}

TEST(DynamicLibraryTest, MissingFileFailsWithTheLoadersMessage)
{
    LogCapture log;
    DynamicLibrary library("/nonexistent/libNothing.so");
    EXPECT_FALSE(library.IsLoaded());
    EXPECT_EQ(library.GetSymbol("VelantaTestPluginAnswer"), nullptr);
    EXPECT_TRUE(log.ReadAll().contains("Failed to load: /nonexistent/libNothing.so, error: '/nonexistent/libNothing.so: "
                                       "cannot open shared object file: No such file or directory'"))
        << log.ReadAll().toStdString();
}

TEST(DynamicLibraryTest, AutoUnloadDecidesWhetherTheDestructorCloses)
{
    for (bool autoUnload : {true, false})
    {
        {
            DynamicLibrary library(TestPluginPath());
            library.SetAutoUnload(autoUnload);
        }
        EXPECT_EQ(IsMapped(TestPluginPath()), !autoUnload) << autoUnload;
        DynamicLibrary cleanup(TestPluginPath());
        cleanup.Unload();
        cleanup.Unload();
        EXPECT_FALSE(cleanup.IsLoaded());
    }
}

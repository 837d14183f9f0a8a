#include "Basis/Plugin/InterfaceContainer.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

using namespace Zorv::Plugin;
using namespace Zorv::Testing;

namespace Zorv {
namespace Testing {
struct ProbeInterface
{
};
} // namespace Testing
} // namespace Zorv

TEST(InterfaceProviderTest, RegistryFindsInterfacesByFullTypeName)
{
    auto* container = new InterfaceContainer;
    InterfaceProvider::SetInstance(container);
    EXPECT_EQ(InterfaceProvider::GetInstance(), container);
    EXPECT_EQ(container->TryGetInterface("Zorv::Plugin::InterfaceContainer"), container);
    EXPECT_EQ(InterfaceProvider::GetInterface<InterfaceProvider>(), container);

    int first = 1;
    int second = 2;
    container->AddInterface("Zorv::Testing::ProbeInterface", &first);
    container->AddInterface("Zorv::Testing::ProbeInterface", &second);
    EXPECT_EQ(InterfaceProvider::GetInterface<ProbeInterface>(),
              reinterpret_cast<ProbeInterface*>(&second));
    EXPECT_EQ(container->TryGetInterface("zorv::testing::probeinterface"), nullptr);

    container->RemoveInterface("Zorv::Testing::ProbeInterface");
    container->RemoveInterface("never added");
    LogCapture log;
    EXPECT_EQ(InterfaceProvider::GetInterface<ProbeInterface>(), nullptr);
    EXPECT_TRUE(log.ReadAll().contains(
        "InterfaceProvider: Cannot find interface with name Zorv::Testing::ProbeInterface"));
}

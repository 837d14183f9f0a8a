#include "Service/Update/Private/HardLinkProtection.h"

#include "Basis/System/RuntimePaths.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestRoot.h"

#include <gtest/gtest.h>

namespace HardLinkProtectionTesting {

using Zorv::System::RuntimePaths;
using Zorv::Testing::TestRoot;
using Zorv::Testing::WriteTestFile;
using Zorv::Update::Private::AreHardLinksProtected;

// Only the kernel's "1" lets a linked mark count as its owner's; a setting
// that says anything else, or none, leaves the stricter rule.
TEST(HardLinkProtectionTest, OnlyASettingOfOneProtectsTheLinks)
{
    struct Case
    {
        char const* setting; // the file's bytes, or no file
        bool isProtected;
    } const cases[] = {
        {"1\n", true}, {"1", true}, {"0\n", false}, {"", false}, {"11\n", false}, {nullptr, false},
    };
    for (Case const& c : cases)
    {
        TestRoot const root;
        if (c.setting != nullptr)
        {
            ASSERT_TRUE(WriteTestFile(RuntimePaths::GetHardLinkSettingPath(), c.setting));
        }
        EXPECT_EQ(AreHardLinksProtected(), c.isProtected) << (c.setting != nullptr ? c.setting : "no file");
    }
}

} // namespace HardLinkProtectionTesting

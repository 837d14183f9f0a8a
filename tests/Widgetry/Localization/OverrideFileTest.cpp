#include "Widgetry/Localization/OverrideFile.h"

#include "tests/support/LargestAllocation.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestRoot.h"

#include <gtest/gtest.h>

using Zorv::Localization::OverrideFile;
using Zorv::Testing::LargestAllocation;

// A small file is checked and read in blocks of about its own size, never of
// the size it may reach.
TEST(OverrideFileTest, ASmallFileIsReadWithinBlocksFarBelowTheCap)
{
    if (!LargestAllocation::IsAvailable())
        GTEST_SKIP() << "only a sanitizer's allocator tells each block it hands out";
    Zorv::Testing::TestRoot root;
    QString const path = root.GetPath() + "/Russian.ini";
    ASSERT_TRUE(Zorv::Testing::WriteTestFile(path, "[DisconnectConfirmation]\nText=Quit, then?\n"));
    size_t largest = 0;
    QString text;
    {
        LargestAllocation allocation;
        OverrideFile const file(path);
        ASSERT_TRUE(file.IsReadable()) << qPrintable(file.GetRefusal());
        EXPECT_TRUE(file.Find("DisconnectConfirmation_Text", &text));
        largest = allocation.Bytes();
    }
    EXPECT_EQ(text, "Quit, then?");
    EXPECT_LT(largest, static_cast<size_t>(OverrideFile::MaxSize));
}

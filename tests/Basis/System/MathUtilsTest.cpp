#include "Basis/System/MathUtils.h"

#include <gtest/gtest.h>

using Zorv::System::MathUtils;

TEST(MathUtilsTest, IsEqualFuzzy)
{
    EXPECT_TRUE(MathUtils::IsEqualFuzzy(0.0, 1e-13));
    EXPECT_FALSE(MathUtils::IsEqualFuzzy(0.0, 1e-11));
    EXPECT_TRUE(MathUtils::IsEqualFuzzy(1e9, 1e9 + 0.0001));
    EXPECT_FALSE(MathUtils::IsEqualFuzzy(1.0, 1.001));
    EXPECT_TRUE(MathUtils::IsEqualFuzzy(1.0f, 1.000001f));
    EXPECT_FALSE(MathUtils::IsEqualFuzzy(1.0f, 1.001f));
}

/*
 * Checks that DateTime::Now() takes its seconds from a replacement source while one is set, and
 * from the system clock again once null is set.
 */
#include "Basis/System/DateTime.h"

#include <gtest/gtest.h>

namespace DateTimeNowSourceTesting {

using Zorv::System::DateTime;

TEST(DateTimeNowSourceTest, ReplacedSourceGivesNowAndNullRestoresTheClock)
{
    DateTime::SetNowSource([] { return qint64(1234567890); });
    EXPECT_EQ(DateTime::Now().GetSeconds(), 1234567890);
    DateTime::SetNowSource(nullptr);
    qint64 const clock = static_cast<qint64>(time(nullptr));
    EXPECT_GE(DateTime::Now().GetSeconds(), clock);
    EXPECT_LE(DateTime::Now().GetSeconds(), clock + 60);
}

} // namespace DateTimeNowSourceTesting

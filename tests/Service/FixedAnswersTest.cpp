// What the service answers the same way every time on this platform.
#include "Service/Statistics/ServiceStatisticsManager.h"
#include "Service/Update/UpdatesManager.h"
#include "tests/support/QtPrinters.h"

#include <QVariant>
#include <functional>
#include <gtest/gtest.h>

namespace {

using namespace Zorv;

TEST(FixedAnswersTest, EachNameGivesItsOneAnswer)
{
    struct Case
    {
        char const* name;
        // A function and not a value, so each answer is asked for inside the loop; QVariant lets
        // answers of different types share one table.
        std::function<QVariant()> answer;
        QVariant expected;
    };
    // The version list is expected empty; it is wrapped as a QStringList so that both sides hold
    // the same type.
    Case const cases[] = {
        {"ServiceStatisticsManager::GetDotNetVersions",
         [] { return QVariant(Statistics::ServiceStatisticsManager::GetDotNetVersions()); }, QVariant(QStringList())},
        {"UpdatesManager::IsPendingStateEnabled", [] { return QVariant(Update::UpdatesManager::IsPendingStateEnabled()); },
         QVariant(true)},
    };
    for (Case const& c : cases)
        EXPECT_EQ(c.answer(), c.expected) << c.name;
}

} // namespace

/*
 * Checks how update constraints compare the value they hold with text from an item, and how the
 * updates manager merges targeting parameters and keeps constraint sets by id. The comparisons
 * stand in one table whose rows hold factories, so a constraint is built only when its row is
 * checked. The ConstraintTest fixture pins the current time to NOW, on which the rows about
 * elapsed seconds depend. The two manager tests do not use that fixture, and each starts from a
 * manager of its own with nothing set or registered.
 */
#include "Service/Update/Constraint.h"

#include "Basis/System/DateTime.h"
#include "Basis/System/PlainTextProperties.h"
#include "Service/Update/UpdatesManager.h"
#include "tests/support/AssertRecorder.h"

#include <QSharedPointer>
#include <functional>
#include <gtest/gtest.h>

namespace ConstraintTesting {

using namespace Zorv;
using namespace Zorv::Update;

// Ages in the table are counted back from this instant, so their results do not depend on when the
// tests run.
qint64 const NOW = 1426000000;

qint64 FixedNow()
{
    return NOW;
}

// The time source is set through a static call and so is not tied to the fixture object. The
// destructor passes null, otherwise tests run later in the same process would still see FixedNow.
class ConstraintTest : public testing::Test
{
protected:
    ConstraintTest() { System::DateTime::SetNowSource(&FixedNow); }
    ~ConstraintTest() override { System::DateTime::SetNowSource(nullptr); }
};

using Make = std::function<QSharedPointer<Constraint>()>;

// The lambda copies the pointer, not the characters, so the text must live until the factory is
// called. The string literals in the table do.
Make VersionOf(char const* value, ORDER_KIND kind)
{
    return
        [=] { return QSharedPointer<Constraint>(new OrderConstraint<System::Version>(System::Version(value), kind)); };
}

Make IntegerOf(int value, ORDER_KIND kind)
{
    return [=] { return QSharedPointer<Constraint>(new OrderConstraint<int>(value, kind)); };
}

// Turns an age into the moment the constraint holds: 100 gives NOW - 100, so the check sees 100
// elapsed seconds. A negative age lies in the future: -10 gives NOW + 10, an elapsed time of -10,
// which is less than 0.
Make SecondsSince(qint64 secondsAgo, ORDER_KIND kind)
{
    return [=] {
        return QSharedPointer<Constraint>(new SecondsTillNowConstraint(System::DateTime(NOW - secondsAgo), kind));
    };
}

Make TextOf(char const* value, Qt::CaseSensitivity sensitivity)
{
    return [=] { return QSharedPointer<Constraint>(new StringConstraint(value, sensitivity)); };
}

// The constraint's own value stands on the left of every comparison: a
// reversed one installs items on machines they exclude.
TEST_F(ConstraintTest, EachKindComparesTheOwnValueWithTheItemsText)
{
    struct Case
    {
        char const* what;
        Make make;
        char const* text;
        bool expected;
    };
    // Version parts compare as numbers, so 10.8.5 is below 10.10 because 8 < 10, although plain
    // text order would say otherwise. Against "abc", read as 0.0, the third part of 0.0.0 is 0
    // against a missing -1, hence greater. Text that is no number reads as 0: it equals an own
    // value of 0 but not 64, and 100 elapsed seconds are not less than an empty text. 4294967360
    // is 4294967296 + 64, so its low 32 bits alone are 64.
    Case const cases[] = {
        // 10.8.5 has no fourth part; 10.8 no third: missing parts are -1.
        {"10.8.5 < 10.8", VersionOf("10.8.5", ORDER_KIND_Less), "10.8", false},
        {"10.8.5 < 10.9", VersionOf("10.8.5", ORDER_KIND_Less), "10.9", true},
        {"10.8.5 < 10.10", VersionOf("10.8.5", ORDER_KIND_Less), "10.10", true},
        {"10.8.5 < 10.8.5", VersionOf("10.8.5", ORDER_KIND_Less), "10.8.5", false},
        {"10.8.5 <= 10.8", VersionOf("10.8.5", ORDER_KIND_LessOrEqual), "10.8", false},
        {"10.8.5 <= 10.8.5", VersionOf("10.8.5", ORDER_KIND_LessOrEqual), "10.8.5", true},
        {"10.8.5 <= 10.10", VersionOf("10.8.5", ORDER_KIND_LessOrEqual), "10.10", true},
        {"10.8.5 > 10.8", VersionOf("10.8.5", ORDER_KIND_Greater), "10.8", true},
        {"10.8.5 > 10.9", VersionOf("10.8.5", ORDER_KIND_Greater), "10.9", false},
        {"10.8.5 > 10.10", VersionOf("10.8.5", ORDER_KIND_Greater), "10.10", false},
        {"10.8.5 >= 10.8", VersionOf("10.8.5", ORDER_KIND_GreaterOrEqual), "10.8", true},
        {"10.8.5 >= 10.9", VersionOf("10.8.5", ORDER_KIND_GreaterOrEqual), "10.9", false},
        {"10.8.5 >= 10.10", VersionOf("10.8.5", ORDER_KIND_GreaterOrEqual), "10.10", false},
        {"10.8.5 = 10.8", VersionOf("10.8.5", ORDER_KIND_Equal), "10.8", false},
        {"10.8.5 = 10.08.05", VersionOf("10.8.5", ORDER_KIND_Equal), "10.08.05", true},
        {"10.8.5 = 10.10", VersionOf("10.8.5", ORDER_KIND_Equal), "10.10", false},
        {"five pieces equal their first four", VersionOf("1.2.3.4", ORDER_KIND_Equal), "1.2.3.4.5", true},
        {"letters read as 0.0", VersionOf("0.0.0", ORDER_KIND_Greater), "abc", true},
        {"64 = 64", IntegerOf(64, ORDER_KIND_Equal), "64", true},
        {"64 = 32", IntegerOf(64, ORDER_KIND_Equal), "32", false},
        {"64 = letters", IntegerOf(64, ORDER_KIND_Equal), "sixty-four", false},
        {"0 = letters", IntegerOf(0, ORDER_KIND_Equal), "sixty-four", true},
        {"0 = empty", IntegerOf(0, ORDER_KIND_Equal), "", true},
        {"64 >= -1", IntegerOf(64, ORDER_KIND_GreaterOrEqual), "-1", true},
        // Cut to 32 bits this would read as 64.
        {"beyond 32 bits reads as 0", IntegerOf(64, ORDER_KIND_Equal), "4294967360", false},
        {"100 s ago < 3600", SecondsSince(100, ORDER_KIND_Less), "3600", true},
        {"100 s ago < 100", SecondsSince(100, ORDER_KIND_Less), "100", false},
        {"100 s ago < 50", SecondsSince(100, ORDER_KIND_Less), "50", false},
        {"100 s ago < empty", SecondsSince(100, ORDER_KIND_Less), "", false},
        {"in the future < 0", SecondsSince(-10, ORDER_KIND_Less), "0", true},
        {"MAC sensitive MAC", TextOf("MAC", Qt::CaseSensitive), "MAC", true},
        {"MAC sensitive mac", TextOf("MAC", Qt::CaseSensitive), "mac", false},
        {"MAC insensitive mac", TextOf("MAC", Qt::CaseInsensitive), "mac", true},
        {"MAC insensitive MACOS", TextOf("MAC", Qt::CaseInsensitive), "MACOS", false},
    };
    // A failed row prints its name and the loop goes on, so one run shows every wrong comparison.
    for (Case const& c : cases)
        EXPECT_EQ(c.make()->Check(c.text), c.expected) << c.what;
}

TEST_F(ConstraintTest, GetValueShowsTheOwnValueNotTheComparison)
{
    EXPECT_EQ(OrderConstraint<long long>(-5, ORDER_KIND_Less).GetValue(), "-5");
    EXPECT_EQ(OrderConstraint<int>(64, ORDER_KIND_Equal).GetValue(), "64");
    EXPECT_EQ(OrderConstraint<int>(-1, ORDER_KIND_Equal).GetValue(), "-1");
    // The text it was built from, leading zeros and all.
    EXPECT_EQ(OrderConstraint<System::Version>(System::Version("15.08.05.3030"), ORDER_KIND_Equal).GetValue(),
              "15.08.05.3030");
    // The kept text matters for display only: the comparison goes by the numbers, where 08 equals
    // 8 and 05 equals 5.
    EXPECT_TRUE(
        OrderConstraint<System::Version>(System::Version("15.08.05.3030"), ORDER_KIND_Equal).Check("15.8.5.3030"));
    EXPECT_EQ(StringConstraint("LINUX", Qt::CaseSensitive).GetValue(), "LINUX");
    // A constraint on elapsed seconds shows the moment it counts from, day first, and not the
    // number of seconds.
    System::DateTime const plugged(true, 2015, 3, 5, 14, 22, 10);
    EXPECT_EQ(SecondsTillNowConstraint(plugged, ORDER_KIND_Less).GetValue(), "05.03.2015, 14:22:10");
}

TEST_F(ConstraintTest, AnUnknownKindAbandonsTheCheckWithTheUnexpectedSwitchValue)
{
    // The recorder has to exist before the checks below, as it collects the reports they make
    // before throwing.
    Testing::AssertRecorder asserts;
    // The cast is needed to get a value that matches no comparison kind, which sends the check
    // into its unexpected-value branch.
    ORDER_KIND const unknown = static_cast<ORDER_KIND>(7);
    EXPECT_THROW(OrderConstraint<int>(1, unknown).Check("1"), int);
    EXPECT_THROW(SecondsTillNowConstraint(System::DateTime(NOW), unknown).Check("1"), int);
    // One report from each of the two checks; the size is asserted first because the next line
    // reads element 0.
    ASSERT_EQ(asserts.GetReports().size(), 2);
    EXPECT_TRUE(asserts.GetReports().at(0).contains("Unexpected switch value: 7"));
}

TEST(UpdatesManagerTargetingTest, ParametersMergeAndRenderEncodedWithoutEmptyValues)
{
    Update::UpdatesManager manager;
    EXPECT_EQ(manager.GetTargetingUrlParameters(), "");
    System::PlainTextProperties first;
    // Merged as b, a, c on purpose: the expected "a=1&b=2" shows that the output is ordered by
    // name, and that c is left out because its value is empty.
    first.Merge("b", "2");
    first.Merge("a", "1");
    first.Merge("c", "");
    manager.SetTargetingParameters(first);
    EXPECT_EQ(manager.GetTargetingUrlParameters(), "a=1&b=2");

    // Only a is given this time. It replaces the earlier 1 with 9, while b keeps its 2: setting
    // parameters merges into the earlier ones and does not start afresh.
    System::PlainTextProperties second;
    second.Merge("a", "9");
    manager.SetTargetingParameters(second);
    EXPECT_EQ(manager.GetTargetingUrlParameters(), "a=9&b=2");

    // A value from a device or server never adds pairs to the query.
    System::PlainTextProperties third;
    // Merging an empty value is how a parameter is taken out of the query: b=2 from the first call
    // is gone below.
    third.Merge("b", "");
    third.Merge("os_name", "Debian GNU/Linux&x=1 12");
    manager.SetTargetingParameters(third);
    // The slash, ampersand, equals sign and spaces of the value come out as %2F, %26, %3D and %20,
    // so "&x=1" stays part of os_name.
    EXPECT_EQ(manager.GetTargetingUrlParameters(), "a=9&os_name=Debian%20GNU%2FLinux%26x%3D1%2012");
}

TEST(UpdatesManagerConstraintConfigurationTest, RegisteringAgainEmptiesAndUnregisteredIdsTakeNothing)
{
    Update::UpdatesManager manager;
    QSharedPointer<Constraint> const recent(
        new SecondsTillNowConstraint(System::DateTime::Now(), ORDER_KIND_Less));
    // The id is not registered yet, so the constraint is dropped, and no set is created for it.
    manager.TryUpdateConstraintConfigurationItem("DEVICE_LAST_PLUG_1", "SecondsSinceLastPlugged_1", recent);
    EXPECT_TRUE(manager.GetConstraintConfiguration().isEmpty());

    // Registered in reverse, so that finding DEVICE_LAST_PLUG_1 at index 0 below proves ordering
    // by id and not by registration.
    manager.RegisterConstraintConfigurationItemId("DEVICE_LAST_PLUG_2");
    manager.RegisterConstraintConfigurationItemId("DEVICE_LAST_PLUG_1");
    manager.TryUpdateConstraintConfigurationItem("DEVICE_LAST_PLUG_1", "SecondsSinceLastPlugged_1", recent);
    QList<ConstraintMap> sets = manager.GetConstraintConfiguration();
    // Each registered id has its set in the list even while that set is empty, as the one of
    // DEVICE_LAST_PLUG_2 is here.
    ASSERT_EQ(sets.size(), 2);
    EXPECT_EQ(sets.at(0).keys(), QStringList{"SecondsSinceLastPlugged_1"}) << "sets come in id order";
    EXPECT_TRUE(sets.at(1).isEmpty());

    // Registering a known id again adds no third set: it replaces the existing one with an empty
    // one, so its constraint has to be supplied anew.
    manager.RegisterConstraintConfigurationItemId("DEVICE_LAST_PLUG_1");
    sets = manager.GetConstraintConfiguration();
    ASSERT_EQ(sets.size(), 2);
    EXPECT_TRUE(sets.at(0).isEmpty());
}

} // namespace ConstraintTesting

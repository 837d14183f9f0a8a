/*
 * Fixes the expected results of DateTime's calendar arithmetic, ISO text, wire form and local-time
 * conversion. Utc() builds most of the values, and the leading bool of the calls selects local
 * time when true. Local cases create a TimeZone first, so that their answers do not depend on the
 * machine's own zone. The last test also drives Environment's tick count through ticks, to step
 * over the moment at which a changed zone is noticed.
 */
#include "Basis/Communication/ProtocolMessage.h"
#include "Basis/System/DateTime.h"
#include "Basis/System/Environment.h"
#include "tests/support/TimeZone.h"

#include <atomic>
#include <gtest/gtest.h>

using namespace Zorv::System;
using Zorv::Communication::ProtocolMessage;
using Zorv::Communication::SerializationException;
using Zorv::Testing::TimeZone;

namespace {

DateTime Utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return DateTime(false, y, mo, d, h, mi, s);
}

} // namespace

TEST(DateTimeTest, MinValueAndQDateTime)
{
    // 259201 is 3 * 86400 + 1, three days and one second after the epoch. An invalid QDateTime
    // maps to the same value as the default constructor.
    EXPECT_EQ(DateTime().GetSeconds(), 259201);
    EXPECT_EQ(DateTime(QDateTime()).GetSeconds(), 259201);
    QDateTime const back = DateTime::MinValue;
    EXPECT_TRUE(back.isValid());
    EXPECT_EQ(back.toUTC().toString(Qt::ISODate), QString("1970-01-04T00:00:01Z"));
}

TEST(DateTimeTest, IsoForms)
{
    DateTime const t = Utc(2014, 5, 20, 9, 45, 10);
    EXPECT_EQ(t.FormatIso(false), QString("2014-05-20T09:45:10.0000000Z"));
    EXPECT_EQ(t.FormatIsoDate(false), QString("2014-05-20"));
    {
        // The sign in a POSIX zone string counts west of Greenwich, so MSK-3 is three hours ahead
        // of UTC.
        TimeZone zone("MSK-3");
        EXPECT_EQ(t.FormatIso(true), QString("2014-05-20T12:45:10.0000000+03:00"));
    }
    {
        // In summer the offset in force includes daylight saving time.
        TimeZone zone("EST5EDT,M3.2.0,M11.1.0");
        EXPECT_EQ(t.FormatIso(true), QString("2014-05-20T05:45:10.0000000-04:00"));
    }
    {
        TimeZone zone("UTC0");
        // A local time with no offset ends in -00:00, which keeps it apart from the Z of the UTC
        // form.
        EXPECT_EQ(t.FormatIso(true), QString("2014-05-20T09:45:10.0000000-00:00"));
    }
    EXPECT_EQ(t.Format(false, nullptr), QString());
    // This pattern expands to 39 characters (19 + 1 + 19) and gives an empty string rather than a
    // shortened one.
    EXPECT_EQ(t.Format(false, "%Y-%m-%d %H:%M:%S %Y-%m-%d %H:%M:%S"), QString());
}

TEST(DateTimeTest, TryParseIsoDate)
{
    struct Case
    {
        char const* text;
        bool ok;
        DateTime expected;
    } const cases[] = {
        {"2014-5-3", true, Utc(2014, 5, 3)},
        {"2014-05-20T10:00", true, Utc(2014, 5, 20)},
        {" 2014-01-32", true, Utc(2014, 2, 1)},
        {"1899-01-01", false, DateTime::MinValue},
        {"2014-13-01", false, DateTime::MinValue},
        {"20140520", false, DateTime::MinValue},
        {"", false, DateTime::MinValue},
    };
    for (auto const& c : cases)
    {
        // Starts at a value no case expects, so a failed parse is seen to write MinValue. Day 32
        // of January rolls over to 1 February and text after the date is ignored, whereas month 13
        // is refused.
        DateTime result(12345);
        EXPECT_EQ(DateTime::TryParseIsoDate(c.text, false, result), c.ok) << c.text;
        EXPECT_EQ(result, c.expected) << c.text;
    }
}

TEST(DateTimeTest, CalendarFields)
{
    DateTime const sunday = Utc(2014, 5, 18, 13);
    EXPECT_EQ(sunday.GetDayOfWeek(false), 7);
    // Counted from 1: 31 + 28 + 31 + 30 + 18 = 138.
    EXPECT_EQ(sunday.GetDayOfYear(false), 138);
    EXPECT_EQ(sunday.GetTime(false).GetTotalSeconds(), 13 * 3600);
    // 25 hours run over into 01:00 of the next day.
    EXPECT_EQ(sunday.SetTime(false, TimeSpan(25 * 3600)), Utc(2014, 5, 19, 1));
    // The day number is kept and its excess carried on: 31 February is 3 March in 2013, and 2
    // March in the leap year 2012.
    EXPECT_EQ(Utc(2013, 1, 31).AddMonths(false, 1), Utc(2013, 3, 3));
    EXPECT_EQ(Utc(2012, 1, 31).AddMonths(false, 1), Utc(2012, 3, 2));
    EXPECT_EQ(Utc(2012, 2, 29).AddYears(false, 1), Utc(2013, 3, 1));
    EXPECT_EQ(Utc(2012, 12, 31).AddDays(false, 1), Utc(2013, 1, 1));
    EXPECT_TRUE(DateTime::IsLeapYear(2000));
    EXPECT_FALSE(DateTime::IsLeapYear(1900));
}

TEST(DateTimeTest, DaysDiffCountsCalendarDays)
{
    // Whole days of 24 hours count, not midnights passed: 90 minutes across New Year give 0 in
    // both directions.
    EXPECT_EQ(Utc(2014, 1, 1, 0, 30).GetDaysDiff(false, Utc(2013, 12, 31, 23)), 0);
    EXPECT_EQ(Utc(2013, 12, 31, 23).GetDaysDiff(false, Utc(2014, 1, 1, 0, 30)), 0);
    EXPECT_EQ(Utc(2013, 1, 1, 12).GetDaysDiff(false, Utc(2012, 1, 1, 12)), 366);
    EXPECT_EQ(Utc(2014, 1, 1, 23).GetDaysDiff(false, Utc(2013, 12, 31, 23)), 1);
    EXPECT_EQ(Utc(2012, 1, 1, 12).GetDaysDiff(false, Utc(2013, 1, 1, 12)), -366);
}

TEST(DateTimeTest, WireForms)
{
    ProtocolMessage message;
    message << Utc(2014, 5, 20, 9, 45, 10) << TimeSpan(-2);
    // The time takes four bytes and the span eight, least significant byte first, so -2 is fe
    // followed by seven ff.
    EXPECT_EQ(QByteArray(message.GetBuffer(), message.GetBufferLen()).toHex(),
              QByteArray("26247b53" "feffffffffffffff"));
    DateTime t;
    TimeSpan s;
    message >> t >> s;
    EXPECT_EQ(t, Utc(2014, 5, 20, 9, 45, 10));
    EXPECT_EQ(s.GetTotalSeconds(), -2);

    // 259200 is one second below MinValue. Reading refuses it, while the limit itself is accepted
    // further down.
    for (qint32 bad : {259200, 0, -1})
    {
        ProtocolMessage m;
        m << bad;
        EXPECT_THROW(m >> t, SerializationException) << bad;
    }
    ProtocolMessage min;
    min << static_cast<qint32>(259201);
    min >> t;
    EXPECT_EQ(t, DateTime::MinValue);
}

TEST(DateTimeTest, LocalWallClockAcrossOffsetChanges)
{
    TimeZone berlin("Europe/Berlin");
    struct Case
    {
        char const* name;
        DateTime local;
        DateTime expected;
    } const cases[] = {
        {"winter", DateTime(true, 2014, 1, 1, 12, 0, 0), Utc(2014, 1, 1, 11)},
        {"summer", DateTime(true, 2014, 7, 1, 12, 0, 0), Utc(2014, 7, 1, 10)},
        // 02:30 does not exist on 30 March 2014: it moves forward by the hour skipped.
        {"gap", DateTime(true, 2014, 3, 30, 2, 30, 0), Utc(2014, 3, 30, 1, 30)},
        // 02:30 happens twice on 26 October 2014: the earlier one.
        {"repeated", DateTime(true, 2014, 10, 26, 2, 30, 0), Utc(2014, 10, 26, 0, 30)},
        {"day added over the change", Utc(2014, 3, 29, 11).AddDays(true, 1), Utc(2014, 3, 30, 10)},
        {"date on the day of the change", Utc(2014, 3, 30, 10).GetDate(true), Utc(2014, 3, 29, 23)},
        {"time set on that day", Utc(2014, 3, 30, 10).SetTime(true, TimeSpan(3 * 3600)), Utc(2014, 3, 30, 1)},
    };
    for (auto const& c : cases)
        EXPECT_EQ(c.local, c.expected) << c.name;
    // Local midnight was 23:00 UTC the day before, so at 10:00 UTC 11 hours have passed although
    // the clock shows 12:00. GetTime gives the hours elapsed, while the SetTime case above takes
    // its span as the wall-clock time 03:00.
    EXPECT_EQ(Utc(2014, 3, 30, 10).GetTime(true).GetTotalSeconds(), 12 * 3600 - 3600);
    EXPECT_EQ(Utc(2014, 3, 30, 10).GetDaysDiff(true, Utc(2014, 3, 29, 23)), 0);
}

namespace {

std::atomic<uint32_t> ticks{0};

uint32_t Ticks()
{
    return ticks.load();
}

} // namespace

TEST(DateTimeTest, ZoneChangeTakesEffectWithinAMinute)
{
    TimeZone zone("MSK-3");
    DateTime const t = Utc(2014, 5, 20, 9, 45, 10);
    ticks = 1000;
    Environment::SetTickCountSource(&Ticks);
    EXPECT_EQ(t.FormatIso(true), QString("2014-05-20T12:45:10.0000000+03:00"));

    // The zone changes under the process, as when the machine's zone is set.
    qputenv("TZ", "EST5");
    // One tick short of a minute the hour is still 12 by the old zone; at 60000 the new offset
    // applies, to reading local fields as well as to formatting.
    ticks = 1000 + 59999;
    EXPECT_EQ(t.Format(true, "%H"), QString("12"));
    ticks = 1000 + 60000;
    EXPECT_EQ(t.FormatIso(true), QString("2014-05-20T04:45:10.0000000-05:00"));
    EXPECT_EQ(DateTime(true, 2014, 5, 20, 4, 45, 10), t);
    // Later tests need the real tick count back.
    Environment::SetTickCountSource(nullptr);
}

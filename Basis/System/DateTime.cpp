/*
 * Turns a count of seconds into calendar fields and back, in UTC or the machine's zone, and builds
 * date arithmetic, text and message forms on that pair. Calendar operations take their fields from
 * ToTm; those that change a field return through FromTm, which normalises values out of range and
 * resolves local times around a change of offset. Both refresh the zone before a local conversion,
 * because localtime_r() alone does not reread it. The zone's read time and the replaceable clock
 * are process-wide atomics.
 */
#include "Basis/System/DateTime.h"

#include "Basis/Communication/ProtocolMessage.h"
#include "Basis/System/Assert.h"
#include "Basis/System/Environment.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace Zorv {
namespace System {

using Communication::ProtocolMessage;
using Communication::SerializationException;

DateTime const DateTime::MinValue(DateTime::MinValueSeconds);

namespace {

uint32_t const ZoneRereadMilliseconds = 60 * 1000;
int const SecondsPerDay = 24 * 3600;

// While TZ is unset, glibc's tzset() and mktime() check the zone file on every
// call; localtime_r() keeps the zone read last. Reading it once a minute still
// follows a change of the machine's zone.
void RefreshLocalZone()
{
    static std::atomic<bool> isRead{false};
    static std::atomic<uint32_t> readAt{0};
    uint32_t const now = Environment::GetTickCount();
    // The unsigned difference stays right when the tick count wraps: read at 4294967000 and asked
    // at 704, it is 1000. isRead makes the first call read the zone whatever the count is.
    if (isRead.load(std::memory_order_acquire) && now - readAt.load(std::memory_order_relaxed) < ZoneRereadMilliseconds)
        return;
    // Stored before the release of isRead, so a thread that sees isRead set also sees a read time.
    readAt.store(now, std::memory_order_relaxed);
    isRead.store(true, std::memory_order_release);
    tzset();
}

long LocalOffsetAt(time_t instant)
{
    tm fields{};
    return localtime_r(&instant, &fields) != nullptr ? fields.tm_gmtoff : 0;
}

// The instant whose local wall-clock time is wallClock read as UTC. Around a
// change of offset (at most one within a day) a repeated wall-clock time gives
// its earlier instant and one that does not exist moves forward by the gap.
time_t LocalWallClockToInstant(time_t wallClock)
{
    // A wall-clock time read as UTC is off by the zone's offset, which is less than a day, so
    // these two samples lie on either side of any change nearby.
    long const before = LocalOffsetAt(wallClock - SecondsPerDay);
    long const after = LocalOffsetAt(wallClock + SecondsPerDay);
    time_t const byBefore = wallClock - before;
    time_t const byAfter = wallClock - after;
    // An offset fits when it is in force at the instant it leads to. With a change from +1 h to +2
    // h at 01:00 UTC, the skipped 02:30 gives 01:30 UTC by the old offset and 00:30 UTC by the new
    // one; neither fits, and byBefore shows as 03:30.
    bool const beforeFits = LocalOffsetAt(byBefore) == before;
    bool const afterFits = LocalOffsetAt(byAfter) == after;
    // Both fit on an ordinary day, where the two instants are equal, and for a repeated time:
    // going from +2 h to +1 h at 01:00 UTC, 02:30 is both 00:30 and 01:30 UTC, and the earlier is
    // taken.
    if (beforeFits && afterFits)
        return qMin(byBefore, byAfter);
    return afterFits ? byAfter : byBefore;
}

} // namespace

// A null value becomes MinValue; otherwise the milliseconds are cut off, so 1999 ms gives 1 s.
DateTime::DateTime(QDateTime const& value)
    : seconds_(value.isNull() ? MinValueSeconds : value.toMSecsSinceEpoch() / 1000)
{
}

// Parts out of range roll over in FromTm: month 13 of 2023 is January 2024.
DateTime::DateTime(bool local, int year, int month, int day, int hour, int minute, int second)
{
    tm fields{};
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    fields.tm_sec = second;
    seconds_ = FromTm(local, &fields).seconds_;
}

// MinValue converts to an ordinary non-null QDateTime, so a null one does not survive the way
// there and back.
DateTime::operator QDateTime() const
{
    return QDateTime::fromMSecsSinceEpoch(seconds_ * 1000, Qt::UTC);
}

namespace {

std::atomic<DateTime::NowSource> nowSource{nullptr};

} // namespace

DateTime DateTime::Now()
{
    // Loaded once, so that the null test and the call see the same pointer even if SetNowSource
    // runs in between.
    NowSource const source = nowSource.load();
    return DateTime(source != nullptr ? source() : static_cast<qint64>(time(nullptr)));
}

void DateTime::SetNowSource(NowSource source)
{
    nowSource.store(source);
}

bool DateTime::IsLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

tm DateTime::ToTm(bool local) const
{
    tm fields{};
    time_t const seconds = static_cast<time_t>(seconds_);
    tm* result = nullptr;
    if (local)
    {
        RefreshLocalZone();
        result = localtime_r(&seconds, &fields);
    }
    else
    {
        result = gmtime_r(&seconds, &fields);
    }
    ALARM_IF(result == nullptr);
    return fields;
}

// Takes fields that may be out of range and leaves them normalised, as the calendar shows the
// returned time.
DateTime DateTime::FromTm(bool local, tm* fields)
{
    fields->tm_isdst = 0;
    // Reads the fields as UTC even for local time; the result is then only a wall-clock reading,
    // which LocalWallClockToInstant turns into an instant.
    time_t const wallClock = timegm(fields);
    if (ALARM_IF(wallClock == -1))
        return MinValue;
    if (!local)
        return DateTime(static_cast<qint64>(wallClock));
    RefreshLocalZone();
    time_t const result = LocalWallClockToInstant(wallClock);
    // Rewrites the caller's fields from the instant found, since a skipped local time has moved
    // and its hour is no longer the one passed in.
    localtime_r(&result, fields);
    return DateTime(static_cast<qint64>(result));
}

int DateTime::TimeFromTm(tm const& fields)
{
    return fields.tm_hour * 3600 + fields.tm_min * 60 + fields.tm_sec;
}

// Midnight is found through the calendar, not by cutting seconds off, because a local day can last
// 23 or 25 hours.
DateTime DateTime::GetDate(bool local) const
{
    tm fields = ToTm(local);
    fields.tm_hour = 0;
    fields.tm_min = 0;
    fields.tm_sec = 0;
    return FromTm(local, &fields);
}

// Counts the seconds elapsed since midnight, not the clock reading: on a day that skips 02:00 to
// 03:00, 03:30 gives 9000.
TimeSpan DateTime::GetTime(bool local) const
{
    return TimeSpan(seconds_ - GetDate(local).seconds_);
}

DateTime DateTime::SetTime(bool local, TimeSpan const& timeOfDay) const
{
    qint64 const t = timeOfDay.GetTotalSeconds();
    tm fields = ToTm(local);
    // 3725 s splits into 1 h, 62 - 60 = 2 min and 3725 - 3720 = 5 s. A span of 24 hours or more
    // gives an hour above 23, which FromTm carries into the next day.
    fields.tm_hour = static_cast<int>(t / 3600);
    fields.tm_min = static_cast<int>(t / 60 - fields.tm_hour * 60);
    fields.tm_sec = static_cast<int>(t - (t / 60) * 60);
    return FromTm(local, &fields);
}

int DateTime::GetYear(bool local) const
{
    return ToTm(local).tm_year + 1900;
}

int DateTime::GetMonth(bool local) const
{
    return ToTm(local).tm_mon + 1;
}

int DateTime::GetDayOfMonth(bool local) const
{
    return ToTm(local).tm_mday;
}

int DateTime::GetDayOfWeek(bool local) const
{
    int const weekday = ToTm(local).tm_wday;
    // tm counts from Sunday as 0; here Monday is 1 and Sunday 7.
    return weekday == 0 ? 7 : weekday;
}

int DateTime::GetDayOfYear(bool local) const
{
    return ToTm(local).tm_yday + 1;
}

// Steps one calendar field and lets FromTm normalise the rest, so the local time of day is kept
// across a change of offset. A day the target month lacks runs over: 31 January 2023 plus one
// month is 3 March.
DateTime DateTime::AddToField(bool local, int tm::*field, int n) const
{
    tm fields = ToTm(local);
    fields.*field += n;
    return FromTm(local, &fields);
}

DateTime DateTime::AddYears(bool local, int n) const
{
    return AddToField(local, &tm::tm_year, n);
}

DateTime DateTime::AddMonths(bool local, int n) const
{
    return AddToField(local, &tm::tm_mon, n);
}

DateTime DateTime::AddDays(bool local, int n) const
{
    return AddToField(local, &tm::tm_mday, n);
}

int DateTime::GetDaysDiff(bool local, DateTime const& other) const
{
    // Swapping the operands makes the result symmetric in sign, and the code below can rely on
    // this time not being the earlier one.
    if (*this < other)
        return -other.GetDaysDiff(local, *this);
    tm const a = ToTm(local);
    tm const b = other.ToTm(local);
    // From 31 December 2023 12:00 to 1 January 2024 10:00: 0 - 364 + 365 is 1 day, and the earlier
    // time of day takes it back to 0 whole days.
    int days = a.tm_yday - b.tm_yday;
    for (int year = b.tm_year + 1900; year < a.tm_year + 1900; ++year)
        days += IsLeapYear(year) ? 366 : 365;
    if (TimeFromTm(a) < TimeFromTm(b))
        days -= 1;
    return days;
}

QString DateTime::Format(bool local, char const* pattern) const
{
    if (pattern == nullptr)
        return QString();
    tm const fields = ToTm(local);
    char buffer[32];
    // strftime() returns 0 when the text and its terminator do not fit, so a result longer than 31
    // characters comes back as a null string. The longest pattern in FormatIso makes 28.
    size_t const length = strftime(buffer, sizeof buffer, pattern, &fields);
    if (length == 0)
        return QString();
    return QString::fromLatin1(buffer, static_cast<int>(length));
}

QString DateTime::FormatIso(bool local) const
{
    if (!local)
        return Format(false, "%Y-%m-%dT%H:%M:%S.0000000Z");
    // The offset in force at this time, daylight saving included.
    tm const fields = ToTm(true);
    long const offset = fields.tm_gmtoff;
    long const magnitude = std::labs(offset);
    char zone[16];
    // An offset of 19800 s gives 19800 / 3600 = 5 and 1800 / 60 = 30, hence "+05:30".
    std::snprintf(zone, sizeof zone, "%c%02d:%02d", offset > 0 ? '+' : '-', static_cast<int>(magnitude / 3600 % 100),
                  static_cast<int>(magnitude % 3600 / 60));
    return Format(true, "%Y-%m-%dT%H:%M:%S.0000000") + QString::fromLatin1(zone);
}

QString DateTime::FormatIsoDate(bool local) const
{
    return Format(local, "%Y-%m-%d");
}

// Writes result in both cases: midnight of the date in the chosen zone, or MinValue on failure.
bool DateTime::TryParseIsoDate(QString const& text, bool local, DateTime& result)
{
    int year = 0;
    int month = 0;
    int day = 0;
    QByteArray const ascii = text.toLatin1();
    if (std::sscanf(ascii.constData(), "%d-%d-%d", &year, &month, &day) == 3 && year >= 1900 && year <= 9999 &&
        month >= 1 && month <= 12)
    {
        result = DateTime(local, year, month, day, 0, 0, 0);
        return true;
    }
    result = MinValue;
    return false;
}

void DateTime::Serialize(ProtocolMessage& message, DateTime const& value)
{
    message << static_cast<qint32>(value.seconds_);
}

void DateTime::Deserialize(ProtocolMessage& message, DateTime& value)
{
    qint32 seconds = 0;
    message >> seconds;
    // Thrown before value is assigned, so a rejected message leaves the caller's time as it was.
    if (seconds < MinValueSeconds)
        throw SerializationException();
    value = DateTime(static_cast<qint64>(seconds));
}

ProtocolMessage& operator<<(ProtocolMessage& message, DateTime const& value)
{
    DateTime::Serialize(message, value);
    return message;
}

ProtocolMessage& operator>>(ProtocolMessage& message, DateTime& value)
{
    DateTime::Deserialize(message, value);
    return message;
}

void TimeSpan::Serialize(ProtocolMessage& message, TimeSpan const& value)
{
    message << static_cast<long long>(value.seconds_);
}

// Accepts every 64-bit value, negative spans included, unlike the time above with its lower bound.
void TimeSpan::Deserialize(ProtocolMessage& message, TimeSpan& value)
{
    long long seconds = 0;
    message >> seconds;
    value = TimeSpan(seconds);
}

ProtocolMessage& operator<<(ProtocolMessage& message, TimeSpan const& value)
{
    TimeSpan::Serialize(message, value);
    return message;
}

ProtocolMessage& operator>>(ProtocolMessage& message, TimeSpan& value)
{
    TimeSpan::Deserialize(message, value);
    return message;
}

} // namespace System
} // namespace Zorv

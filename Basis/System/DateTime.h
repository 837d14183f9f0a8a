/*
 * Declares a point in time held as one count of seconds, with two kinds of arithmetic on it. The
 * operators work on elapsed seconds and know no zone, while the methods with a local flag go
 * through calendar fields in UTC or the machine's zone. Values do not change in place: the methods
 * that adjust a time return a new one.
 */
#pragma once

#include "Basis/System/TimeSpan.h"

#include <QDateTime>
#include <QString>
#include <ctime>

namespace Zorv {
namespace System {

// Seconds since 1970-01-01 UTC. MinValue stands for "no time". QDateTime
// conversions are in UTC; local time (texts, calendar fields) follows the
// machine's zone, read again at most once a minute.
class DateTime
{
public:
    // A compile-time constant, so the default constructor does not depend on when MinValue is
    // initialised.
    static qint64 const MinValueSeconds = 259201;
    static DateTime const MinValue;

    DateTime() : seconds_(MinValueSeconds) {}
    explicit DateTime(qint64 secondsSince1970) : seconds_(secondsSince1970) {}
    // Implicit, as is the conversion back, so a QDateTime can be passed where a DateTime is
    // expected; a plain number needs the explicit constructor.
    DateTime(QDateTime const& value);
    DateTime(bool local, int year, int month, int day, int hour, int minute, int second);

    operator QDateTime() const;
    qint64 GetSeconds() const { return seconds_; }
    bool IsMinValue() const { return seconds_ == MinValueSeconds; }

    static DateTime Now();
    // Tests replace the clock (seconds since 1970) to place "now"; null restores it.
    using NowSource = qint64 (*)();
    static void SetNowSource(NowSource source);
    static bool IsLeapYear(int year);

    tm ToTm(bool local) const;
    // Also modifies fields, which must not be null.
    static DateTime FromTm(bool local, tm* fields);
    static int TimeFromTm(tm const& fields);

    DateTime GetDate(bool local) const;
    TimeSpan GetTime(bool local) const;
    DateTime SetTime(bool local, TimeSpan const& timeOfDay) const;

    int GetYear(bool local) const;
    int GetMonth(bool local) const;
    int GetDayOfMonth(bool local) const;
    int GetDayOfWeek(bool local) const;
    int GetDayOfYear(bool local) const;

    DateTime AddYears(bool local, int n) const;
    DateTime AddMonths(bool local, int n) const;
    DateTime AddDays(bool local, int n) const;
    // Whole days from other to this time, negative when other is later; a part of a day is
    // dropped.
    int GetDaysDiff(bool local, DateTime const& other) const;

    QString Format(bool local, char const* pattern) const;
    QString FormatIso(bool local) const;
    QString FormatIsoDate(bool local) const;
    static bool TryParseIsoDate(QString const& text, bool local, DateTime& result);

    static void Serialize(Communication::ProtocolMessage& message, DateTime const& value);
    static void Deserialize(Communication::ProtocolMessage& message, DateTime& value);

    bool operator==(DateTime const& other) const { return seconds_ == other.seconds_; }
    bool operator!=(DateTime const& other) const { return seconds_ != other.seconds_; }
    bool operator<(DateTime const& other) const { return seconds_ < other.seconds_; }
    bool operator>(DateTime const& other) const { return seconds_ > other.seconds_; }
    bool operator<=(DateTime const& other) const { return seconds_ <= other.seconds_; }
    bool operator>=(DateTime const& other) const { return seconds_ >= other.seconds_; }
    TimeSpan operator-(DateTime const& other) const { return TimeSpan(seconds_ - other.seconds_); }
    // Adds elapsed time: 86400 s across a change to daylight saving lands an hour later on the
    // local clock, where AddDays(true, 1) keeps the hour.
    DateTime operator+(TimeSpan const& span) const { return DateTime(seconds_ + span.GetTotalSeconds()); }
    DateTime operator-(TimeSpan const& span) const { return DateTime(seconds_ - span.GetTotalSeconds()); }

private:
    // field selects the tm member to step, so the three Add methods share one path.
    DateTime AddToField(bool local, int tm::*field, int n) const;

    qint64 seconds_;
};

Communication::ProtocolMessage& operator<<(Communication::ProtocolMessage& message, DateTime const& value);
Communication::ProtocolMessage& operator>>(Communication::ProtocolMessage& message, DateTime& value);

} // namespace System
} // namespace Zorv

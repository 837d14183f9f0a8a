/*
 * Answers whether an update item's text fits this installation's value. An OrderConstraint parses
 * the text into its own type, reduces the pair to a negative, zero or positive number and lets
 * IsOrderSatisfied judge it by the kind. SecondsTillNowConstraint builds on the same path with an
 * age computed at each check, while StringConstraint compares the texts directly.
 */
#include "Service/Update/Constraint.h"

namespace Zorv {
namespace Update {

namespace {

// Compares instead of subtracting, since a difference such as INT_MIN - 1 would overflow.
template <typename Number>
int CompareNumbers(Number left, Number right)
{
    return left < right ? -1 : (left > right ? 1 : 0);
}

} // namespace

// The value compared comes first: own value 5 against an item's 7 gives -1, which satisfies Less
// and LessOrEqual only.
bool IsOrderSatisfied(int comparison, ORDER_KIND kind)
{
    switch (kind)
    {
    case ORDER_KIND_Less:
        return comparison < 0;
    case ORDER_KIND_LessOrEqual:
        return comparison <= 0;
    case ORDER_KIND_Greater:
        return comparison > 0;
    case ORDER_KIND_GreaterOrEqual:
        return comparison >= 0;
    case ORDER_KIND_Equal:
        return comparison == 0;
    }
    UNEXPECTED_SWITCH_VALUE(kind);
}

template <>
QString OrderConstraint<long long>::GetValue() const
{
    return QString::number(value_);
}

// A number beyond the type's range does not convert: 0, as for letters,
// rather than a value cut down to the type.
template <>
long long OrderConstraint<long long>::Parse(QString const& text)
{
    bool ok = false;
    long long const value = text.toLongLong(&ok, 10);
    return ok ? value : 0;
}

template <>
int OrderConstraint<long long>::Compare(long long const& left, long long const& right)
{
    return CompareNumbers(left, right);
}

template <>
QString OrderConstraint<int>::GetValue() const
{
    return QString::number(value_);
}

template <>
int OrderConstraint<int>::Parse(QString const& text)
{
    // The range is int's here: "3000000000" reads as 0, though the long long version takes it as
    // it is.
    bool ok = false;
    int const value = text.toInt(&ok, 10);
    return ok ? value : 0;
}

template <>
int OrderConstraint<int>::Compare(int const& left, int const& right)
{
    return CompareNumbers(left, right);
}

template <>
QString OrderConstraint<System::Version>::GetValue() const
{
    return value_.ToString();
}

template <>
System::Version OrderConstraint<System::Version>::Parse(QString const& text)
{
    return System::Version(text);
}

template <>
int OrderConstraint<System::Version>::Compare(System::Version const& left, System::Version const& right)
{
    return left.CompareTo(right);
}

bool SecondsTillNowConstraint::Check(QString const& text) const
{
    // A time 100 seconds ago with GreaterOrEqual accepts "60" (100 >= 60) and refuses "120".
    qint64 const seconds = System::DateTime::Now().GetSeconds() - time_.GetSeconds();
    return OrderConstraint<long long>(seconds, kind_).Check(text);
}

QString SecondsTillNowConstraint::GetValue() const
{
    return time_.Format(true, "%d.%m.%Y, %H:%M:%S");
}

bool StringConstraint::Check(QString const& text) const
{
    return QString::compare(text, value_, sensitivity_) == 0;
}

} // namespace Update
} // namespace Zorv

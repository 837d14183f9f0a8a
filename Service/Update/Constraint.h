#pragma once

#include "Basis/System/Assert.h"
#include "Basis/System/DateTime.h"
#include "Basis/System/Version.h"

#include <QMap>
#include <QSharedPointer>
#include <QString>
#include <Qt>

namespace Zorv {
namespace Update {

// How a constraint's own value (always on the left) compares with the value an
// update item gives: a lower bound of the item is GreaterOrEqual, an upper
// bound Less.
enum ORDER_KIND : int
{
    ORDER_KIND_Less = 0,
    ORDER_KIND_LessOrEqual = 1,
    ORDER_KIND_Greater = 2,
    ORDER_KIND_GreaterOrEqual = 3,
    ORDER_KIND_Equal = 4
};

// An update-targeting condition: this installation's value, asked with an
// item's text. Shared between threads and never changed once made.
class Constraint
{
public:
    virtual ~Constraint() = default;
    virtual bool Check(QString const& text) const = 0;
    // This installation's value, for the log.
    virtual QString GetValue() const = 0;
};

// Constraints by name, as an update item's constraint names ask for them.
using ConstraintMap = QMap<QString, QSharedPointer<Constraint>>;

// Whether a comparison result (negative, zero, positive) satisfies the kind;
// an unknown kind is an unexpected switch value.
bool IsOrderSatisfied(int comparison, ORDER_KIND kind);

// A number or a version against the item's text read as the same type: a text
// that is no number reads as 0, a text that is no version as the version its
// pieces give.
template <typename T>
class OrderConstraint : public Constraint
{
public:
    OrderConstraint(T const& value, ORDER_KIND kind) : value_(value), kind_(kind) {}

    bool Check(QString const& text) const override
    {
        if (kind_ < ORDER_KIND_Less || kind_ > ORDER_KIND_Equal)
            UNEXPECTED_SWITCH_VALUE(kind_);
        return IsOrderSatisfied(Compare(value_, Parse(text)), kind_);
    }

    QString GetValue() const override;
    static T Parse(QString const& text);

private:
    static int Compare(T const& left, T const& right);

    T const value_;
    ORDER_KIND const kind_;
};

template <>
QString OrderConstraint<long long>::GetValue() const;
template <>
long long OrderConstraint<long long>::Parse(QString const& text);
template <>
int OrderConstraint<long long>::Compare(long long const& left, long long const& right);
template <>
QString OrderConstraint<int>::GetValue() const;
template <>
int OrderConstraint<int>::Parse(QString const& text);
template <>
int OrderConstraint<int>::Compare(int const& left, int const& right);
template <>
QString OrderConstraint<System::Version>::GetValue() const;
template <>
System::Version OrderConstraint<System::Version>::Parse(QString const& text);
template <>
int OrderConstraint<System::Version>::Compare(System::Version const& left, System::Version const& right);

// The whole seconds from a time until each check (negative for a time ahead),
// compared as the kind says; the value moves with the clock.
class SecondsTillNowConstraint : public Constraint
{
public:
    SecondsTillNowConstraint(System::DateTime const& time, ORDER_KIND kind) : time_(time), kind_(kind) {}

    bool Check(QString const& text) const override;
    // The time itself in local time, "05.03.2015, 14:22:10".
    QString GetValue() const override;

private:
    System::DateTime const time_;
    ORDER_KIND const kind_;
};

// The item's text equal to a text.
class StringConstraint : public Constraint
{
public:
    StringConstraint(QString const& value, Qt::CaseSensitivity sensitivity)
        : value_(value), sensitivity_(sensitivity)
    {
    }

    bool Check(QString const& text) const override;
    QString GetValue() const override { return value_; }

private:
    QString const value_;
    Qt::CaseSensitivity const sensitivity_;
};

} // namespace Update
} // namespace Zorv

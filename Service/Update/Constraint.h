#pragma once

#include "Basis/System/DateTime.h"

namespace Zorv {
namespace Update {

// How a constraint's own value compares with the value an update item gives.
enum ORDER_KIND : int
{
    ORDER_KIND_Less = 0,
    ORDER_KIND_LessOrEqual = 1,
    ORDER_KIND_Greater = 2,
    ORDER_KIND_GreaterOrEqual = 3,
    ORDER_KIND_Equal = 4
};

// An update-targeting condition, shared and never changed once made.
// Placeholder until the update management exists.
class Constraint
{
public:
    virtual ~Constraint() = default;
};

// The seconds from a time until the check, compared as the kind says.
// Placeholder: made from its arguments, it checks nothing yet.
class SecondsTillNowConstraint : public Constraint
{
public:
    SecondsTillNowConstraint(System::DateTime const&, ORDER_KIND) {}
};

} // namespace Update
} // namespace Zorv

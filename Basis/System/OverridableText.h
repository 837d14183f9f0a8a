#pragma once

#include "Basis/System/EventHandle.h"

#include <QString>

namespace Zorv {
namespace System {

// A location or program name that tests may replace while threads read it;
// an empty replacement restores the default.
class OverridableText
{
public:
    explicit OverridableText(QString const& defaultValue) : default_(defaultValue) {}
    OverridableText(OverridableText const&) = delete;
    OverridableText& operator=(OverridableText const&) = delete;

    QString Get() const
    {
        CriticalSectionLock guard(lock_);
        return value_.isEmpty() ? default_ : value_;
    }

    void Set(QString const& value)
    {
        CriticalSectionLock guard(lock_);
        value_ = value;
    }

private:
    QString const default_;
    QString value_;
    mutable CriticalSection lock_;
};

} // namespace System
} // namespace Zorv

#pragma once

#include "Basis/System/Environment.h"

namespace Zorv {
namespace Testing {

// A test's own tick count for one scope, the real clock again after it: the
// clock is the process's, and a later test's time-outs would never pass on a
// frozen one.
class TickCountSourceSetting
{
public:
    explicit TickCountSourceSetting(System::Environment::TickCountSource source)
    {
        System::Environment::SetTickCountSource(source);
    }
    ~TickCountSourceSetting() { System::Environment::SetTickCountSource(nullptr); }
    TickCountSourceSetting(TickCountSourceSetting const&) = delete;
    TickCountSourceSetting& operator=(TickCountSourceSetting const&) = delete;
};

} // namespace Testing
} // namespace Zorv

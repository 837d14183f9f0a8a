#pragma once

#include <gtest/gtest.h>
#include <string>

namespace Zorv {
namespace Testing {

// Names each instance of a parameterised test by the "name" field of its case.
struct CaseName
{
    template <typename Case>
    std::string operator()(testing::TestParamInfo<Case> const& info) const
    {
        return info.param.name;
    }
};

} // namespace Testing
} // namespace Zorv

#pragma once

#include "tests/support/TestRoot.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace Zorv {
namespace Testing {

// A fresh VELANTA_ROOT for every test, so that tests run in one process (a
// filter, a debugger) find no files an earlier test left, as under ctest.
// The folders stay until the program ends: what a helper makes once per
// program (a test PKI) lives in the root of the test that first asked.
class RootPerTest : public testing::EmptyTestEventListener
{
public:
    void OnTestStart(testing::TestInfo const&) override { roots_.push_back(std::make_unique<TestRoot>()); }

    // Newest first, so each restores the one made before it.
    void OnTestProgramEnd(testing::UnitTest const&) override
    {
        while (!roots_.empty())
            roots_.pop_back();
    }

private:
    std::vector<std::unique_ptr<TestRoot>> roots_;
};

} // namespace Testing
} // namespace Zorv

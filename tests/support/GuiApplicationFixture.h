#pragma once

#include <QApplication>
#include <QScopedPointer>
#include <gtest/gtest.h>

namespace Zorv {
namespace Testing {

// A QApplication while the object lives, for tests under a main that makes
// none; an application that already exists is used as it is. As a base class,
// put it first so that the application exists before the other bases.
class GuiApplicationScope
{
public:
    GuiApplicationScope()
    {
        if (QCoreApplication::instance() == nullptr)
            application_.reset(new QApplication(argc_, argv_));
    }

private:
    int argc_ = 1;
    char name_[16] = "AgentCoreTests";
    char* argv_[2] = {name_, nullptr};
    QScopedPointer<QApplication> application_;
};

class GuiApplicationFixture : private GuiApplicationScope, public testing::Test
{
};

} // namespace Testing
} // namespace Zorv

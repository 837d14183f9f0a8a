#pragma once

#include "Basis/System/DynamicDelegate.h"
#include "Widgetry/GuiUnits/GuiActionUnit.h"
#include "Widgetry/GuiUnits/GuiUnitsTree.h"
#include "Widgetry/GuiUnits/GuiUnitsTreeNode.h"
#include "tests/support/AssertRecorder.h"
#include "tests/support/LogCapture.h"

#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>

namespace Zorv {
namespace Testing {

// A fresh units tree per test, assertion reports and the log recorded.
class GuiUnitsTreeFixture : public testing::Test
{
protected:
    GuiUnitsTreeFixture() { GuiUnits::GuiUnitsTree::CreateInstance(); }
    ~GuiUnitsTreeFixture() override { GuiUnits::GuiUnitsTree::DeleteInstance(); }

    static GuiUnits::GuiUnitsTreeNode& Node(QString const& path) { return GuiUnits::GuiUnitsTree::Root()[path]; }

    // Adds an action unit at path that records "<label>:<arguments joined by ,>".
    void AddRecorder(QString const& path, QString const& label)
    {
        int const dot = path.lastIndexOf('.');
        System::Delegate<void(QString const&, QString const&)> const record(
            [this, label](QString const& a, QString const& b) { calls_ << label + ":" + a + "," + b; });
        Node(path.left(qMax(dot, 0))).AddChildUnit(new GuiUnits::GuiActionUnit(path.mid(dot + 1), record));
    }

    QStringList ErrorLines() const
    {
        return log_.ReadAll().split('\n').filter(QRegularExpression(" ERROR "));
    }

    LogCapture log_;
    AssertRecorder asserts_;
    QStringList calls_;
};

} // namespace Testing
} // namespace Zorv

#pragma once

#include <QByteArray>
#include <QString>

namespace Zorv {
namespace Testing {

// Runs one test of this test program again under umockdev-run over a prepared
// device tree, so that libudev sees that tree instead of the machine's.
class UmockdevRun
{
public:
    // True inside the second run.
    static bool IsInside();
    // Whether umockdev-run is installed.
    static bool IsAvailable();
    // The test's output; exitCode is the run's exit code.
    static QByteArray Run(QByteArray const& deviceTree, QString const& testName, int& exitCode);
};

} // namespace Testing
} // namespace Zorv

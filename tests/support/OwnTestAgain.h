#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace Zorv {
namespace Testing {

// Runs one test of this test program again, whole (not as the shard this
// process is), in that environment and behind the wrapper's command, if any.
// The run's output; exitCode is its exit code.
QByteArray RunOwnTestAgain(QStringList const& wrapper, QProcessEnvironment environment, QString const& testName,
                           int& exitCode);

// The name RunOwnTestAgain takes for the test now running.
QString CurrentTestName();

} // namespace Testing
} // namespace Zorv

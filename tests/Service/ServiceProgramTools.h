#pragma once

#include "tests/support/TestRoot.h"
#include "tests/support/ToolProcess.h"

#include <QString>
#include <QStringList>

namespace Zorv {
namespace Testing {

// The fake operator's servers with the development server certificate.
class OperatorServerProcess : public ToolProcess
{
public:
    static constexpr char const* LISTENING = "FakeOperatorServer: listening on ";

    explicit OperatorServerProcess(QStringList const& arguments)
    {
        if (Start(GetBuildBinaryDirectory() + "/FakeOperatorServer", arguments, LISTENING, false))
            url_ = GetFirstLine().mid(QString(LISTENING).size()).trimmed();
    }

    QString const& GetUrl() const { return url_; }

private:
    QString url_;
};

// tools/FakeAgent on the agent pipe, running the script lines it is sent; every
// call it receives is a line of its output.
class FakeAgentProcess : public ToolProcess
{
public:
    // Each connection attempt and each expectation of the script waits at most this long.
    explicit FakeAgentProcess(int timeLimitMilliseconds)
    {
        started_ = Start(GetBuildBinaryDirectory() + "/FakeAgent",
                         {"--time-limit", QString::number(timeLimitMilliseconds)}, QString(), false);
    }

    // False when it printed nothing: it never connected or ended at once.
    bool HasStarted() const { return started_; }

private:
    bool started_;
};

} // namespace Testing
} // namespace Zorv

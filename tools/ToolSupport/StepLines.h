#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <cstdio>
#include <functional>

class QSocketNotifier;

namespace Zorv {
namespace Tools {

// Whether a scenario or input line holds a step: blank lines and lines starting with "#" do not.
inline bool IsStepLine(QByteArray const& line)
{
    return !line.isEmpty() && !line.startsWith('#');
}

// The steps of a scenario text (Step::Parse reads one line); false after
// reporting its first bad line as "PROGRAM: scenario line N: reason".
template <typename Step>
bool ParseScenarioSteps(QByteArray const& text, char const* program, QList<Step>& steps)
{
    QList<QByteArray> const lines = text.split('\n');
    for (int i = 0; i < lines.size(); ++i)
    {
        QByteArray const line = lines[i].trimmed();
        if (!IsStepLine(line))
            continue;
        Step step;
        QString error;
        if (!Step::Parse(line, step, error))
        {
            std::fprintf(stderr, "%s: scenario line %d: %s\n", program, i + 1, qPrintable(error));
            return false;
        }
        steps << step;
    }
    return true;
}

// Standard input read line by line in the event loop; each step line goes to
// the handler with its number. Its end ends nothing: the program goes on.
class StandardInputLines : public QObject
{
public:
    using Handler = std::function<void(QByteArray const& line, int number)>;

    StandardInputLines(Handler const& handler, QObject* parent);

private:
    void Read();

    Handler handler_;
    QSocketNotifier* notifier_;
    QByteArray buffer_;
    int lineNumber_;
};

} // namespace Tools
} // namespace Zorv

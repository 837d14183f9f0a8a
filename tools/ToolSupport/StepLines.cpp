#include "tools/ToolSupport/StepLines.h"

#include <QSocketNotifier>
#include <unistd.h>

namespace Zorv {
namespace Tools {

namespace {

// An input line longer than this is no step: it is dropped.
constexpr int kMaximumLineBytes = 1024 * 1024;

} // namespace

StandardInputLines::StandardInputLines(Handler const& handler, QObject* parent)
    : QObject(parent), handler_(handler), notifier_(new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this)),
      lineNumber_(0)
{
    connect(notifier_, &QSocketNotifier::activated, this, &StandardInputLines::Read);
}

void StandardInputLines::Read()
{
    char chunk[4096];
    ssize_t const got = ::read(STDIN_FILENO, chunk, sizeof chunk);
    if (got <= 0)
    {
        notifier_->setEnabled(false);
        return;
    }
    buffer_.append(chunk, static_cast<int>(got));
    for (int end = buffer_.indexOf('\n'); end >= 0; end = buffer_.indexOf('\n'))
    {
        QByteArray const line = buffer_.left(end).trimmed();
        buffer_.remove(0, end + 1);
        ++lineNumber_;
        if (IsStepLine(line))
            handler_(line, lineNumber_);
    }
    if (buffer_.size() > kMaximumLineBytes)
    {
        std::fprintf(stderr, "input line %d is too long: skipped\n", ++lineNumber_);
        buffer_.clear();
    }
}

} // namespace Tools
} // namespace Zorv

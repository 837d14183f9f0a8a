/*
 * Turns failed checks into a report that goes to the log and, if one is set, to a notifier. The
 * check functions first look at isEnabled_, then build a report headed by file name and line and
 * pass it to ShowAssertMessage. Information messages go straight to the notifier.
 */
#include "Basis/System/Assert.h"

#include "Basis/System/DateTime.h"
#include "Basis/System/Logger.h"

#include <atomic>

namespace Zorv {
namespace System {

// While this is false nothing is reported, but AlarmIfHelperFunction still returns its condition
// and UnexpectedSwitchValue still throws.
bool Assert::isEnabled_ = false;

namespace {
// Atomic, so it can be replaced while other threads report. It does not own the object, which must
// outlive calls already under way.
std::atomic<AssertNotifier*> notifier{nullptr};
}

QString Assert::FormatFileName(QString const& path)
{
    // The later of both separators wins, so "a/b\c.cpp" gives "c.cpp"; without one both searches
    // return -1.
    int const separator = qMax(path.lastIndexOf('/'), path.lastIndexOf('\\'));
    return separator < 0 ? path : path.mid(separator + 1);
}

StringBuilder Assert::StartReport(char const* sourceFile, int line)
{
    StringBuilder report;
    report << FormatFileName(QString::fromUtf8(sourceFile)) << "(" << line << "):";
    report.WriteLine();
    return report;
}

bool Assert::AlarmIfHelperFunction(bool condition, char const* conditionText, char const* sourceFile, int line)
{
    if (isEnabled_ && condition)
    {
        StringBuilder report = StartReport(sourceFile, line);
        report << "Unexpected condition: " << conditionText;
        ShowAssertMessage(report);
    }
    // Returned even when reporting is off, because callers use it to leave early.
    return condition;
}

void Assert::UnexpectedSwitchValue(long long value, char const* sourceFile, int line)
{
    if (isEnabled_)
    {
        StringBuilder report = StartReport(sourceFile, line);
        report << "Unexpected switch value: " << value;
        ShowAssertMessage(report);
    }
    // Control never returns to the switch; a handler has to catch an int.
    throw 0;
}

void Assert::ReportText(QString const& sentence, char const* sourceFile, int line)
{
    if (!isEnabled_)
        return;
    StringBuilder report = StartReport(sourceFile, line);
    report << sentence;
    ShowAssertMessage(report);
}

QString Assert::BuildNoticeText(QString const& text)
{
    StringBuilder notice;
    notice << DateTime::Now().FormatIso(true) << ":";
    notice.WriteLine().WriteLine() << text;
    return notice;
}

void Assert::ShowAssertMessage(QString const& report)
{
    QString const noticeText = BuildNoticeText(report);
    LOG_ERROR("ASSERT: " << report);
    // Loaded once, so the test and the call use the same pointer.
    if (AssertNotifier* current = notifier.load())
        current->ShowNotice("ZORV ASSERT", noticeText, true);
}

// Neither looks at isEnabled_ nor writes to the log; without a notifier the text is dropped.
void Assert::ShowInfoMessage(QString const& text)
{
    if (AssertNotifier* current = notifier.load())
        current->ShowNotice("ZORV INFO", BuildNoticeText(text), false);
}

// Passing null stops the notices, while asserts are still logged.
void Assert::SetNotifier(AssertNotifier* newNotifier)
{
    notifier.store(newNotifier);
}

} // namespace System
} // namespace Zorv

#pragma once

#include "Basis/System/StringBuilder.h"

#include <QString>

namespace Zorv {
namespace System {

// Shows assertion and information notices to a person; programs with a desktop
// plug one in, the service and tests only log.
class AssertNotifier
{
public:
    virtual ~AssertNotifier() = default;
    virtual void ShowNotice(QString const& title, QString const& text, bool isAlert) = 0;
};

// Failed expectations are logged (and shown) without stopping the program;
// only an unexpected switch value abandons the operation by throwing int 0.
class Assert
{
public:
    static bool isEnabled_;

    static QString FormatFileName(QString const& path);

    // The helpers take the compiler's source path and make its file-name text
    // only for a report: checks that pass cost no text.
    static bool AlarmIfHelperFunction(bool condition, char const* conditionText, char const* sourceFile, int line);

    template <typename T, typename U>
    static bool AlarmIfUnequalHelperFunction(T const& actual, char const* expressionText, U const& expected,
                                             char const* sourceFile, int line)
    {
        bool const differ = !(actual == expected);
        if (isEnabled_ && differ)
        {
            StringBuilder report = StartReport(sourceFile, line);
            report << "Unexpected value in expression.";
            report.WriteLine() << "Expression: " << expressionText;
            report.WriteLine() << "Expected value: " << expected;
            report.WriteLine() << "Actual value: " << actual;
            report.WriteLine();
            ShowAssertMessage(report);
        }
        return differ;
    }

    // Reports (when enabled) and throws int 0.
    [[noreturn]] static void UnexpectedSwitchValue(long long value, char const* sourceFile, int line);

    // A report whose text is the caller's own sentence (when enabled).
    static void ReportText(QString const& sentence, char const* sourceFile, int line);

    static void ShowAssertMessage(QString const& report);
    static void ShowInfoMessage(QString const& text);

    // The notifier is not owned; null shows nothing.
    static void SetNotifier(AssertNotifier* notifier);

    // The first line of every report: "<file>(<line>):" and a line end.
    static StringBuilder StartReport(char const* sourceFile, int line);

private:
    static QString BuildNoticeText(QString const& text);
};

} // namespace System
} // namespace Zorv

// Fires when the condition, which signals the failure, is true; returns it.
#define ALARM_IF(condition) \
    ::Zorv::System::Assert::AlarmIfHelperFunction(static_cast<bool>(condition), #condition, __FILE__, __LINE__)

#define ALARM_IF_UNEQUAL(actual, expected) \
    ::Zorv::System::Assert::AlarmIfUnequalHelperFunction((actual), #actual, (expected), __FILE__, __LINE__)

#define UNEXPECTED_SWITCH_VALUE(value) \
    ::Zorv::System::Assert::UnexpectedSwitchValue(static_cast<long long>(value), __FILE__, __LINE__)

#define ALARM_TEXT(sentence) ::Zorv::System::Assert::ReportText((sentence), __FILE__, __LINE__)

#pragma once

#include <QString>

namespace Zorv {
namespace System {

// Work run for somebody else (a queue entry, a timer, a begun call) has no
// caller to pass an exception to: it is logged and the thread carries on.
class EscapedException
{
public:
    // Text of the exception being handled; call only inside a catch block.
    static QString DescribeCurrent();

    // Logs an ERROR with the thread's name and DescribeCurrent().
    static void ReportCurrent();

    // Runs work; returns false when an exception left it (and was reported).
    template <typename Work>
    static bool RunGuarded(Work&& work)
    {
        try
        {
            work();
            return true;
        }
        catch (...)
        {
            ReportCurrent();
            return false;
        }
    }
};

} // namespace System
} // namespace Zorv

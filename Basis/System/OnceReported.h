#pragma once

#include <QSet>
#include <QString>
#include <mutex>

namespace Zorv {
namespace System {

// What has been reported already, so that a refusal repeated every second is
// logged once. It keeps at most its limit of reports; past that, nothing new
// is reported.
class OnceReported
{
public:
    enum class Report
    {
        Known,
        First,
        // The first one, and the last that is kept.
        Last,
    };

    explicit OnceReported(int limit = 64) : limit_(limit) {}

    Report Note(QString const& what)
    {
        std::lock_guard<std::mutex> guard(lock_);
        if (reported_.contains(what) || reported_.size() >= limit_)
            return Report::Known;
        reported_.insert(what);
        return reported_.size() == limit_ ? Report::Last : Report::First;
    }

private:
    int const limit_;
    std::mutex lock_;
    QSet<QString> reported_;
};

} // namespace System
} // namespace Zorv

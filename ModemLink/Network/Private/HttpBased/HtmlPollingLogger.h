#pragma once

#include "Basis/System/EventHandle.h"

#include <QString>
#include <atomic>

namespace Zorv {
namespace Network {
namespace Private {

// The HTTP exchanges with a modem as an HTML page: one time-stamped record a
// line, each with a button that unfolds the answer. Device texts are escaped,
// and the file follows the rules of the port trace (global log folder,
// owner-only, one ".1" part at the cap).
class HtmlPollingLogger
{
public:
    static qint64 const DefaultSizeCap = 8 * 1024 * 1024;

    // The file is the name, the local time of construction and ".html"; an old
    // file of that name is deleted.
    explicit HtmlPollingLogger(QString const& name, qint64 sizeCap = DefaultSizeCap);

    QString const& GetFilePath() const { return filePath_; }
    void SetEnabled(bool enabled) { isEnabled_ = enabled; }
    bool IsEnabled() const { return isEnabled_; }

    // One record while enabled, written whole; empty content gives no block.
    void LogRecord(QString const& title, QString const& content);

private:
    std::atomic<bool> isEnabled_;
    QString filePath_;
    qint64 sizeCap_;
    System::CriticalSection lock_;
};

} // namespace Private
} // namespace Network
} // namespace Zorv

#pragma once

#include "Basis/System/EventHandle.h"

#include <QString>
#include <atomic>

namespace Zorv {
namespace Network {
namespace Private {

// The trace of a modem's port traffic, one time-stamped line per text, in the
// global log folder. The file is owner-only and kept below a size: at the cap
// it moves aside to ".1" and a new one starts.
class PollingLogger
{
public:
    static qint64 const DefaultSizeCap = 8 * 1024 * 1024;

    // The file is the base name, the local time of construction and ".log";
    // an old file of that name is deleted.
    explicit PollingLogger(QString const& baseName, qint64 sizeCap = DefaultSizeCap);

    QString const& GetFilePath() const { return filePath_; }
    void SetEnabled(bool enabled) { isEnabled_ = enabled; }
    bool IsEnabled() const { return isEnabled_; }

    // One line "<%x %X>: <text>" while enabled; an unwritable file loses it quietly.
    void LogContent(QString const& text);

    // The file rules every polling log shares. The path lies in the global log
    // folder and is named by the base name and the local time of the call; an
    // old file or link of that name is deleted.
    static QString CreateFilePath(QString const& baseName, QString const& extension);
    // Appends the record in one write to an owner-only file, never through a
    // link; a new file begins with the header; at the cap the file moves aside to
    // ".1". The caller keeps records of one file apart. False when it is lost.
    static bool AppendRecord(QString const& path, qint64 sizeCap, QByteArray const& record,
                             QByteArray const& header = QByteArray());
    static QByteArray FormatLocalTime(char const* format);

private:
    std::atomic<bool> isEnabled_;
    QString filePath_;
    qint64 sizeCap_;
    System::CriticalSection lock_;
};

} // namespace Private
} // namespace Network
} // namespace Zorv

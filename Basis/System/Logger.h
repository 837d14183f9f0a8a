#pragma once

#include "Basis/System/EventHandle.h"
#include "Basis/System/StringBuilder.h"

#include <QString>
#include <locale.h>

namespace Zorv {
namespace System {

// The process log: one file, written line by line, kept under a size cap by a
// background truncation that keeps the newer part of the file.
class Logger
{
public:
    static Logger* GetInstance();

    void SetFilename(QString const& fileName);
    QString GetFilename() const;
    bool IsLogEnabled() const;
    void SetLogEnabled(bool enabled);
    void SetMaxSize(int bytes);

    // Opens an entry and keeps the lock until EndLogMessage.
    StringBuilder& StartLogMessage(char const* level);
    void EndLogMessage();

    // An entry that must be seen even while the log is off: standard error
    // takes it then (the journal keeps it under the service's unit).
    static void WriteSeen(char const* level, QString const& text);

private:
    Logger();
    ~Logger() = delete;

    // Cuts an over-long entry and writes its control characters as escapes.
    void EscapeEntry();
    void FlushBuffer();
    int OpenLogFile();
    void BoundPendingText();
    // Drops pending_'s oldest whole lines, counted, until it fits in room.
    void DropOldestLines(long long room);

    QString fileName_;
    bool enabled_;
    mutable CriticalSection lock_;
    locale_t timeLocale_;
    StringBuilder pending_;
    // Where the entry being written starts in pending_.
    int entryStart_;
    // Encoded text a short write left behind; it goes out before pending_.
    QByteArray unwritten_;
    int cap_;
    int droppedLines_;
};

} // namespace System
} // namespace Zorv

// Writes one entry; a failure while building the text never reaches the caller.
#define ZORV_LOG(level, text)                                                   \
    do                                                                          \
    {                                                                           \
        ::Zorv::System::Logger* zorvLogger_ = ::Zorv::System::Logger::GetInstance(); \
        if (zorvLogger_->IsLogEnabled())                                        \
        {                                                                       \
            ::Zorv::System::StringBuilder& zorvEntry_ = zorvLogger_->StartLogMessage(level); \
            try                                                                 \
            {                                                                   \
                zorvEntry_ << text;                                             \
            }                                                                   \
            catch (...)                                                         \
            {                                                                   \
            }                                                                   \
            zorvLogger_->EndLogMessage();                                       \
        }                                                                       \
    } while (0)

// The same for an entry that must be seen even while the log is off.
#define ZORV_LOG_SEEN(level, text)                                              \
    do                                                                          \
    {                                                                           \
        ::Zorv::System::StringBuilder zorvSeen_;                                \
        try                                                                     \
        {                                                                       \
            zorvSeen_ << text;                                                  \
        }                                                                       \
        catch (...)                                                             \
        {                                                                       \
        }                                                                       \
        ::Zorv::System::Logger::WriteSeen(level, zorvSeen_.ToString());         \
    } while (0)

#define LOG_ERROR(text) ZORV_LOG("ERROR", text)
#define LOG_WARN(text) ZORV_LOG("WARN ", text)
#define LOG_INFO(text) ZORV_LOG("     ", text)
#define LOG_ERROR_SEEN(text) ZORV_LOG_SEEN("ERROR", text)
#define LOG_WARN_SEEN(text) ZORV_LOG_SEEN("WARN ", text)

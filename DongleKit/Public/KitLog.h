#pragma once

#include <cstdarg>
#include <string>

// The kit's own daily log "<date>ZtsInterface.txt": trace lines of every entry
// point and information lines of the kit's threads, filtered by "WriteLog" and
// capped by "LogMaxSize" of "config.ini". Secrets never reach it; message texts
// and numbers only by their length.
namespace DongleKit {
namespace KitLog {

// Message kinds: the fewer "#" in the prefix, the more detailed.
enum Kind
{
    kThreadInformation = 2,
    kTrace = 3,
    kParameter = 4
};

// The kit's own log family; other families write nothing.
constexpr int kKitFamily = 3;

// The log folder: the one set by ZT_SetLogPath, else the system's log folder
// under VELANTA_ROOT; always ending in "/".
std::string GetFolder();

// For the kit's unit tests: these settings in place of "config.ini"'s, and no folder set.
void SetSettingsForTests(int writeLog, long long logMaxSize);
// For the kit's unit tests: "config.ini"'s settings again, and no folder set.
void ForgetSettingsForTests();

} // namespace KitLog
} // namespace DongleKit

extern "C" {
void ZT_log(char const* logName, int kind, char const* text);
void ZT_Log_format(char const* logName, int kind, char const* format, ...) __attribute__((format(printf, 3, 4)));
void ZTLOG_Interface(int family, int kind, char const* format, ...) __attribute__((format(printf, 3, 4)));
void ZTLOG_OUTPUTINFO(char const* text);
unsigned long ZTLOG_RETURN(int family, int kind, char const* name, unsigned long result);

// Parameter lines, kind 4: "FUN:<function> InParam:<name>:<value>" (or OutParam).
void ZTLOG_PARA_P(int family, char const* label, int const* value);
void ZTLOG_PARA_P64(int family, char const* label, unsigned long const* value);
void ZTLOG_PARA_CB(int family, char const* label, void const* callback);
// A text parameter, shown as the trace mask of its name allows.
void ZTLOG_PARA_S(int family, char const* function, char const* direction, char const* name, char const* value);
// A wide-character text (SMS texts and numbers): its length only.
void ZTLOG_PARA_WS(int family, char const* function, char const* direction, char const* name, wchar_t const* value);
void ZTLOG_PARA_N(int family, char const* function, char const* direction, char const* name, long long value);

void ZTFUNLOG_MUTEXLOCK();
void ZTFUNLOG_MUTEXUNLOCK();
// The common exit of every entry point: the result line under the trace lock.
unsigned long ZTFUNLOG_LOCKRETURNFUNC(unsigned long result, int family, char const* function);

void ZTLOGSETPATH(char const* folder);
// A non-empty text to the system log as one message (the HTTP copies).
void ZTSYSLOG_OUTPUTINFO(char const* text);
}

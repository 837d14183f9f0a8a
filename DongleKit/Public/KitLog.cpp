#include "DongleKit/Public/KitLog.h"

#include "DongleKit/DongleKitApi.h"
#include "DongleKit/Public/ConfigFile.h"
#include "DongleKit/Public/TraceMask.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <cwchar>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <syslog.h>
#include <unistd.h>

namespace DongleKit {
namespace KitLog {

namespace {

char const* const kLogName = "ZtsInterface.txt";
// A formatted text is cut to this (printf rules, terminator included).
constexpr size_t kFormatBufferBytes = 1024;
// The prefix and the text together.
constexpr size_t kMessageBytes = 1087;
// The folder set by ZT_SetLogPath, its final "/" included.
constexpr size_t kFolderBytes = 1023;
// The size test counts this on top of the message: the time stamp and line end.
constexpr long long kLineFramingBytes = 24;

struct Settings
{
    bool read = false;
    unsigned testFolderChanges = 0; // when read: a kit test folder set since is read anew
    int writeLog = 0;
    long long logMaxSize = 0;
};

std::mutex stateLock;
Settings settings;
std::string folderSet;
std::mutex traceLock;

Settings GetSettings()
{
    std::lock_guard<std::mutex> lock(stateLock);
    if (!settings.read || settings.testFolderChanges != ConfigFile::GetTestFolderChanges()) {
        settings.testFolderChanges = ConfigFile::GetTestFolderChanges();
        settings.writeLog = ZTCFG_ReadInt("FEATURE", "WriteLog", 0, ConfigFile::kFileName);
        settings.logMaxSize = ZTCFG_ReadInt("FEATURE", "LogMaxSize", 0, ConfigFile::kFileName);
        settings.read = true;
    }
    return settings;
}

bool IsWritten(int writeLog, int kind)
{
    return writeLog >= 1 && writeLog <= 5 - kind;
}

std::string Prefix(int kind)
{
    return "### P82C " + std::string(static_cast<size_t>(5 - kind), '#') + " ";
}

// Makes the folder and the folders above it that are missing. The log folder
// is its owner's alone: nobody else lists it.
void MakeFolders(std::string const& folder)
{
    std::string const own = folder.substr(0, folder.find_last_not_of('/') + 1);
    for (size_t slash = own.find('/', 1); slash != std::string::npos; slash = own.find('/', slash + 1)) {
        mkdir(own.substr(0, slash).c_str(), 0755);
    }
    mkdir(own.c_str(), 0700);
}

int OpenLogFile(std::string const& folder, std::string const& path)
{
    int const flags = O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC;
    int file = open(path.c_str(), flags, 0600);
    if (file < 0 && errno == ENOENT) {
        MakeFolders(folder);
        file = open(path.c_str(), flags, 0600);
    }
    return file;
}

void Append(std::string const& folder, std::string const& logName, std::string const& message,
            long long logMaxSize)
{
    std::time_t const now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char date[32];
    std::snprintf(date, sizeof date, "%4d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    std::string const path = folder + date + logName;
    int const file = OpenLogFile(folder, path);
    if (file < 0) {
        return;
    }
    struct stat status{};
    if (fstat(file, &status) == 0 && S_ISREG(status.st_mode) && logMaxSize > 0 &&
        status.st_size + static_cast<long long>(message.size()) + kLineFramingBytes >= logMaxSize) {
        // The file starts anew with the message that would have gone over the cap.
        if (ftruncate(file, 0) != 0) {
            close(file);
            return;
        }
    }
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "[ %4d-%02d-%02d %02d:%02d:%02d ] ", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    std::string const line = stamp + message + "\n";
    ssize_t const written = write(file, line.data(), line.size());
    (void)written; // a line that cannot be written vanishes; the caller's result stays
    close(file);
}

std::string FormatV(char const* format, va_list arguments)
{
    char text[kFormatBufferBytes];
    std::vsnprintf(text, sizeof text, format, arguments);
    return text;
}

void Interface(int family, int kind, std::string const& text)
{
    if (family == kKitFamily) {
        ZT_log(kLogName, kind, text.c_str());
    }
}

std::string Format(char const* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(char const* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    std::string text = FormatV(format, arguments);
    va_end(arguments);
    return text;
}

} // namespace

std::string GetFolder()
{
    {
        std::lock_guard<std::mutex> lock(stateLock);
        if (!folderSet.empty()) {
            return folderSet;
        }
    }
    char const* root = std::getenv("VELANTA_ROOT");
    return std::string(root ? root : "") + "/var/log/velanta/";
}

void SetSettingsForTests(int writeLog, long long logMaxSize)
{
    std::lock_guard<std::mutex> lock(stateLock);
    settings.read = true;
    settings.testFolderChanges = ConfigFile::GetTestFolderChanges();
    settings.writeLog = writeLog;
    settings.logMaxSize = logMaxSize;
    folderSet.clear();
}

void ForgetSettingsForTests()
{
    std::lock_guard<std::mutex> lock(stateLock);
    settings.read = false;
    folderSet.clear();
}

} // namespace KitLog
} // namespace DongleKit

using namespace DongleKit;
using namespace DongleKit::KitLog;

extern "C" {

void ZT_log(char const* logName, int kind, char const* text)
{
    if (!logName || !text || std::strchr(logName, '/')) {
        return;
    }
    Settings const current = GetSettings();
    if (!IsWritten(current.writeLog, kind)) {
        return;
    }
    std::string message = Prefix(kind) + text;
    if (message.size() > kMessageBytes) {
        message.resize(kMessageBytes);
    }
    Append(GetFolder(), logName, message, current.logMaxSize);
}

void ZT_Log_format(char const* logName, int kind, char const* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    std::string const text = FormatV(format, arguments);
    va_end(arguments);
    ZT_log(logName, kind, text.c_str());
}

void ZTLOG_Interface(int family, int kind, char const* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    std::string const text = FormatV(format, arguments);
    va_end(arguments);
    Interface(family, kind, text);
}

void ZTLOG_OUTPUTINFO(char const* text)
{
    if (text) {
        ZT_log(kLogName, kThreadInformation, text);
    }
}

unsigned long ZTLOG_RETURN(int family, int kind, char const* name, unsigned long result)
{
    Interface(family, kind,
              Format("%s Result:%d,%s", name ? name : "", static_cast<int>(result),
                     ZT_GetErrorString(static_cast<int>(result))));
    return result;
}

void ZTLOG_PARA_P(int family, char const* label, int const* value)
{
    Interface(family, kParameter, value ? Format("%s:%d", label, *value) : Format("%s:NULL", label));
}

void ZTLOG_PARA_P64(int family, char const* label, unsigned long const* value)
{
    Interface(family, kParameter, value ? Format("%s:%lu", label, *value) : Format("%s:NULL", label));
}

void ZTLOG_PARA_CB(int family, char const* label, void const* callback)
{
    Interface(family, kParameter,
              callback ? Format("%s:%lx", label, reinterpret_cast<unsigned long>(callback)) : Format("%s:NULL", label));
}

void ZTLOG_PARA_S(int family, char const* function, char const* direction, char const* name, char const* value)
{
    Interface(family, kParameter,
              Format("FUN:%s %s:%s:%s", function, direction, name,
                     TraceMask::Show(TraceMask::OfParameter(name), value).c_str()));
}

void ZTLOG_PARA_WS(int family, char const* function, char const* direction, char const* name, wchar_t const* value)
{
    Interface(family, kParameter,
              value ? Format("FUN:%s %s:%s:<%zu characters>", function, direction, name, std::wcslen(value))
                    : Format("FUN:%s %s:%s:NULL", function, direction, name));
}

void ZTLOG_PARA_N(int family, char const* function, char const* direction, char const* name, long long value)
{
    Interface(family, kParameter, Format("FUN:%s %s:%s:%lld", function, direction, name, value));
}

void ZTFUNLOG_MUTEXLOCK()
{
    traceLock.lock();
}

void ZTFUNLOG_MUTEXUNLOCK()
{
    traceLock.unlock();
}

unsigned long ZTFUNLOG_LOCKRETURNFUNC(unsigned long result, int family, char const* function)
{
    if (!function) {
        return result;
    }
    std::lock_guard<std::mutex> lock(traceLock);
    return ZTLOG_RETURN(family, kTrace, (std::string("FUN:") + function).c_str(), result);
}

void ZTLOGSETPATH(char const* folder)
{
    if (!folder) {
        return;
    }
    std::string path(folder, strnlen(folder, kFolderBytes - 1));
    if (!path.empty() && path.back() != '/') {
        path += '/';
    }
    std::lock_guard<std::mutex> lock(stateLock);
    folderSet = path;
}

void ZTSYSLOG_OUTPUTINFO(char const* text)
{
    if (text && *text) {
        syslog(LOG_DEBUG, "%s", TraceMask::MaskBody(text).c_str());
    }
}
}

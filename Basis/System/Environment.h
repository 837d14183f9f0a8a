#pragma once

#include "Basis/System/Version.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <sys/types.h>

namespace Zorv {
namespace System {

// Process environment: clock, sleep, random numbers, the log's line end, and the
// facts of the machine, the user and the session with the well-known folders.
class Environment
{
public:
    static constexpr uint32_t INVALID_SESSION_ID = 4294967295u;

    static QString NewLine;
    static bool Is64BitOperatingSystem;

    static void Sleep(int milliseconds);

    // Monotonic milliseconds in 32 bits; wraps after about 49.7 days.
    static uint32_t GetTickCount();

    // Tests replace the clock to drive time-outs without waiting; null restores it.
    using TickCountSource = uint32_t (*)();
    static void SetTickCountSource(TickCountSource source);

    static int GetRandomNumber(int min, int max);

    // Operating system, from os-release: VERSION_ID as major.minor.patch, NAME.
    static Version GetOperatingSystemVersion();
    static QString GetOperatingSystemFullName();
    // Any other os-release value ("VERSION_CODENAME", ...); empty when missing.
    static QString GetOsReleaseValue(QString const& key);
    // Tests point this at a fixture; empty restores the system's files.
    static void SetOsReleasePath(QString const& path);

    // Firmware (DMI) vendor and product; empty when unreadable.
    static QString GetComputerManufacturer();
    static QString GetComputerModel();
    static bool IsInternetAvailable();

    // The user's uid in decimal, as the passwd database knows it; empty when unknown.
    static QString GetUserSid();
    static bool IsElevationEnabled();
    static bool IsUserElevatable();

    // The logind session of this process; 0 / false when there is none.
    static uint32_t GetCurrentSessionId();
    static bool CurrentSessionHasConsoleAccess();
    // The logind session name of a process, or empty when it belongs to none.
    static QByteArray GetSessionName(pid_t pid);
    // Attached to a seat and that seat's foreground session.
    static bool IsSessionActiveOnSeat(QByteArray const& session);
    // Whether the foreground session of some seat is the user's.
    static bool IsUserActiveOnSeat(uid_t uid);
    static QString SessionId_ToString(uint32_t id);

    static QString GetGlobalApplicationDataDirectory();
    static QString GetUserApplicationDataDirectory();
    static QString GetGlobalApplicationsDirectory();
    static QString GetSystemDirectory();
    static QString GetGlobalLogsDirectory();
    static QString GetUserLogsDirectory();
    static QString GetCurrentApplicationPath();
    static QString GetCurrentApplicationDirectory();

    // The common library directory: the folder of libBasis.so itself.
    static QString GetBasisDirectory();
    static QString GetBasisPath();

    static bool StartInteractiveProcess(QString const& path, bool);
};

} // namespace System
} // namespace Zorv

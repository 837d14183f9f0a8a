#include "Basis/Communication/ConnectionAdmissions.h"
#include "Basis/System/IO/TreeRemoval.h"
#include "Basis/System/RuntimePaths.h"
#include "tests/support/ForkedChild.h"
#include "tests/support/ServiceUnit.h"

#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>
#include <algorithm>
#include <bitset>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/stat.h>

namespace {

using Zorv::Testing::ChildChannel;
using Zorv::Testing::ForkedChild;
using Zorv::Testing::ServiceDirectives;
using Zorv::Testing::ServiceLimitsLauncher;
using Zorv::Testing::ServiceUnitLimitsLauncher;

QString const UnitPath = Zorv::Testing::GetServiceUnitPath();

// Below 5.0, the level systemd calls "OK".
int const OkExposure = 49;
// CAP_SYS_PTRACE lets content marks of other users' programs count; no
// setting that leaves the service working and gives it no mount namespace
// offsets its cost. A running program's content deleted under it is worse
// than that much exposure, and the unit stays tighter than the
// distribution's own modem and network managers (6.5 and 8.0).
int const SeeingOtherUsersPrograms = 2;
int const ExposureThreshold = OkExposure + SeeingOtherUsersPrograms;

// The folders the service writes, at their installed places.
QStringList ServiceFolders()
{
    QByteArray const root = qgetenv("VELANTA_ROOT");
    qunsetenv("VELANTA_ROOT");
    using Zorv::System::RuntimePaths;
    QStringList const folders = {
        RuntimePaths::GetPipeDirectory(),
        RuntimePaths::GetLockDirectory(),
        RuntimePaths::GetGlobalLogsDirectory(),
        RuntimePaths::GetGlobalPreferencesDirectory(),
        RuntimePaths::GetGlobalDataDirectory(),
        RuntimePaths::GetApplicationsDirectory() + "/velanta",
        // pppd: its pid files, usepeerdns's resolv.conf.
        "/run",
        "/etc/ppp",
    };
    qputenv("VELANTA_ROOT", root);
    return folders;
}

bool IsBelow(QString const& path, QString const& folder)
{
    return path == folder || path.startsWith(folder.endsWith('/') ? folder : folder + "/");
}

// Whether the unit's file-system rules leave the folder writable: what
// ProtectSystem, ProtectHome, ReadOnlyPaths and InaccessiblePaths take, less
// what ReadWritePaths gives back.
bool IsWritable(QMap<QString, QString> const& unit, QString const& folder)
{
    QMap<QString, QStringList> const protectSystem = {
        {"yes", {"/usr", "/boot", "/efi"}}, {"full", {"/usr", "/boot", "/efi", "/etc"}}, {"strict", {"/"}}};
    QStringList taken = protectSystem.value(unit.value("ProtectSystem"));
    if (!unit.value("ProtectHome", "no").startsWith("no"))
        taken << "/home" << "/root" << "/run/user";
    for (char const* key : {"ReadOnlyPaths", "InaccessiblePaths"})
        taken << unit.value(key).split(' ', Qt::SkipEmptyParts);
    QStringList const given = unit.value("ReadWritePaths").split(' ', Qt::SkipEmptyParts);
    // A leading "-" or "+" only changes how a missing path is taken.
    auto const covers = [&folder](QStringList const& list) {
        return std::any_of(list.begin(), list.end(), [&folder](QString path) {
            return IsBelow(folder, path.remove(QRegularExpression("^[-+]")));
        });
    };
    return !covers(taken) || covers(given);
}

TEST(ServiceUnitSandboxTest, TheUnitScoresUnderTheThresholdOffline)
{
    QString const analyze = QStandardPaths::findExecutable("systemd-analyze");
    ASSERT_FALSE(analyze.isEmpty()) << "systemd-analyze is missing: scripts/install-deps installs systemd";
    QProcess security;
    security.start(analyze, {"security", "--offline=true", "--threshold=" + QString::number(ExposureThreshold),
                             "--no-pager", UnitPath});
    ASSERT_TRUE(security.waitForFinished(120000));
    QString const report = QString::fromUtf8(security.readAllStandardOutput() + security.readAllStandardError());
    EXPECT_EQ(security.exitCode(), 0) << report.toStdString();
    QRegularExpressionMatch const level =
        QRegularExpression("Overall exposure level for \\S+: (\\d+\\.\\d)").match(report);
    ASSERT_TRUE(level.hasMatch()) << report.toStdString();
    EXPECT_LT(level.captured(1).toDouble() * 10, ExposureThreshold + 1) << report.toStdString();
}

// What the service needs stays allowed: a sandbox that breaks the service
// is no gain.
TEST(ServiceUnitSandboxTest, TheUnitKeepsWhatTheServiceNeedsAndRestartsAfterACrash)
{
    QMap<QString, QString> const unit = ServiceDirectives();
    EXPECT_EQ(unit.value("Restart"), "on-failure");
    EXPECT_EQ(unit.value("UMask"), "0077");
    EXPECT_EQ(unit.value("User", "root"), "root") << "pppd, the CD-ROM and the shared folders need root";
    struct Need
    {
        char const* directive;
        char const* value;
        char const* why;
    } const needs[] = {
        {"CapabilityBoundingSet", "CAP_NET_ADMIN", "pppd configures its link"},
        {"CapabilityBoundingSet", "CAP_NET_RAW", "ping"},
        {"CapabilityBoundingSet", "CAP_SYS_ADMIN", "unmounting a modem's CD-ROM"},
        {"CapabilityBoundingSet", "CAP_DAC_OVERRIDE", "clearing folders users made in the usage folders"},
        {"CapabilityBoundingSet", "CAP_FOWNER", "removing other users' marks from sticky folders"},
        {"CapabilityBoundingSet", "CAP_SYS_PTRACE",
         "content marks read other users' /proc/<pid>/exe, /proc/<pid>/ns and the links of /proc/<pid>/fd"},
        {"RestrictAddressFamilies", "AF_UNIX", "the agents' pipes, D-Bus for nmcli"},
        {"RestrictAddressFamilies", "AF_NETLINK", "udev and rtnetlink"},
        {"RestrictAddressFamilies", "AF_INET", "the operator's servers, ping"},
        {"RestrictAddressFamilies", "AF_INET6", "the operator's servers"},
        {"SystemCallFilter", "umount2", "unmounting a modem's CD-ROM"},
    };
    for (Need const& need : needs)
        EXPECT_TRUE(unit.value(need.directive).split(' ').contains(need.value))
            << need.directive << " lacks " << need.value << ": " << need.why;
    // What CAP_SYS_PTRACE opens beside /proc: other processes' memory, and
    // what they share.
    QString const filter = unit.value("SystemCallFilter");
    QStringList const denied = filter.mid(filter.indexOf('~') + 1).split(' ');
    for (char const* call : {"process_vm_readv", "process_vm_writev", "kcmp"})
        EXPECT_TRUE(denied.contains(call)) << call << " is allowed";
    struct Left
    {
        char const* directive;
        char const* why;
    } const leftOut[] = {
        {"ProtectProc", "content marks and the session check read the agents' /proc entries"},
        {"ProcSubset", "content marks and the session check read the agents' /proc entries"},
        {"PrivateDevices", "/dev/ppp, the modems' ttys and /dev/bus/usb"},
        {"MemoryDenyWriteExecute", "the script host's JIT"},
        {"ProtectClock", "it closes the device list to all but the clock"},
    };
    for (Left const& left : leftOut)
        EXPECT_FALSE(unit.contains(left.directive)) << left.directive << ": " << left.why;
    // Each of these gives the unit a mount namespace of its own, where the
    // CD-ROM's unmount would leave the host's mount in place.
    for (char const* option : {"ProtectSystem", "ProtectHome", "PrivateTmp", "PrivateMounts", "ReadWritePaths",
                               "ReadOnlyPaths", "InaccessiblePaths", "TemporaryFileSystem", "BindPaths",
                               "BindReadOnlyPaths", "ProtectKernelTunables", "ProtectKernelModules",
                               "ProtectKernelLogs", "ProtectControlGroups", "RootDirectory"})
        EXPECT_FALSE(unit.contains(option)) << option;
}

// The connections the pipes admit, with room for the service's own files
// (a few dozen measured, modems, downloads and child processes beside them)
// and for a walk removing a deep tree, stay within the descriptors the unit
// gives the service.
TEST(ServiceUnitSandboxTest, TheUnitGivesMoreDescriptorsThanThePipesAdmitWithTheServicesOwnFiles)
{
    int const ownFiles = 256;
    // The folders the walk holds, its top's, its listing's and the one it opens.
    int const walk = Zorv::System::IO::MaximumHeldFolders + 3;
    Zorv::Communication::ConnectionLimits const limits;
    EXPECT_GE(ServiceDirectives().value("LimitNOFILE").toInt(),
              limits.perListener + limits.keptForControl + ownFiles + walk);
}

TEST(ServiceUnitSandboxTest, EveryFolderTheServiceWritesStaysWritable)
{
    QMap<QString, QString> const unit = ServiceDirectives();
    for (QString const& folder : ServiceFolders())
        EXPECT_TRUE(IsWritable(unit, folder)) << folder.toStdString();
    // The rule itself: strict protection takes a folder that no path gives back.
    QMap<QString, QString> strict = {{"ProtectSystem", "strict"}, {"ReadWritePaths", "-/var/lib/velanta"}};
    EXPECT_FALSE(IsWritable(strict, "/run/velanta"));
    EXPECT_TRUE(IsWritable(strict, "/var/lib/velanta/preferences"));
}

// The program tests' run under the unit's limits: a command run through it
// has the unit's bounding set, no new privileges and the unit's umask, not
// the caller's.
TEST(ServiceUnitSandboxTest, ARunUnderTheUnitsLimitsHasTheUnitsBoundingSetAndUmask)
{
    QString problem;
    QStringList const launcher = ServiceUnitLimitsLauncher(&problem);
    if (!problem.isEmpty())
        GTEST_SKIP() << problem.toStdString();
    QProcess status;
    mode_t const callersMask = ::umask(0);
    status.start(launcher.first(), launcher.mid(1) + QStringList{"cat", "/proc/self/status"});
    ::umask(callersMask);
    ASSERT_TRUE(status.waitForFinished(60000));
    QString const report = QString::fromLatin1(status.readAllStandardOutput());
    QRegularExpressionMatch const bounding = QRegularExpression("CapBnd:\\s*([0-9a-f]+)").match(report);
    ASSERT_TRUE(bounding.hasMatch()) << report.toStdString();
    std::bitset<64> const set(bounding.captured(1).toULongLong(nullptr, 16));
    EXPECT_EQ(set.count(), size_t(ServiceDirectives().value("CapabilityBoundingSet").split(' ').size()))
        << report.toStdString();
    EXPECT_TRUE(set.test(CAP_SYS_PTRACE)) << report.toStdString();
    EXPECT_FALSE(set.test(CAP_SYS_MODULE)) << report.toStdString();
    EXPECT_TRUE(report.contains(QRegularExpression("NoNewPrivs:\\s*1"))) << report.toStdString();
    QRegularExpressionMatch const mask = QRegularExpression("Umask:\\s*([0-7]+)").match(report);
    ASSERT_TRUE(mask.hasMatch()) << report.toStdString();
    int const unitsMask = ServiceDirectives().value("UMask").toInt(nullptr, 8);
    EXPECT_NE(unitsMask, 0) << "the unit keeps the service's files its own";
    EXPECT_EQ(mask.captured(1).toInt(nullptr, 8), unitsMask) << report.toStdString();
}

// Where the bounding set cannot be narrowed, the launcher runs nothing and
// says why: setpriv itself would run the service with every capability, and
// the rows would pass as if the unit's limits held.
TEST(ServiceUnitSandboxTest, WhereTheBoundingSetCannotBeNarrowedTheLimitsAreRefused)
{
    struct Place
    {
        char const* name;
        bool (*enter)();
    } const places[] = {
        {"root without CAP_SETPCAP", [] { return ::prctl(PR_CAPBSET_DROP, CAP_SETPCAP, 0, 0, 0) == 0; }},
        {"uid 65534", [] { return Zorv::Testing::DropToNobody(); }},
    };
    // Read here: uid 65534 may not read a clone in a folder of root's alone.
    QMap<QString, QString> const unit = ServiceDirectives();
    for (Place const& place : places)
    {
        SCOPED_TRACE(place.name);
        ForkedChild child([&](ChildChannel&) {
            if (!place.enter())
                return 2;
            QString problem;
            QStringList const launcher = ServiceLimitsLauncher(unit, &problem);
            return launcher.isEmpty() && !problem.isEmpty() ? 0 : 1;
        });
        EXPECT_EQ(child.Wait(60000), 0);
    }
}

// A capability the unit names wrongly fails the rows: the launcher is
// given, and what runs through it does not start.
TEST(ServiceUnitSandboxTest, ACapabilitySpelledWronglyFailsTheRunsUnderTheUnitsLimits)
{
    QMap<QString, QString> unit = ServiceDirectives();
    unit["CapabilityBoundingSet"] += " CAP_SYS_PTRAC";
    QString problem;
    QStringList const launcher = ServiceLimitsLauncher(unit, &problem);
    ASSERT_FALSE(launcher.isEmpty()) << problem.toStdString();
    EXPECT_NE(QProcess::execute(launcher.first(), launcher.mid(1) + QStringList{"true"}), 0);
}

} // namespace

#include "tests/support/ServiceUnit.h"

#include <QFile>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace Zorv {
namespace Testing {

namespace {

// setpriv's names of capabilities: lower case, without "cap_".
QStringList SetprivNames(QString const& directive)
{
    QStringList names;
    for (QString const& name : directive.split(' ', Qt::SkipEmptyParts))
        names << name.toLower().remove(QRegExp("^cap_"));
    return names;
}

// setpriv's form of the bounding set: none but the unit's capabilities. A
// "~" list (all but those) would reach setpriv as a name it refuses, so the
// run fails rather than passes.
QString BoundingSetArgument(QStringList const& names)
{
    QStringList argument = {"-all"};
    for (QString const& name : names)
        argument << "+" + name;
    return argument.join(',');
}

// The value of one line of "setpriv --dump", such as "no_new_privs: 1".
QString DumpValue(QString const& dump, QString const& key)
{
    for (QString const& line : dump.split('\n'))
        if (line.startsWith(key + ": "))
            return line.mid(key.size() + 2).trimmed();
    return QString();
}

// setpriv cannot narrow the bounding set without CAP_SETPCAP (a user other
// than root, or root in a container that lacks it), and then runs the
// command anyway: what it ran shows whether the unit's limits held. A
// launcher that runs nothing (a name setpriv does not know) is no problem of
// the place: the rows run and fail with its error.
QString ProblemOfLauncher(QStringList const& launcher, QString const& setpriv, QStringList const* names,
                          bool noNewPrivileges)
{
    QProcess probe;
    probe.start(launcher.first(), launcher.mid(1) + QStringList{setpriv, "--dump"});
    if (!probe.waitForFinished(60000) || probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
        return QString();
    QString const dump = QString::fromLocal8Bit(probe.readAllStandardOutput());
    QString const bounding = DumpValue(dump, "Capability bounding set");
    QStringList const got = bounding == "[none]" ? QStringList() : bounding.split(',', Qt::SkipEmptyParts);
    if (names && QSet<QString>(got.begin(), got.end()) != QSet<QString>(names->begin(), names->end()))
        return "needs root with CAP_SETPCAP to run the service with its unit's capabilities; setpriv ran it with " +
               bounding;
    if (noNewPrivileges && DumpValue(dump, "no_new_privs") != "1")
        return "setpriv ran the service without no-new-privileges";
    return QString();
}

} // namespace

QString GetServiceUnitPath()
{
    return VELANTA_SERVICE_UNIT_FILE;
}

QMap<QString, QString> ServiceDirectives()
{
    QMap<QString, QString> directives;
    QFile unit(GetServiceUnitPath());
    EXPECT_TRUE(unit.open(QIODevice::ReadOnly)) << GetServiceUnitPath().toStdString();
    QString section;
    for (QString line : QString::fromUtf8(unit.readAll()).split('\n'))
    {
        line = line.trimmed();
        if (line.startsWith('['))
            section = line;
        int const equals = line.indexOf('=');
        if (section != "[Service]" || line.startsWith('#') || equals < 0)
            continue;
        QString& value = directives[line.left(equals)];
        value = (value + " " + line.mid(equals + 1)).trimmed();
    }
    return directives;
}

QStringList ServiceLimitsLauncher(QMap<QString, QString> const& unit, QString* problem)
{
    QString const setpriv = QStandardPaths::findExecutable("setpriv");
    if (setpriv.isEmpty())
    {
        *problem = "setpriv (util-linux) is missing";
        return {};
    }
    bool const bounded = unit.contains("CapabilityBoundingSet");
    QStringList const names = SetprivNames(unit.value("CapabilityBoundingSet"));
    bool const noNewPrivileges = QStringList{"yes", "true", "on", "1"}.contains(unit.value("NoNewPrivileges"));
    // setpriv sets no umask: a shell sets the unit's before it runs setpriv.
    // A value the shell refuses runs nothing, so the rows fail.
    QStringList launcher;
    if (unit.contains("UMask"))
        launcher << "/bin/sh" << "-c" << "umask \"$1\" && shift && exec \"$@\"" << "sh" << unit.value("UMask");
    // systemd gives the service no inheritable capabilities, so that root's
    // permitted set after exec is the bounding set and no more.
    launcher << setpriv << "--inh-caps=-all";
    if (bounded)
        launcher << "--bounding-set=" + BoundingSetArgument(names);
    if (noNewPrivileges)
        launcher << "--no-new-privs";
    *problem = ProblemOfLauncher(launcher, setpriv, bounded ? &names : nullptr, noNewPrivileges);
    return problem->isEmpty() ? launcher : QStringList();
}

QStringList ServiceUnitLimitsLauncher(QString* problem)
{
    return ServiceLimitsLauncher(ServiceDirectives(), problem);
}

} // namespace Testing
} // namespace Zorv

#include "tests/support/ServiceUnit.h"

#include <QFile>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <unistd.h>

namespace Zorv {
namespace Testing {

namespace {

// setpriv's form of the bounding set: none but the unit's capabilities, by
// their lower-case names without "cap_". A "~" list (all but those) would
// reach setpriv as a name it refuses, so the run fails rather than passes.
QString BoundingSetArgument(QString const& directive)
{
    QStringList argument = {"-all"};
    for (QString const& name : directive.split(' ', Qt::SkipEmptyParts))
        argument << "+" + name.toLower().remove(QRegExp("^cap_"));
    return argument.join(',');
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

QStringList ServiceUnitLimitsLauncher(QString* problem)
{
    QString const setpriv = QStandardPaths::findExecutable("setpriv");
    if (setpriv.isEmpty())
        *problem = "setpriv (util-linux) is missing";
    else if (::geteuid() != 0)
        *problem = "needs root to run the service with its unit's capabilities";
    if (!problem->isEmpty())
        return {};
    QMap<QString, QString> const unit = ServiceDirectives();
    QStringList launcher = {setpriv};
    if (unit.contains("CapabilityBoundingSet"))
        launcher << "--bounding-set=" + BoundingSetArgument(unit.value("CapabilityBoundingSet"));
    if (QStringList{"yes", "true", "on", "1"}.contains(unit.value("NoNewPrivileges")))
        launcher << "--no-new-privs";
    return launcher;
}

} // namespace Testing
} // namespace Zorv

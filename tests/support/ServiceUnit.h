#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

namespace Zorv {
namespace Testing {

// The service's unit file as the package ships it.
QString GetServiceUnitPath();

// The unit's [Service] directives, a repeated one's values joined by spaces.
QMap<QString, QString> ServiceDirectives();

// A command that runs the command after it as the unit would: with the
// unit's capability bounding set and, when the unit sets them, its umask and
// no new privileges, as a command run through it showed. Empty when that
// cannot be had here; the problem says why, for the test's skip.
QStringList ServiceUnitLimitsLauncher(QString* problem);
// The same for a unit of these directives.
QStringList ServiceLimitsLauncher(QMap<QString, QString> const& directives, QString* problem);

} // namespace Testing
} // namespace Zorv

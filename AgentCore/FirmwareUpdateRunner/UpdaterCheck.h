#pragma once

#include <QString>

namespace Zorv {

// Resolves the updater a firmware update names: a relative path starts in the
// installation folder. Empty, with the reason, when the result lies outside that
// folder or is not a regular file owned by root (or, under VELANTA_ROOT, by the
// caller) and closed to writes by group and others.
QString ResolveTrustedUpdater(QString const& path, QString const& installDirectory, QString* reason);

} // namespace Zorv

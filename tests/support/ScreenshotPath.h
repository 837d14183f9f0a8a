#pragma once

#include "tests/support/TestRoot.h"
#include <QDir>
#include <QString>

namespace Zorv {
namespace Testing {

// The display tests' pictures are for people to look at, so they go below the
// build folder, which outlives the tests' own scratch folders and is never
// the repository.
inline QString ScreenshotPath(QString const& name)
{
    QString const folder = GetBuildBinaryDirectory() + "/screenshots";
    QDir().mkpath(folder);
    return folder + "/" + name + ".png";
}

} // namespace Testing
} // namespace Zorv

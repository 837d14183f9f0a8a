#pragma once

#include <QString>

namespace Zorv {
namespace System {

// The content directory every program of the system reads: the newest
// "Content.*" of the install location, else "Content". Programs mark their use
// with a file in the directory's usage folder; choices and marks change only
// under the inter-process content lock.
class ContentDirectory
{
public:
    static char const* const LOCK_NAME;

    // "Content" or the "Content.*" directory whose name sorts last, letter case ignored.
    static QString ChooseName(QString const& installLocation);
    static QString GetUsageDirectory(QString const& contentName);
    // Programs of every user write marks there: open to everyone, sticky.
    static void CreateUsageDirectory(QString const& usageDirectory);
};

} // namespace System
} // namespace Zorv

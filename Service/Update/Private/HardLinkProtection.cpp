#include "Service/Update/Private/HardLinkProtection.h"

#include "Basis/System/RuntimePaths.h"

#include <QFile>

namespace Zorv {
namespace Update {
namespace Private {

namespace {

// The kernel writes the setting as a number and a newline: more is no
// setting of its.
qint64 const SETTING_BYTES = 16;

} // namespace

bool AreHardLinksProtected()
{
    QFile setting(System::RuntimePaths::GetHardLinkSettingPath());
    return setting.open(QIODevice::ReadOnly) && setting.read(SETTING_BYTES).trimmed() == "1";
}

} // namespace Private
} // namespace Update
} // namespace Zorv

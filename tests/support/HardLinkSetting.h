#pragma once

#include "Basis/System/RuntimePaths.h"
#include "tests/support/TestFiles.h"

#include <QByteArray>

namespace Zorv {
namespace Testing {

// Gives the programs of the test's run-time root that value of the kernel's
// rule on links to another user's file ("0": anyone may link a file they may
// read; "1": only its owner, or one who may write it), never the machine's
// own setting; false when there is no test root to hold it.
inline bool GiveHardLinkSetting(QByteArray const& value)
{
    return !System::RuntimePaths::GetRoot().isEmpty() &&
           WriteTestFile(System::RuntimePaths::GetHardLinkSettingPath(), value + "\n");
}

} // namespace Testing
} // namespace Zorv

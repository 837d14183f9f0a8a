/*
 * Gives a test its own temporary folder as VELANTA_ROOT and puts the earlier value back at the
 * end, so roots can nest if they end in reverse order.
 */
#include "tests/support/TestRoot.h"

#include "Basis/System/RuntimePaths.h"

#include <QDir>
#include <cstdlib>
#include <stdexcept>

namespace Zorv {
namespace Testing {

TestRoot::TestRoot()
    : previous_(qgetenv("VELANTA_ROOT")), hadPrevious_(qEnvironmentVariableIsSet("VELANTA_ROOT"))
{
    // mkdtemp writes the chosen name over the X's, so this must be a writable array.
    char pattern[] = "/tmp/vr.XXXXXX";
    if (mkdtemp(pattern) == nullptr)
        throw std::runtime_error("cannot create a test root");
    path_ = QString::fromLocal8Bit(pattern);
    qputenv("VELANTA_ROOT", path_.toLocal8Bit());
}

TestRoot::~TestRoot()
{
    if (qEnvironmentVariableIsSet("VELANTA_KEEP_ROOT") == false)
        QDir(path_).removeRecursively();
    // An unset variable is restored as unset, not as empty.
    if (hadPrevious_)
        qputenv("VELANTA_ROOT", previous_);
    else
        qunsetenv("VELANTA_ROOT");
}

QString GetBuildBinaryDirectory()
{
    QByteArray const tools = qgetenv("VELANTA_TEST_TOOLS");
    if (!tools.isEmpty())
        return QString::fromLocal8Bit(tools);
    return System::RuntimePaths::GetInstallDirectory();
}

} // namespace Testing
} // namespace Zorv

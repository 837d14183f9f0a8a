/*
 * Repeats a single test in a child process started through umockdev-run, with the device tree
 * handed over as a temporary file. An environment variable set only for that child tells the test
 * which of the two runs it is in, so it does not start itself again.
 */
#include "tests/support/UmockdevRun.h"

#include "tests/support/OwnTestAgain.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace Zorv {
namespace Testing {

namespace {

char const UnderUmockdev[] = "VELANTA_UNDER_UMOCKDEV";

} // namespace

bool UmockdevRun::IsInside()
{
    return qEnvironmentVariableIsSet(UnderUmockdev);
}

bool UmockdevRun::IsAvailable()
{
    return !QStandardPaths::findExecutable("umockdev-run").isEmpty();
}

QByteArray UmockdevRun::Run(QByteArray const& deviceTree, QString const& testName, int& exitCode)
{
    // Stays -1 when the tree cannot be written, and the returned text then gives the reason.
    exitCode = -1;
    QTemporaryDir folder;
    QFile tree(folder.path() + "/tree.umockdev");
    if (!tree.open(QIODevice::WriteOnly) || tree.write(deviceTree) != deviceTree.size())
        return "cannot write the device tree";
    // Closing flushes the tree to disk before the child opens it.
    tree.close();

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // umockdev preloads its library ahead of the sanitizer runtime.
    environment.insert("ASAN_OPTIONS", environment.value("ASAN_OPTIONS") + ":verify_asan_link_order=0");
    environment.insert(UnderUmockdev, "1");
    return RunOwnTestAgain({QStandardPaths::findExecutable("umockdev-run"), "--device", tree.fileName(), "--"},
                           environment, testName, exitCode);
}

} // namespace Testing
} // namespace Zorv

#include "tests/support/UmockdevRun.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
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
    exitCode = -1;
    QTemporaryDir folder;
    QFile tree(folder.path() + "/tree.umockdev");
    if (!tree.open(QIODevice::WriteOnly) || tree.write(deviceTree) != deviceTree.size())
        return "cannot write the device tree";
    tree.close();

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // umockdev preloads its library ahead of the sanitizer runtime.
    environment.insert("ASAN_OPTIONS", environment.value("ASAN_OPTIONS") + ":verify_asan_link_order=0");
    environment.insert(UnderUmockdev, "1");
    // The one test runs whole there, not as the shard this process is.
    for (char const* sharding : {"GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "GTEST_SHARD_STATUS_FILE"})
        environment.remove(sharding);
    QProcess run;
    run.setProcessEnvironment(environment);
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(QStandardPaths::findExecutable("umockdev-run"),
              {"--device", tree.fileName(), "--", QCoreApplication::applicationFilePath(), "--gtest_filter=" + testName});
    if (!run.waitForFinished(60000))
        return "umockdev-run did not finish";
    exitCode = run.exitCode();
    return run.readAll();
}

} // namespace Testing
} // namespace Zorv

/*
 * Starts this test binary a second time as a child process, filtered to one test, and hands back
 * its merged output and exit code.
 */
#include "tests/support/OwnTestAgain.h"

#include <QCoreApplication>
#include <QProcess>
#include <gtest/gtest.h>

namespace Zorv {
namespace Testing {

QByteArray RunOwnTestAgain(QStringList const& wrapper, QProcessEnvironment environment, QString const& testName,
                           int& exitCode)
{
    exitCode = -1;
    // With these left in, the second run could take the test for another shard's and skip it.
    for (char const* sharding : {"GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "GTEST_SHARD_STATUS_FILE"})
        environment.remove(sharding);
    QStringList command = wrapper;
    command << QCoreApplication::applicationFilePath() << "--gtest_filter=" + testName;
    QProcess run;
    run.setProcessEnvironment(environment);
    run.setProcessChannelMode(QProcess::MergedChannels);
    // The arguments are taken by reference, so start sees the list after takeFirst has removed the
    // program.
    run.start(command.takeFirst(), command);
    if (!run.waitForFinished(60000))
        return "the second run did not finish";
    exitCode = run.exitCode();
    return run.readAll();
}

QString CurrentTestName()
{
    testing::TestInfo const* test = testing::UnitTest::GetInstance()->current_test_info();
    return QString("%1.%2").arg(test->test_suite_name(), test->name());
}

} // namespace Testing
} // namespace Zorv

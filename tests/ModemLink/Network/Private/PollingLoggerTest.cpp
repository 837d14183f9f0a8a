/*
 * Drives PollingLogger through its file on disk: each test builds a logger, which fixes the path
 * at construction, then switches it on where needed, sends lines through LogContent and reads the
 * file back. The tests cover the off state, the line format, the size limit, a symbolic link at
 * the path, and the masking of a PIN in traffic from AtCommandController. Files written under one
 * second's name can collide, so the order of construction, file preparation and SetEnabled matters
 * in them.
 */
#include "ModemLink/Network/Private/Facilities/AtCommandController.h"
#include "ModemLink/Network/Private/Facilities/AtTimeBase.h"
#include "ModemLink/Network/Private/PollingLogger.h"
#include "tests/support/FakeModemProcess.h"
#include "tests/support/TestFiles.h"

#include <QFile>
#include <QRegularExpression>
#include <future>
#include <memory>
#include <gtest/gtest.h>

using Zorv::Network::Private::PollingLogger;
using Zorv::Network::Private::Facilities::AT_DEVICE_MODEL_ZjtMarlo;
using Zorv::Network::Private::Facilities::AtCommandController;
using Zorv::Network::Private::Facilities::AtTimeBase;
using Zorv::Testing::FakeModemProcess;
using Zorv::Testing::ModeOf;
using Zorv::Testing::WriteTestFile;

namespace {

QByteArray PollingLoggerRead(QString const& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The name comes from the second of construction: a probe made just before
// names the old file, and both are made again until they share that second.
TEST(PollingLoggerTest, NothingIsWrittenWhileOffAndAnOldFileGoes)
{
    std::unique_ptr<PollingLogger> logger;
    // If the probe is built at second 59 and the logger at second 00, their names differ, so the
    // old file is removed and both are built again.
    while (!logger)
    {
        PollingLogger const probe("ComPortTrace");
        ASSERT_TRUE(WriteTestFile(probe.GetFilePath(), "old"));
        logger = std::make_unique<PollingLogger>("ComPortTrace");
        if (logger->GetFilePath() != probe.GetFilePath())
        {
            QFile::remove(probe.GetFilePath());
            logger.reset();
        }
    }
    // Construction alone has removed the file holding "old", as SetEnabled has not been called.
    EXPECT_FALSE(QFile::exists(logger->GetFilePath()));
    logger->LogContent("AT");
    EXPECT_FALSE(QFile::exists(logger->GetFilePath()));
}

TEST(PollingLoggerTest, LinesAreStampedOwnerOnlyAndNamedByTime)
{
    PollingLogger logger("ComPortTrace");
    // The pattern has no ^ at its start, so a root directory in front of /var/log is accepted. It
    // takes a name such as ComPortTrace_2026_12_18_09_30_05.log.
    EXPECT_TRUE(QRegularExpression("/var/log/velanta/ComPortTrace_\\d{4}(_\\d\\d){5}\\.log$")
                    .match(logger.GetFilePath())
                    .hasMatch())
        << logger.GetFilePath().toStdString();
    logger.SetEnabled(true);
    logger.LogContent("AT+CSQ");
    logger.LogContent("first\nsecond");
    QStringList const lines = QString::fromUtf8(PollingLoggerRead(logger.GetFilePath())).split('\n');
    // Two calls give three lines of text, and split adds an empty fourth piece after the last line
    // break.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(QRegularExpression("^\\S+ \\S+: AT\\+CSQ$").match(lines[0]).hasMatch()) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].endsWith(": first"));
    // The stamp belongs to a call, not to a line: the text after an inner line break follows bare.
    EXPECT_EQ(lines[2], "second");
    EXPECT_EQ(ModeOf(logger.GetFilePath()), mode_t(0600));
}

TEST(PollingLoggerTest, FullFileMovesAsideOnce)
{
    PollingLogger logger("ComPortTrace", 200);
    logger.SetEnabled(true);
    // Even without stamps the texts come to 10 * 7 + 20 * 8 = 230 bytes with their line breaks, so
    // the limit of 200 is passed at least once.
    for (int i = 0; i < 30; ++i)
        logger.LogContent(QString("line %0").arg(i));
    QByteArray const current = PollingLoggerRead(logger.GetFilePath());
    QByteArray const previous = PollingLoggerRead(logger.GetFilePath() + ".1");
    EXPECT_LE(current.size(), 200);
    EXPECT_LE(previous.size(), 200);
    EXPECT_TRUE(current.endsWith(": line 29\n"));
    EXPECT_FALSE(previous.isEmpty());
    // A file that was moved aside is not itself moved on to a further name.
    EXPECT_FALSE(QFile::exists(logger.GetFilePath() + ".1.1"));
}

TEST(PollingLoggerTest, LinkAtTheFileNameIsNotFollowed)
{
    PollingLogger logger("ComPortTrace");
    QString const target = logger.GetFilePath() + ".target";
    ASSERT_TRUE(WriteTestFile(target, "kept"));
    // The link is made after construction, which removes a file of that name, and before
    // SetEnabled, so it is in place when logging starts. QFile::link takes the target first.
    ASSERT_TRUE(QFile::link(target, logger.GetFilePath()));
    logger.SetEnabled(true);
    logger.LogContent("AT");
    EXPECT_EQ(PollingLoggerRead(target), "kept");
}

// The modem sends every command back: the PIN's echo must be masked as well.
TEST(PollingLoggerTest, PinEchoedByTheModemStaysOutOfTheTrace)
{
    // Default is shared by the whole process, so it is set before the controller exists and given
    // other values once the controller is gone.
    AtTimeBase::Default = AtTimeBase(50, 500);
    FakeModemProcess modem("pexa-zjtmarlo");
    ASSERT_TRUE(modem.Do("set echo 1") && modem.Do("set pin 60718293") && modem.Do("set sim pin"));
    PollingLogger logger("ComPortTrace");
    logger.SetEnabled(true);
    {
        // The controller holds a reference to the logger, so the logger is declared outside this
        // block and outlives it.
        AtCommandController controller([&logger](QString line) { logger.LogContent(line); });
        std::promise<bool> entered;
        controller.EnterPinCompleted.Add([&entered](bool success) { entered.set_value(success); });
        ASSERT_TRUE(controller.OpenDevice(modem.GetPortPath(), AT_DEVICE_MODEL_ZjtMarlo));
        controller.EnterPin("60718293");
        // This blocks the test's thread until the completion handler has set the promise. The
        // handler may set it once: a second set_value throws.
        EXPECT_TRUE(entered.get_future().get());
        controller.Dispose();
    }
    AtTimeBase::Default = AtTimeBase(500, 1000);
    QByteArray const trace = PollingLoggerRead(logger.GetFilePath());
    // The count shows that the command did reach the trace. Without it, the check for the PIN
    // would also pass on an empty file.
    EXPECT_GE(trace.count("AT+CPIN="), 2) << "the command and its echo";
    EXPECT_FALSE(trace.contains("60718293"));
}

} // namespace

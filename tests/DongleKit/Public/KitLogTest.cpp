// The kit's daily log: level filter, size cap, folder, and what never reaches it.
#include "DongleKit/Public/KitLog.h"
#include "tests/DongleKit/KitTestFolder.h"
#include "tests/support/ForkedChild.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using Zorv::Testing::ChildChannel;
using Zorv::Testing::ForkedChild;
using Zorv::Testing::KitTestFolder;
using namespace DongleKit;

namespace {

// Takes the folder with or without its final slash and builds the name from the current day at
// each call.
QString LogFile(QString folder)
{
    if (!folder.endsWith('/'))
        folder += '/';
    return folder + QDate::currentDate().toString("yyyy-MM-dd") + "ZtsInterface.txt";
}

// A file that can't be opened gives an empty list, the same as an empty file, so a row expecting
// no lines also passes when the log was never created.
QStringList LogLines(QString const& folder)
{
    QFile file(LogFile(folder));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines;
    for (QByteArray const& line : file.readAll().split('\n'))
    {
        // The newline that ends the log leaves an empty last piece after the split; it is no line.
        if (!line.isEmpty())
            lines << QString::fromUtf8(line).section("] ", 1); // without the time stamp
    }
    return lines;
}

// The settings and the folder the tests set are the process's: each test leaves none.
class KitLogTest : public testing::Test
{
protected:
    // Runs after each test, also when an ASSERT has left the test body early.
    ~KitLogTest() override { KitLog::ForgetSettingsForTests(); }
};

// The three kinds differ in their marks: "###" for a thread line, "##" for a function's result,
// "#" for a parameter. The parameter is passed by address and logged by its value, here 1.
void WriteOneOfEachKind()
{
    ZTLOG_OUTPUTINFO("thread line");
    ZTFUNLOG_LOCKRETURNFUNC(1001, KitLog::kKitFamily, "ZTJ_StartDevice");
    unsigned long count = 1;
    ZTLOG_PARA_P64(KitLog::kKitFamily, "FUN:ZTJ_X OutParam:((void*)pCount)", &count);
}

// 1 writes all three kinds, 2 drops the parameters, 3 keeps only the thread lines, and 0 and 4
// write nothing.
TEST_F(KitLogTest, WriteLogChoosesTheKindsThatAreWritten)
{
    struct Case
    {
        int writeLog;
        QStringList lines;
    } const cases[] = {
        {0, {}},
        {1,
         {"### P82C ### thread line", "### P82C ## FUN:ZTJ_StartDevice Result:1001,unkown error",
          "### P82C # FUN:ZTJ_X OutParam:((void*)pCount):1"}},
        {2, {"### P82C ### thread line", "### P82C ## FUN:ZTJ_StartDevice Result:1001,unkown error"}},
        {3, {"### P82C ### thread line"}},
        {4, {}},
    };
    QString const folder = qEnvironmentVariable("VELANTA_ROOT") + "/var/log/velanta/";
    for (Case const& c : cases)
    {
        KitLog::SetSettingsForTests(c.writeLog, 0);
        // The log is appended to, so without this a row would also see the lines of the row before
        // it.
        QFile::remove(LogFile(folder));
        WriteOneOfEachKind();
        EXPECT_EQ(LogLines(folder), c.lines) << c.writeLog;
    }
    // The system's log folder is made when missing; the file is the user's alone.
    KitLog::SetSettingsForTests(1, 0);
    // The last row removed the file and wrote nothing, so this line creates it anew and the mode
    // checked below is that of a fresh file.
    ZTLOG_OUTPUTINFO("thread line");
    struct stat status{};
    ASSERT_EQ(stat(LogFile(folder).toUtf8().constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
}

TEST_F(KitLogTest, TheFolderSetGetsItsSlashAndTextsKeepTheirPercentSigns)
{
    KitLog::SetSettingsForTests(1, 0);
    QString const root = qEnvironmentVariable("VELANTA_ROOT");
    for (QString const& folder : {root + "/with-slash/", root + "/without-slash"})
    {
        QDir().mkpath(folder);
        ZTLOGSETPATH(folder.toUtf8().constData());
        EXPECT_EQ(KitLog::GetFolder(), (folder.endsWith('/') ? folder : folder + "/").toStdString());
        // The text must reach the log as it is: taken as a format, "%s" and "%d" would ask for
        // arguments that nobody passed.
        ZTLOG_OUTPUTINFO("100% of %s and %d");
        EXPECT_EQ(LogLines(folder), QStringList{"### P82C ### 100% of %s and %d"});
    }
    EXPECT_FALSE(QFile::exists("temp.ini"));
}

TEST_F(KitLogTest, AFileReachingTheCapStartsAnewWithTheMessage)
{
    KitLog::SetSettingsForTests(1, 1000);
    QString const folder = qEnvironmentVariable("VELANTA_ROOT") + "/var/log/velanta/";
    QDir().mkpath(folder);
    QFile file(LogFile(folder));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // 990 bytes are still below the cap of 1000; the next message, 32 characters even without its
    // time stamp, would pass it.
    file.write(QByteArray(990, 'x'));
    file.close();
    ZTLOG_OUTPUTINFO("first after the cap");
    EXPECT_EQ(LogLines(folder), QStringList{"### P82C ### first after the cap"});
    // The file is now far below the cap, so this line joins the first one instead of replacing it.
    ZTLOG_OUTPUTINFO("second");
    EXPECT_EQ(LogLines(folder).size(), 2);
}

// Runs in a forked child because it puts a pipe in place of standard output, which the test runner
// itself needs. Exit code 10 means the pipe could not be set up, 11 that the final read did not
// find it empty.
TEST_F(KitLogTest, SecretsAreMaskedTextsShownByLengthAndNothingGoesToStandardOutput)
{
    QString const folder = qEnvironmentVariable("VELANTA_ROOT") + "/var/log/velanta/";
    ForkedChild child([&](ChildChannel&) {
        int output[2];
        if (pipe(output) != 0 || dup2(output[1], STDOUT_FILENO) < 0)
            return 10;
        KitLog::SetSettingsForTests(1, 0);
        int const family = KitLog::kKitFamily;
        for (char const* secret : {"pValue", "pPUKValue", "pOldValue", "pNewValue", "strcode", "pUsername", "pPassword"})
            ZTLOG_PARA_S(family, "ZTJ_VerifyPIN", "InParam", secret, "7359");
        ZTLOG_PARA_S(family, "ZTJ_OpenDevice", "InParam", "pDevName", "RNDIS");
        // The text has 10 characters and is logged by that number alone; the USSD data below,
        // "*100#", shows as 5 bytes.
        ZTLOG_PARA_WS(family, "ZTJ_SendSMS_Http", "InParam", "text", L"Hello 7359");
        ZTLOG_PARA_S(family, "ZTJ_USSDSendResponse", "InParam", "pData", "*100#");
        ZTFUNLOG_LOCKRETURNFUNC(0, family, "ZTJ_VerifyPIN");
        // Text still held in the stdio buffer must enter the pipe before its ends are closed, or a
        // leak would go unseen.
        std::fflush(stdout);
        // Both write ends have to be closed: with one left open, reading an empty pipe would block
        // instead of returning 0.
        close(STDOUT_FILENO);
        close(output[1]);
        char leaked[64];
        return read(output[0], leaked, sizeof leaked) == 0 ? 0 : 11;
    });
    ASSERT_EQ(child.Wait(), 0);
    QStringList const lines = LogLines(folder);
    // Seven masked values (0 to 6), three shown parameters (7 to 9) and the function's result
    // (10).
    ASSERT_EQ(lines.size(), 11);
    EXPECT_EQ(lines[0], "### P82C # FUN:ZTJ_VerifyPIN InParam:pValue:***");
    EXPECT_EQ(lines[7], "### P82C # FUN:ZTJ_OpenDevice InParam:pDevName:RNDIS");
    EXPECT_EQ(lines[8], "### P82C # FUN:ZTJ_SendSMS_Http InParam:text:<10 characters>");
    EXPECT_EQ(lines[9], "### P82C # FUN:ZTJ_USSDSendResponse InParam:pData:<5 bytes>");
    for (QString const& line : lines)
        EXPECT_FALSE(line.contains("7359")) << line.toStdString();
}

TEST_F(KitLogTest, ALinkInPlaceOfTheLogFileIsNotFollowed)
{
    KitLog::SetSettingsForTests(1, 0);
    QString const root = qEnvironmentVariable("VELANTA_ROOT");
    QString const target = root + "/elsewhere";
    QDir().mkpath(root + "/logs");
    // The target does not exist, so opening the log through the link would create it; its absence
    // at the end shows the link was not followed.
    ASSERT_TRUE(QFile::link(target, LogFile(root + "/logs")));
    ZTLOGSETPATH((root + "/logs").toUtf8().constData());
    ZTLOG_OUTPUTINFO("must not land elsewhere");
    EXPECT_FALSE(QFile::exists(target));
}

} // namespace

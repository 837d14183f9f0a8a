#include "Basis/System/Logger.h"
#include "Basis/System/LoggerText.h"
#include "Basis/System/RuntimePaths.h"
#include "tests/support/TestFiles.h"
#include "tests/support/ForkedChild.h"
#include "tests/support/LogCapture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>
#include <csignal>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using Zorv::System::CutForLog;
using Zorv::System::Logger;
using Zorv::Testing::ModeOf;
using Zorv::Testing::WriteTestFile;
using Zorv::System::RuntimePaths;
using Zorv::Testing::ChildChannel;
using Zorv::Testing::ForkedChild;
using Zorv::Testing::LogCapture;

namespace {

// Lines of "n\n" filler numbered from 0, so positions are easy to predict.
QByteArray NumberedLines(int count, int width)
{
    QByteArray content;
    for (int i = 0; i < count; ++i)
        content += QByteArray::number(i).rightJustified(width - 1, '0') + "\n";
    return content;
}

QByteArray ReadBytes(QString const& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(LoggerTest, LineFormatAndTheServiceLogIsItsOwnersOnly)
{
    LogCapture log;
    LOG_WARN("Sample::Run(ok = " << true << ", n = " << 5 << ")");
    LOG_INFO("Sample: sentence");
    LOG_ERROR("Sample: failed");
    QStringList const lines = log.ReadAll().split('\n');
    ASSERT_EQ(lines.size(), 4);
    QRegularExpression const line("^\\d\\d/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d \\[[0-9a-f]{8}\\] (WARN |     |ERROR) (.*)$");
    auto const first = line.match(lines[0]);
    ASSERT_TRUE(first.hasMatch()) << lines[0].toStdString();
    EXPECT_EQ(first.captured(1), QString("WARN "));
    EXPECT_EQ(first.captured(2), QString("Sample::Run(ok = True, n = 5)"));
    EXPECT_EQ(line.match(lines[1]).captured(1), QString("     "));
    EXPECT_EQ(line.match(lines[2]).captured(1), QString("ERROR"));
    EXPECT_EQ(lines[3], QString());

    struct stat status{};
    ASSERT_EQ(stat(QFile::encodeName(log.GetPath()).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0600u);
}

// A home folder is open to read on Debian: the log inside, and the folder the
// log makes for itself, are its user's alone (another user's held listing of
// the folder would hold every write of the log).
TEST(LoggerTest, AUserLogAndItsFolderAreItsOwnersOnlyInFoldersOpenToReadWhateverTheUmask)
{
    for (mode_t const mask : {mode_t(0), mode_t(022), mode_t(077)})
    {
        QString const folder = RuntimePaths::GetUserLogsDirectory() + QString("/mask%1").arg(mask);
        Logger::GetInstance()->SetFilename(folder + "/inner/user.log");
        Logger::GetInstance()->SetLogEnabled(true);
        mode_t const previous = ::umask(mask);
        LOG_INFO("line");
        ::umask(previous);
        Logger::GetInstance()->SetLogEnabled(false);
        EXPECT_EQ(ModeOf(folder), 0755u) << mask;
        EXPECT_EQ(ModeOf(folder + "/inner"), 0700u) << mask;
        EXPECT_EQ(ModeOf(folder + "/inner/user.log"), 0600u) << mask;
    }
}

// A log an earlier version made wider, or one opened up by hand, is narrowed
// at the next line; what it held stays.
TEST(LoggerTest, ALogFoundWiderIsNarrowedToItsOwner)
{
    for (mode_t const found : {mode_t(0644), mode_t(0666), mode_t(0640), mode_t(0604)})
    {
        QString const path = RuntimePaths::GetUserLogsDirectory() + QString("/wide%1.log").arg(found, 0, 8);
        ASSERT_TRUE(WriteTestFile(path, "earlier line\n"));
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), found), 0);
        Logger::GetInstance()->SetFilename(path);
        Logger::GetInstance()->SetLogEnabled(true);
        LOG_INFO("line");
        Logger::GetInstance()->SetLogEnabled(false);
        EXPECT_EQ(ModeOf(path), 0600u) << found;
        EXPECT_TRUE(ReadBytes(path).startsWith("earlier line\n")) << found;
        QFile::remove(path);
    }
}

TEST(LoggerTest, ControlCharactersInTextAreEscapedSoNoLineCanBeForged)
{
    LogCapture log;
    QString const forged =
        QString("Call\n01/01/24 00:00:00 [00000001] ERROR forged\r\x1b[2J") + QChar(0x2028) + "\tend";
    LOG_WARN("RemoteInvoker: Callback for " << forged << " not found!!!");
    QString const content = log.ReadAll();
    EXPECT_EQ(content.count('\n'), 1) << content.toStdString();
    EXPECT_TRUE(content.contains("Callback for Call\\n01/01/24 00:00:00 [00000001] ERROR forged\\r\\x1b[2J\\u2028\tend "
                                 "not found!!!\n"))
        << content.toStdString();
}

// A peer's text is cut by the length its escapes take in the line.
TEST(LoggerTest, PeerTextIsCutByItsEscapedLength)
{
    QChar const separator(0x2028);
    QString const smile = QString::fromUtf8("\xf0\x9f\x98\x80");
    struct Case
    {
        char const* what;
        QString text;
        int length;
        QString shown;
    };
    QList<Case> const cases{
        {"fits", "abc", 128, "abc"},
        {"fits to the last character", QString(128, 'a'), 128, QString(128, 'a')},
        {"plain", QString(200, 'a'), 128, QString(128, 'a') + "... (200 characters)"},
        // Six characters each once escaped: 21 of them fill 126.
        {"line separators", QString(500000, separator), 128, QString(21, separator) + "... (500000 characters)"},
        {"line feeds", QString(100, '\n'), 128, QString(64, '\n') + "... (100 characters)"},
        {"bytes below blank", QString(100, QChar(0x1b)), 128, QString(32, QChar(0x1b)) + "... (100 characters)"},
        {"a pair of surrogates stays whole", "a" + smile + smile, 2, "a... (5 characters)"},
        {"nothing fits", QString(3, separator), 5, "... (3 characters)"},
    };
    for (Case const& c : cases)
        EXPECT_EQ(CutForLog(c.text, c.length), c.shown) << c.what;
}

// However a caller builds it, one entry never takes the log past what a cut
// keeps: the earlier lines stay and the entry says how long it was.
TEST(LoggerTest, AnOverLongEntryIsCutAndTheEarlierLinesStay)
{
    struct Case
    {
        char const* what;
        QString text;
    };
    QList<Case> const cases{
        {"line separators", QString(500000, QChar(0x2028))},
        {"plain", QString(3000000, 'x')},
        {"line feeds", QString(40000, '\n')},
    };
    for (Case const& c : cases)
    {
        LogCapture log;
        LOG_INFO("The first line");
        LOG_WARN("Peer: " << c.text);
            LOG_INFO("The last line");
        QStringList const lines = log.ReadAll().split('\n');
        ASSERT_EQ(lines.size(), 4) << c.what;
        EXPECT_TRUE(lines[0].endsWith("     The first line")) << c.what;
        EXPECT_TRUE(lines[1].endsWith(QString("... (%1 characters)").arg(c.text.size() + 6))) << c.what;
        EXPECT_LT(lines[1].size(), 64 * 1024 + 100) << c.what;
        EXPECT_GT(lines[1].size(), 64 * 1024 - 100) << c.what;
        EXPECT_TRUE(lines[2].endsWith("     The last line")) << c.what;
    }
}

TEST(LoggerTest, PlantedLinksAreNeverWrittenThrough)
{
    int const cap = 1000;
    LogCapture log(cap);
    QString const victim = RuntimePaths::GetRoot() + "/victim";
    ASSERT_TRUE(WriteTestFile(victim, "precious\n"));
    ASSERT_TRUE(WriteTestFile(log.GetPath(), NumberedLines(99, 10)));
    // A link planted beside the log, under its name and .tmp: the cut makes
    // no file of its own and leaves it as it was.
    QByteArray const temporary = QFile::encodeName(log.GetPath() + ".tmp");
    ASSERT_EQ(::symlink(QFile::encodeName(victim).constData(), temporary.constData()), 0);
    LOG_INFO("over the cap");
    LOG_INFO("after trimming");
    EXPECT_EQ(ReadBytes(victim), QByteArray("precious\n"));
    EXPECT_TRUE(log.ReadAll().contains("after trimming")) << log.ReadAll().toStdString();
    EXPECT_EQ(QFileInfo(log.GetPath() + ".tmp").symLinkTarget(), victim);
    QFile::remove(log.GetPath() + ".tmp");

    // The log file itself, planted as a link.
    QFile::remove(log.GetPath());
    ASSERT_EQ(::symlink(QFile::encodeName(victim).constData(), QFile::encodeName(log.GetPath()).constData()), 0);
    LOG_INFO("through the link");
    EXPECT_EQ(ReadBytes(victim), QByteArray("precious\n"));

    // The line waits for a file it may write, and goes out once there is one.
    QFile::remove(log.GetPath());
    LOG_INFO("after the link");
    EXPECT_TRUE(log.ReadAll().contains("through the link")) << log.ReadAll().toStdString();
    EXPECT_EQ(ReadBytes(victim), QByteArray("precious\n"));
}

// A write cut short (here by a file size limit) keeps only what did not go
// out; nothing is written twice.
TEST(LoggerTest, ShortWriteKeepsOnlyTheUnwrittenRest)
{
    LogCapture log;
    QString const first(200, 'a');
    ForkedChild child([&first](ChildChannel&) {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{100, RLIM_INFINITY};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return 2;
        LOG_INFO(first);
        limit.rlim_cur = RLIM_INFINITY;
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return 3;
        LOG_INFO("second");
        return 0;
    });
    ASSERT_EQ(child.Wait(), 0);
    QStringList const lines = log.ReadAll().split('\n');
    ASSERT_EQ(lines.size(), 3) << log.ReadAll().toStdString();
    EXPECT_TRUE(lines[0].endsWith("     " + first)) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].endsWith("     second")) << lines[1].toStdString();
}

TEST(LoggerTest, DisabledLoggingCreatesNothing)
{
    QString const folder = Zorv::System::RuntimePaths::GetGlobalLogsDirectory() + "/off";
    Logger::GetInstance()->SetFilename(folder + "/x.log");
    Logger::GetInstance()->SetLogEnabled(false);
    LOG_ERROR("never");
    EXPECT_FALSE(QFileInfo::exists(folder));
}

TEST(LoggerTest, ThrowingTextReleasesTheEntry)
{
    LogCapture log;
    auto thrower = []() -> char const* { throw 1; };
    LOG_INFO("before " << thrower());
    LOG_INFO("after");
    EXPECT_TRUE(log.ReadAll().contains("after\n"));
}

TEST(LoggerTest, TruncationKeepsWholeLinesAfterThirtyPercentOfTheCap)
{
    int const cap = 10000;
    LogCapture log(cap);
    // 1000 lines of 10 bytes: byte 3000 starts line 300, so line 301 is the first kept.
    QByteArray const old = NumberedLines(1000, 10);
    ASSERT_TRUE(WriteTestFile(log.GetPath(), old.left(9995)));
    LOG_INFO("pending one");
    LOG_INFO("pending two");
    QString const content = log.ReadAll();
    EXPECT_TRUE(content.startsWith("000000301\n")) << content.left(20).toStdString();
    EXPECT_TRUE(content.contains("000000998\n"));
    int const one = content.indexOf("pending one");
    EXPECT_GT(one, content.indexOf("000000998"));
    EXPECT_GT(content.indexOf("pending two"), one);
    // Its temporary file goes with every cut.
    EXPECT_EQ(QDir(QFileInfo(log.GetPath()).absolutePath()).entryList({"*.tmp"}, QDir::AllEntries | QDir::System),
              QStringList());
}

// A cut needs no room beyond the log's own: on a disk the log nearly fills,
// the line that takes it past its cap reaches it behind the newest old lines,
// and nothing is left beside it. On a small file system in a child's own
// mount namespace.
TEST(LoggerTest, ACutOnAFullDiskKeepsTheNewestLinesAndWritesTheLine)
{
    int const noMountNamespace = 99;
    int const cap = 2 * 1024 * 1024;
    QString const folder = RuntimePaths::GetRoot() + "/small";
    ASSERT_TRUE(QDir().mkpath(folder));
    ForkedChild child([&](ChildChannel&) {
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return noMountNamespace;
        // Room for the log and a quarter of it.
        if (::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, "size=2560k") != 0)
            return 2;
        QString const path = folder + "/full.log";
        QByteArray const old = NumberedLines(cap / 10 - 1, 10);
        if (!WriteTestFile(path, old))
            return 3;
        Logger* logger = Logger::GetInstance();
        logger->SetFilename(path);
        logger->SetMaxSize(cap);
        logger->SetLogEnabled(true);
        LOG_INFO("over the cap");
        QByteArray const content = ReadBytes(path);
        return !content.endsWith("over the cap\n")                    ? 4
               : content.size() > cap || !content.contains(old.right(20)) ? 5
               : QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot) !=
                       QStringList{"full.log"} ? 6
                                               : 0;
    });
    int const result = child.Wait(120000);
    if (result == noMountNamespace)
        GTEST_SKIP() << "no mount namespace of its own here: that needs root (CAP_SYS_ADMIN)";
    EXPECT_EQ(result, 0);
}

TEST(LoggerTest, SmallFileOverTheCapIsEmptiedFirst)
{
    int const cap = 10000;
    LogCapture log(cap);
    ASSERT_TRUE(WriteTestFile(log.GetPath(), NumberedLines(290, 10)));
    LOG_INFO(QString(8000, 'x'));
    LOG_INFO("next");
    QString const content = log.ReadAll();
    EXPECT_FALSE(content.contains("000000001"));
    EXPECT_TRUE(content.contains("next\n"));
}

TEST(LoggerTest, PendingTextIsBoundedWhileTheFileCannotBeWritten)
{
    int const cap = 4000;
    LogCapture log(cap);
    // A folder in place of the file: it can never be opened for writing.
    QDir().mkpath(log.GetPath());
    for (int i = 0; i < 200; ++i)
        LOG_INFO("entry " << i);
    QDir(log.GetPath()).removeRecursively();
    LOG_INFO("final");
    QString const content = log.ReadAll();
    EXPECT_LE(content.size(), cap);
    EXPECT_EQ(content.count("lines dropped while the log file could not be written"), 1);
    EXPECT_TRUE(content.contains("entry 199\n"));
    EXPECT_FALSE(content.contains("entry 0\n"));
    EXPECT_TRUE(content.endsWith("final\n"));
}

TEST(LoggerTest, QtCriticalMessagesAreLoggedWarningsAreNot)
{
    LogCapture log;
    qWarning("a warning");
    qCritical("a critical");
    QString const content = log.ReadAll();
    EXPECT_FALSE(content.contains("a warning"));
    EXPECT_TRUE(content.contains(" ERROR Qt: a critical\n"));
}

/*
 * Checks the settings store from end to end against real files, by calling the static Settings
 * functions and then looking at what later reads return and at the bytes, modes and names on the
 * disk. The fixture selects one domain before each test, and two helpers give the user and the
 * global file that belong to it. Type rules, damaged content and outside changes are tables of
 * cases run by parameterised tests. Other tests plant files directly, fork processes that share
 * the store, or hold its lock, to check sharing, change detection, limits and the copies set
 * aside.
 */
#include "Basis/System/Settings.h"

#include "Basis/System/IO/KeptAside.h"
#include "Basis/System/Logger.h"
#include "Basis/System/RegistryUtils.h"
#include "Basis/System/RuntimePaths.h"
#include "Basis/System/SettingsFile.h"
#include "tests/support/TestFiles.h"
#include "tests/support/ForkedChild.h"
#include "tests/support/LogCapture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Zorv::System;
using Zorv::System::IO::KeptAside;
using namespace Zorv::Testing;

namespace {

// Becomes the file name in both scopes, with ".ini" added, so the user and the global file differ
// only by their folder.
char const* const Domain = "com.zorv.VelantaInternet";

QString UserFile()
{
    return RegistryUtils::GetUserFilePath(Domain);
}

QString GlobalFile()
{
    return RegistryUtils::GetGlobalFilePath(Domain);
}

// A file that cannot be opened gives an empty array, the same as an empty file, so a test that
// must tell the two apart has to ask for the file's existence as well.
QByteArray FileContent(QString const& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Settings is reached through static functions, so the domain is selected again before each test
// body. The path helpers use the same constant, which keeps them pointing at the files Settings
// writes.
class SettingsTest : public testing::Test
{
protected:
    void SetUp() override { Settings::InitializeSettings(Domain); }
};

// One round trip through the key K. The read closure turns its answer into text, so a single
// comparison serves numbers, booleans and strings, and a default such as 7 or "default" marks a
// read that fell back.
struct TypeCase
{
    // Also becomes the last part of the generated test name, so it must be unique within the table
    // and hold only letters, digits and underscores.
    char const* name;
    std::function<void()> write;
    std::function<QString()> read;
    char const* expected;
};

// GoogleTest finds this overload by argument-dependent lookup when it prints a parameter. Without
// it a failure would show the raw bytes of the struct.
void PrintTo(TypeCase const& value, std::ostream* out)
{
    *out << value.name;
}

class SettingsTypeTest : public SettingsTest, public testing::WithParamInterface<TypeCase>
{
};

// An ASSERT inside a write closure leaves that closure alone, so the read below still runs and
// reports its own mismatch.
TEST_P(SettingsTypeTest, ValueReadsBackByTheTypeRules)
{
    GetParam().write();
    EXPECT_EQ(GetParam().read(), QString(GetParam().expected));
}

// Takes the widest unsigned type so that dword and qword reads share it; a dword widens without a
// sign, so 4294967295 prints as itself.
QString Text(uint64_t value)
{
    return QString::number(value);
}

// A dword read as a qword is sign-extended: 4294967295 has all 32 bits set and comes back as
// 18446744073709551615. A qword read as a dword keeps its low 32 bits, so 0x100000005 gives 5.
// Strings, numbers and booleans do not convert into one another; a mismatch gives the caller's
// default. In planted files the tag before the colon decides the type, and 4294967296, one above
// the largest dword, counts as no number and gives 7.
INSTANTIATE_TEST_SUITE_P(
    Types, SettingsTypeTest,
    testing::Values(
        TypeCase{"DwordAllBits", [] { Settings::SetUserDword("K", 4294967295u); },
                 [] { return Text(Settings::GetUserDword("K", 7)); }, "4294967295"},
        TypeCase{"QwordTopBit", [] { Settings::SetGlobalQword("K", 0x8000000000000001ull); },
                 [] { return Text(Settings::GetGlobalQword("K", 7)); }, "9223372036854775809"},
        TypeCase{"DwordReadAsQwordKeepsItsSign", [] { Settings::SetGlobalDword("K", 4294967295u); },
                 [] { return Text(Settings::GetGlobalQword("K", 7)); }, "18446744073709551615"},
        TypeCase{"QwordReadAsDwordKeepsTheLowBits", [] { Settings::SetGlobalQword("K", 0x100000005ull); },
                 [] { return Text(Settings::GetGlobalDword("K", 7)); }, "5"},
        TypeCase{"Boolean", [] { Settings::SetUserBoolean("K", true); },
                 [] { return QString(Settings::GetUserBoolean("K", false) ? "true" : "false"); }, "true"},
        TypeCase{"StringOverNumberReadsAsString",
                 [] {
                     // The number goes in first so that the second write has to replace its type
                     // too; a dword left under K would make the string read return "default".
                     Settings::SetUserDword("K", 5);
                     Settings::SetUserString("K", "text");
                 },
                 [] { return Settings::GetUserString("K", "default"); }, "text"},
        TypeCase{"StringReadAsBooleanGivesTheDefault", [] { Settings::SetUserString("K", "true"); },
                 [] { return QString(Settings::GetUserBoolean("K", false) ? "true" : "false"); }, "false"},
        TypeCase{"StringReadAsDwordGivesTheDefault", [] { Settings::SetGlobalString("K", "12"); },
                 [] { return Text(Settings::GetGlobalDword("K", 7)); }, "7"},
        TypeCase{"NumberReadAsStringGivesTheDefault", [] { Settings::SetUserDword("K", 12); },
                 [] { return Settings::GetUserString("K", "default"); }, "default"},
        TypeCase{"BooleanReadAsDwordGivesTheDefault", [] { Settings::SetUserBoolean("K", true); },
                 [] { return Text(Settings::GetUserDword("K", 7)); }, "7"},
        TypeCase{"UntaggedTextIsAString", [] { ASSERT_TRUE(WriteTestFile(UserFile(), "K=dword\n")); },
                 [] { return Settings::GetUserString("K", "default"); }, "dword"},
        TypeCase{"HandWrittenDword", [] { ASSERT_TRUE(WriteTestFile(UserFile(), "# mine\n[General]\nK=dword:42\n")); },
                 [] { return Text(Settings::GetUserDword("K", 7)); }, "42"},
        TypeCase{"DwordOutOfRangeIsNoNumber", [] { ASSERT_TRUE(WriteTestFile(UserFile(), "K=dword:4294967296\n")); },
                 [] { return Text(Settings::GetUserDword("K", 7)); }, "7"},
        TypeCase{"BrokenBooleanGivesTheDefault", [] { ASSERT_TRUE(WriteTestFile(UserFile(), "K=bool:yes\n")); },
                 [] { return QString(Settings::GetUserBoolean("K", true) ? "true" : "false"); }, "true"},
        TypeCase{"SectionJoinsWithUnderscore", [] { Settings::SetGlobalString("PhoneNumbers", "K", "112"); },
                 [] { return Settings::GetGlobalString("PhoneNumbers_K", "none"); }, "112"},
        TypeCase{"EmptySectionIsTheKeyAlone", [] { Settings::SetGlobalQword("", "K", 9); },
                 [] { return Text(Settings::GetGlobalQword("K", 7)); }, "9"},
        TypeCase{"UserValueIsNotGlobal", [] { Settings::SetUserDword("K", 5); },
                 [] { return Text(Settings::GetGlobalDword("K", 7)); }, "7"},
        TypeCase{"GlobalValueIsNotUser", [] { Settings::SetGlobalBoolean("K", true); },
                 [] { return QString(Settings::GetUserBoolean("K", false) ? "true" : "false"); }, "false"}),
    [](testing::TestParamInfo<TypeCase> const& info) { return std::string(info.param.name); });

// Each scope gets its own key, so the exact content of either file also shows that nothing leaked
// over from the other scope.
TEST_F(SettingsTest, ScopesLiveInTheirOwnFiles)
{
    Settings::SetUserDword("Dword", 4294967295u);
    Settings::SetGlobalBoolean("Flag", false);
    EXPECT_EQ(UserFile(), RuntimePaths::GetUserPreferencesDirectory() + "/" + Domain + ".ini");
    EXPECT_EQ(GlobalFile(), RuntimePaths::GetGlobalPreferencesDirectory() + "/" + Domain + ".ini");
    // The comparison fixes the written form to the byte: key, equals sign, type tag, colon, value
    // and a newline. No section header is written, although a file with a [General] line can be
    // read.
    EXPECT_EQ(FileContent(UserFile()), QByteArray("Dword=dword:4294967295\n"));
    EXPECT_EQ(FileContent(GlobalFile()), QByteArray("Flag=bool:false\n"));
}

// Each text is used as key and as value, so separators, comment and section marks, outer blanks
// and control characters must survive on both sides of the equals sign.
TEST_F(SettingsTest, AwkwardKeysAndTextsReadBackExactly)
{
    // "dword:5" has to stay a string although it looks like a tagged number, and the backslash
    // before x41 has to come back as a backslash instead of being read as the start of an escape.
    QStringList const texts{"a=b", "line\nbreak\r", "back\\slash\\x41", "#hash", "[section]", ";semi",
                            " padded ", "tab\tand\x01", QString::fromUtf8("Grüße ✓"), "", "dword:5"};
    // All texts are stored before the first one is read, so a text that spoils a neighbouring line
    // is noticed too.
    for (QString const& text : texts)
        Settings::SetUserString(text, text);
    for (QString const& text : texts)
        EXPECT_EQ(Settings::GetUserString(text, "missing"), text) << text.toStdString();
}

TEST_F(SettingsTest, OverridableReadsUserThenGlobalThenDefault)
{
    // The stored values and the defaults are chosen so that each answer has one possible source:
    // here user false stands against global true and default true, and Count has a global 3
    // against a default of 9.
    Settings::SetUserBoolean("Auto", false);
    Settings::SetGlobalBoolean("Auto", true);
    Settings::SetGlobalDword("Count", 3);
    EXPECT_FALSE(Settings::GetOverridableBoolean("Auto", true));
    EXPECT_EQ(Settings::GetOverridableDword("Count", 9), 3u);

    // Removes the user value alone, so the global true shows through again.
    Settings::ResetUser("Auto");
    EXPECT_TRUE(Settings::GetOverridableBoolean("Auto", false));

    Settings::SetUserDword("Count", 4);
    EXPECT_EQ(Settings::GetOverridableDword("Count", 9), 4u);
    // Clears both scopes at once: Count held 4 for the user and 3 globally, and afterwards the
    // default 9 is returned.
    Settings::ResetOverridable("Count");
    Settings::ResetOverridable("Auto");
    EXPECT_EQ(Settings::GetOverridableDword("Count", 9), 9u);
    // Asking the same key with both defaults and getting both back proves that no value is left in
    // either scope.
    EXPECT_FALSE(Settings::GetOverridableBoolean("Auto", false));
    EXPECT_TRUE(Settings::GetOverridableBoolean("Auto", true));
}

TEST_F(SettingsTest, TwoProcessesSeeEachOthersWrites)
{
    // This read comes before the fork, so both processes start out having seen the key as absent,
    // and each must notice the other's later write.
    EXPECT_EQ(Settings::GetGlobalDword("Shared", 0), 0u);
    ForkedChild other([](ChildChannel& channel) {
        // The channel sets the order. The child waits until 17 is stored, reads it, stores its
        // reply and only then answers, so the parent cannot look for the reply too early.
        channel.Receive();
        bool const seen = Settings::GetGlobalDword("Shared", 0) == 17;
        Settings::SetGlobalString("Reply", "from the other process");
        channel.Send(seen ? 'Y' : 'N');
        return 0;
    });
    Settings::SetGlobalDword("Shared", 17);
    other.GetChannel().Send('G');
    EXPECT_EQ(other.GetChannel().Receive(), 'Y');
    EXPECT_EQ(Settings::GetGlobalString("Reply", ""), QString("from the other process"));
    EXPECT_EQ(other.Wait(), 0);
}

TEST_F(SettingsTest, WritersInTwoProcessesLoseNoValue)
{
    int const count = 40;
    // Both processes add keys to the same file. Changing one key means carrying the others over,
    // so if two writers could interleave, one would put back content that lacks the other's newest
    // key.
    auto writeKeys = [count](char const* prefix) {
        for (int i = 0; i < count; ++i)
            Settings::SetUserDword(QString("%1%2").arg(prefix).arg(i), static_cast<uint32_t>(i));
    };
    // The child waits for a signal before writing, so the two loops overlap instead of one
    // finishing while the other process is still starting.
    ForkedChild other([&](ChildChannel& channel) {
        channel.Receive();
        writeKeys("child");
        return 0;
    });
    other.GetChannel().Send('G');
    writeKeys("parent");
    ASSERT_EQ(other.Wait(), 0);
    for (int i = 0; i < count; ++i)
    {
        // The default 999 lies outside the stored range of 0 to 39, so a lost key cannot pass for
        // a stored value.
        EXPECT_EQ(Settings::GetUserDword(QString("parent%1").arg(i), 999), static_cast<uint32_t>(i));
        EXPECT_EQ(Settings::GetUserDword(QString("child%1").arg(i), 999), static_cast<uint32_t>(i));
    }
}

struct DamagedCase
{
    char const* name;
    // Held as bytes because some cases contain zero bytes or sequences that are not valid UTF-8.
    QByteArray content;
};

class DamagedSettingsTest : public SettingsTest, public testing::WithParamInterface<DamagedCase>
{
};

TEST_P(DamagedSettingsTest, ReadsAsDefaultsAndIsKeptAside)
{
    // The logger is one shared instance, so it is pointed at a file in the test root here and
    // switched off again at the end; a later test asserts that it is off.
    Logger::GetInstance()->SetFilename(RuntimePaths::GetRoot() + "/test.log");
    Logger::GetInstance()->SetLogEnabled(true);
    ASSERT_TRUE(WriteTestFile(UserFile(), GetParam().content));

    // One bad spot discards the whole file: several cases begin with a valid K=dword:1, and the
    // read still gives the default 7.
    EXPECT_EQ(Settings::GetUserDword("K", 7), 7u);
    EXPECT_EQ(FileContent(UserFile() + ".bad"), GetParam().content);
    EXPECT_TRUE(FileContent(Logger::GetInstance()->GetFilename()).contains("kept aside"));

    // The next write starts a new settings file and must leave the copy under ".bad" as it was,
    // byte for byte.
    Settings::SetUserDword("K", 8);
    EXPECT_EQ(Settings::GetUserDword("K", 7), 8u);
    EXPECT_EQ(FileContent(UserFile() + ".bad"), GetParam().content);
    Logger::GetInstance()->SetLogEnabled(false);
}

// The explicit length 6 keeps the three zero bytes of the binary case, which a plain C string
// would cut at the first one. The largest case holds 19 bytes of ordinary text and 4194304 fill
// characters, 4194323 bytes together.
INSTANTIATE_TEST_SUITE_P(Files, DamagedSettingsTest,
                         testing::Values(DamagedCase{"LineWithoutSeparator", "K=dword:1\nnonsense\n"},
                                         DamagedCase{"BadEscape", "K=dword:1\nX=\\q\n"},
                                         DamagedCase{"NotUtf8", "K=string:\xff\xfe\n"},
                                         DamagedCase{"Binary", QByteArray("K=1\0\0\0", 6)},
                                         DamagedCase{"LargerThanTheMaximum",
                                                     "K=dword:1\nL=string:" + QByteArray(4 * 1024 * 1024, 'x')}),
                         [](testing::TestParamInfo<DamagedCase> const& info) { return std::string(info.param.name); });

// Returns the full timespec, because the change tests depend on nanoseconds. If stat fails, the
// failure is recorded and the zeroed time is returned.
timespec ModificationTime(QString const& path)
{
    struct stat status{};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0);
    return status.st_mtim;
}

// utimensat takes the access time first and the modification time second; both are set to the same
// value.
void SetModificationTime(QString const& path, timespec const& time)
{
    timespec const times[2] = {time, time};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

// Polled settings are read from the disk only when the file changed. The proof
// that an unchanged file is not read again: an in-place edit that keeps the
// size and the modification time goes unseen.
TEST_F(SettingsTest, FileIsReadAgainOnlyWhenItsIdentityChanged)
{
    // Starting without a file makes K its only line, so the text planted below has the same size:
    // "K=dword:1" and "K=dword:2" are ten bytes each with their newline.
    QFile::remove(UserFile());
    Settings::SetUserDword("K", 1);
    EXPECT_EQ(Settings::GetUserDword("K", 0), 1u);
    timespec const written = ModificationTime(UserFile());

    ASSERT_TRUE(WriteTestFile(UserFile(), "K=dword:2\n"));
    // Puts the old time back, so size and time match what the last read saw; the answer 1 can then
    // only come from memory.
    SetModificationTime(UserFile(), written);
    EXPECT_EQ(Settings::GetUserDword("K", 0), 1u);

    // One nanosecond is enough to count as a change. The modulo keeps the field within its legal
    // range, turning 999999999 into 0.
    SetModificationTime(UserFile(), timespec{written.tv_sec, (written.tv_nsec + 1) % 1000000000});
    EXPECT_EQ(Settings::GetUserDword("K", 0), 2u);
}

// The files renamed into the folder since the watch began.
class RenameWatch
{
public:
    // Non-blocking, so that counting returns at once when nothing happened. IN_MOVED_TO reports a
    // name arriving by rename, which is how a finished rewrite appears; writing to a temporary
    // file is not counted.
    explicit RenameWatch(QString const& folder) : descriptor_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        EXPECT_GE(::inotify_add_watch(descriptor_, QFile::encodeName(folder).constData(), IN_MOVED_TO), 0);
    }
    ~RenameWatch() { ::close(descriptor_); }

    // Reading consumes the queued events, so each call counts what came after the previous one.
    // With nothing queued read returns -1, the loop does not run and the result is 0.
    int Count()
    {
        // Aligned for inotify_event because the events are read in place through a cast.
        alignas(inotify_event) char buffer[4096];
        ssize_t const length = ::read(descriptor_, buffer, sizeof buffer);
        int count = 0;
        // An event is a fixed header followed by len bytes of name, so the step to the next one
        // differs from event to event.
        for (ssize_t at = 0; at < length; at += sizeof(inotify_event) + reinterpret_cast<inotify_event*>(buffer + at)->len)
            ++count;
        return count;
    }

private:
    int descriptor_;
};

// A group of values is one rewrite of the file, and none when nothing changed.
TEST_F(SettingsTest, ValuesWrittenTogetherAreOneRewrite)
{
    // Stored before the group to show that a group write adds to the file and does not replace
    // what it holds.
    Settings::SetGlobalQword("Kept", 5);
    QMap<QString, uint64_t> values;
    for (int i = 0; i < 19; ++i)
        values.insert(QString("Total%1").arg(i), 1000u + static_cast<uint64_t>(i));
    // Begins after the single write above, so that write's rename is not in the count.
    RenameWatch watch(QFileInfo(GlobalFile()).path());
    Settings::SetGlobalQwords(values);
    EXPECT_EQ(watch.Count(), 1);
    // The same values again change nothing, so the file must not be replaced a second time.
    Settings::SetGlobalQwords(values);
    EXPECT_EQ(watch.Count(), 0);
    for (int i = 0; i < 19; ++i)
        EXPECT_EQ(Settings::GetGlobalQword(QString("Total%1").arg(i), 0), 1000u + static_cast<uint64_t>(i));
    EXPECT_EQ(Settings::GetGlobalQword("Kept", 0), 5u);
}

struct ChangeCase
{
    char const* name;
    // Receives the time of the file as first written, so a case can restore it and leave a single
    // difference for the store to detect.
    std::function<void(QString const& path, timespec const& written)> change;
    uint32_t expected;
};

void PrintTo(ChangeCase const& value, std::ostream* out)
{
    *out << value.name;
}

class SettingsChangeTest : public SettingsTest, public testing::WithParamInterface<ChangeCase>
{
};

TEST_P(SettingsChangeTest, ChangeIsSeenByTheNextRead)
{
    QFile::remove(UserFile());
    Settings::SetUserDword("K", 1);
    // This read makes the store take in the file as it is, so the change that follows has to be
    // detected against that state.
    EXPECT_EQ(Settings::GetUserDword("K", 0), 1u);
    GetParam().change(UserFile(), ModificationTime(UserFile()));
    EXPECT_EQ(Settings::GetUserDword("K", 0), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, SettingsChangeTest,
    testing::Values(
        // Another writer's new file, even one of the same size and time.
        ChangeCase{"RenamedInPlace",
                   [](QString const& path, timespec const& written) {
                       // Built beside the settings file and then renamed over it. The text is
                       // again ten bytes and carries the old time, so neither size nor time gives
                       // the change away; the new file's inode does.
                       ASSERT_TRUE(WriteTestFile(path + ".new", "K=dword:3\n"));
                       SetModificationTime(path + ".new", written);
                       ASSERT_EQ(std::rename(QFile::encodeName(path + ".new").constData(),
                                             QFile::encodeName(path).constData()),
                                 0);
                   },
                   3u},
        ChangeCase{"EditedInPlaceToAnotherSize",
                   [](QString const& path, timespec const& written) {
                       // Eleven bytes where there were ten. The time is restored, so the size has
                       // to reveal the edit.
                       ASSERT_TRUE(WriteTestFile(path, "K=dword:40\n"));
                       SetModificationTime(path, written);
                   },
                   40u},
        ChangeCase{"RemovedFile", [](QString const& path, timespec const&) { ASSERT_TRUE(QFile::remove(path)); }, 0u},
        ChangeCase{"WrittenByThisProcess", [](QString const&, timespec const&) { Settings::SetUserDword("K", 5); },
                   5u}),
    [](testing::TestParamInfo<ChangeCase> const& info) { return std::string(info.param.name); });

TEST_F(SettingsTest, DomainThatIsNoFileNameIsNeverStored)
{
    // Calls RegistryUtils directly in order to pass another domain. Taken as a path this one would
    // lead a level above the preferences folder; instead the write stores nothing, the read gives
    // its default and no file appears there.
    RegistryUtils::WriteUserInt32Variable("../escape", "K", 5);
    EXPECT_EQ(RegistryUtils::ReadUserInt32Variable("../escape", "K", 7), 7);
    EXPECT_FALSE(QFile::exists(RuntimePaths::GetUserPreferencesDirectory() + "/../escape.ini"));
}

// CI runs as root: the reader here is nobody, the writer root under a strict umask.
TEST_F(SettingsTest, GlobalValuesAreReadableButNotWritableByOtherUsers)
{
    // Lets other users pass through the test root, so that the outcome depends on the settings
    // file's own mode.
    ASSERT_EQ(::chmod(RuntimePaths::GetRoot().toLocal8Bit().constData(), 0755), 0);
    // Under this mask a newly created file would be closed to others unless its mode is set
    // explicitly. The mask belongs to the whole process, so it is restored right after the write.
    mode_t const savedMask = ::umask(077);
    Settings::SetGlobalDword("Shared", 17);
    ::umask(savedMask);

    ForkedChild nobody([](ChildChannel& channel) {
        // A separate exit code, so that failing to change user is reported by Wait and not
        // mistaken for a finished run.
        if (!Zorv::Testing::DropToNobody())
            return 2;
        channel.Send(Settings::GetGlobalDword("Shared", 0) == 17 ? 'Y' : 'N');
        // The refused write returns normally and the child still exits with 0; the parent then
        // checks that 17 is still stored.
        Settings::SetGlobalDword("Shared", 18);
        return 0;
    });
    EXPECT_EQ(nobody.GetChannel().Receive(), 'Y');
    EXPECT_EQ(nobody.Wait(), 0);
    EXPECT_EQ(Settings::GetGlobalDword("Shared", 0), 17u);
}

// A root-owned file that holds secrets and was left open to others (an older
// version wrote it 0644) is narrowed by the first read, not only by the next
// write; a shared file and another owner's file keep their modes.
TEST_F(SettingsTest, ASecretFileOpenToOthersIsNarrowedWhenRead)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "needs root to own the file as the service does";
    // Owner 65534 stands for a file that root can read but does not own, where the mode must stay
    // 0644 although the access is OwnerOnly.
    struct Case
    {
        char const* what;
        SettingsFile::Access access;
        uid_t owner;
        mode_t after;
    } const cases[] = {
        {"root's secret file", SettingsFile::Access::OwnerOnly, 0, 0600},
        {"another owner's secret file", SettingsFile::Access::OwnerOnly, 65534, 0644},
        {"a shared file", SettingsFile::Access::Shared, 0, 0644},
    };
    QString const file = GlobalFile();
    QByteArray const name = QFile::encodeName(file);
    // Nothing has been stored through Settings yet in this test, so the folder may not exist.
    ASSERT_TRUE(QDir().mkpath(RuntimePaths::GetGlobalPreferencesDirectory()));
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(WriteTestFile(file, "[General]\nPassword=s3cret\n"));
        ASSERT_EQ(::chown(name.constData(), c.owner, c.owner), 0);
        // Sets the mode explicitly, so the starting point does not depend on the umask under which
        // the file was created.
        ASSERT_EQ(::chmod(name.constData(), 0644), 0);
        // The read itself is expected to change the mode, and it must still deliver the content.
        EXPECT_EQ(SettingsFile(file, c.access).Read().value("Password"), "s3cret");
        struct stat status{};
        ASSERT_EQ(::lstat(name.constData(), &status), 0);
        // The mask drops the file type bits of st_mode and keeps the permission bits with setuid,
        // setgid and sticky.
        EXPECT_EQ(status.st_mode & 07777, c.after);
        ASSERT_TRUE(QFile::remove(file));
    }
}

// A settings lock no other user can open, and no other process of ours can
// hold for longer than the time limit.
TEST_F(SettingsTest, GlobalLockCannotBeHeldByOtherUsersAndWaitsAreLimited)
{
    ASSERT_EQ(::chmod(RuntimePaths::GetRoot().toLocal8Bit().constData(), 0755), 0);
    // This first write also creates the lock file that is examined next.
    Settings::SetGlobalDword("Shared", 17);
    QString const lockFile = GlobalFile() + ".lock";
    struct stat status{};
    ASSERT_EQ(::lstat(QFile::encodeName(lockFile).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0600u);

    // Answers 'H' when the lock is held and 'N' when the file could not be opened or locked, then
    // waits in Receive. The descriptor stays open meanwhile, and with it the flock.
    auto holdLock = [&lockFile](ChildChannel& channel, bool asNobody) {
        if (asNobody && !Zorv::Testing::DropToNobody())
            return 2;
        int const fd = ::open(QFile::encodeName(lockFile).constData(), O_RDONLY | O_CLOEXEC);
        // A shared lock is enough to keep the parent's writer out, and a read-only descriptor is
        // enough to take it.
        channel.Send(fd >= 0 && ::flock(fd, LOCK_SH) == 0 ? 'H' : 'N');
        channel.Receive(60000);
        return 0;
    };
    ForkedChild nobody([&](ChildChannel& channel) { return holdLock(channel, true); });
    EXPECT_EQ(nobody.GetChannel().Receive(), 'N');
    EXPECT_EQ(nobody.Wait(), 0);

    LogCapture log;
    // Shortens the wait for this test; the same number appears in the expected log message.
    SettingsFile::SetLockTimeLimit(50);
    ForkedChild holder([&](ChildChannel& channel) { return holdLock(channel, false); });
    ASSERT_EQ(holder.GetChannel().Receive(), 'H');
    QByteArray const before = FileContent(GlobalFile());
    Settings::SetGlobalDword("Shared", 18);
    // The write gives up after the limit and leaves the file as it was, instead of writing without
    // the lock.
    EXPECT_EQ(FileContent(GlobalFile()), before);
    EXPECT_TRUE(log.ReadAll().contains("ERROR SettingsFile: " + GlobalFile() +
                                       " stayed locked by another process for 50 ms; the change is not stored"))
        << log.ReadAll().toStdString();
    // Once the holder has exited, the kernel has released its lock, so the write below can
    // succeed.
    EXPECT_EQ(holder.Wait(), 0);
    // The limit is set through a static function and would otherwise stay at 50 for the tests that
    // follow.
    SettingsFile::SetLockTimeLimit(5000);
    Settings::SetGlobalDword("Shared", 18);
    EXPECT_EQ(Settings::GetGlobalDword("Shared", 0), 18u);
}

// The next write would copy the link target's keys into the settings file.
TEST_F(SettingsTest, SettingsFileReplacedByALinkIsKeptAsideNotFollowed)
{
    QString const target = RuntimePaths::GetRoot() + "/elsewhere.ini";
    // The target is a well-formed settings file, so following the link would make Secret readable
    // and the check below would notice.
    ASSERT_TRUE(WriteTestFile(target, "Secret=string:from the target\n"));
    Settings::SetUserDword("K", 1);
    ASSERT_TRUE(QFile::remove(UserFile()));
    ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(UserFile()).constData()), 0);

    EXPECT_EQ(Settings::GetUserString("Secret", "none"), QString("none"));
    // The link itself is moved to the ".bad" name; the file it points to stays in place.
    EXPECT_TRUE(QFileInfo(UserFile() + ".bad").isSymLink());
    // The write creates a regular file holding K alone, and nothing of the target is carried into
    // it.
    Settings::SetUserDword("K", 2);
    EXPECT_EQ(FileContent(UserFile()), QByteArray("K=dword:2\n"));
    EXPECT_EQ(FileContent(target), QByteArray("Secret=string:from the target\n"));
}

// What the writer stores the reader takes: a value that would take the file
// past the reader's cap (each newline escaped to four bytes) is refused and
// logged once, and the file, its other values and their later changes stay.
TEST_F(SettingsTest, AChangePastTheReadersCapIsRefusedOnceAndTheOtherValuesGoOnSaving)
{
    LogCapture const log;
    Settings::SetGlobalDword("Counter", 1);
    Settings::SetGlobalString("Address", "https://update.example/");
    // At four bytes for each newline the escaped value takes 4400000 bytes, while the unescaped
    // text would have taken 1100000, so the size has to be judged after escaping.
    QString const newlines(1100000, '\n');
    Settings::SetGlobalString("Catalogue", newlines);
    // The same refused value again must not add a second log line.
    Settings::SetGlobalString("Catalogue", newlines);
    // A change after the refusals shows that the other keys are still being saved.
    Settings::SetGlobalDword("Counter", 2);

    EXPECT_LE(QFileInfo(GlobalFile()).size(), SettingsFile::MAXIMUM_SIZE);
    EXPECT_EQ(Settings::GetGlobalString("Catalogue", "none"), QString("none"));
    EXPECT_EQ(Settings::GetGlobalDword("Counter", 0), 2u);
    EXPECT_EQ(Settings::GetGlobalString("Address", ""), QString("https://update.example/"));
    EXPECT_FALSE(QFile::exists(GlobalFile() + ".bad"));
    EXPECT_EQ(log.ReadAll().count("(\"Catalogue\"...) is not stored"), 1) << log.ReadAll().toStdString();

    // At the cap exactly it is stored and read back.
    QByteArray const line = "Counter=dword:2\nAddress=string:https://update.example/\n";
    // The cap less the two lines already in the file and less the 13 bytes that surround the
    // value. Each x takes one byte, so the file ends exactly at the cap; the text in line has to
    // match the two stored values.
    QString const fill(static_cast<int>(SettingsFile::MAXIMUM_SIZE - line.size() - QByteArray("Fill=string:\n").size()),
                       'x');
    Settings::SetGlobalString("Fill", fill);
    EXPECT_EQ(QFileInfo(GlobalFile()).size(), SettingsFile::MAXIMUM_SIZE);
    EXPECT_EQ(Settings::GetGlobalString("Fill", ""), fill);
}

// Each file found unreadable is kept under a name of its own: the newest as
// ".bad", the ones before it numbered, and the one past those is removed with
// a line that says so.
TEST_F(SettingsTest, EachLaterUnreadableFileIsKeptUnderANameOfItsOwn)
{
    LogCapture const log;
    // One more than are kept, so exactly one copy has to go. With four kept, five files are
    // damaged: age 0 holds "damaged 4", age 3 holds "damaged 1", and "damaged 0" is removed.
    int const damaged = KeptAside::KEPT + 1;
    for (int i = 0; i < damaged; ++i)
    {
        ASSERT_TRUE(WriteTestFile(UserFile(), "damaged " + QByteArray::number(i) + "\n"));
        // The read is what discovers the damage and moves the file away, which frees the name for
        // the next round.
        EXPECT_EQ(Settings::GetUserDword("K", 7), 7u);
    }
    for (int age = 0; age < KeptAside::KEPT; ++age)
        EXPECT_EQ(FileContent(KeptAside::NameOf(UserFile(), age)), "damaged " + QByteArray::number(damaged - 1 - age) + "\n")
            << age;
    EXPECT_FALSE(QFile::exists(KeptAside::NameOf(UserFile(), KeptAside::KEPT)));
    EXPECT_EQ(log.ReadAll().count("removed: only the 4 newest unreadable copies"), 1) << log.ReadAll().toStdString();
}

// The log's switch may be in the very file set aside: with the log off, each
// set-aside and each removal of the oldest is said on standard error.
TEST_F(SettingsTest, WithTheLogOffEachSetAsideIsSaidOnStandardError)
{
    ASSERT_FALSE(Logger::GetInstance()->IsLogEnabled());
    QString const errors = RuntimePaths::GetRoot() + "/errors";
    // Keeps a second descriptor for the real standard error, which is put back after the loop.
    int const saved = ::dup(STDERR_FILENO);
    int const file = ::open(QFile::encodeName(errors).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(file, 0);
    ::dup2(file, STDERR_FILENO);
    ::close(file);
    // Two more than are kept: with four kept, six files are set aside and two old copies are
    // removed, so the two kinds of message have different counts.
    int const damaged = KeptAside::KEPT + 2;
    for (int i = 0; i < damaged; ++i)
    {
        WriteTestFile(UserFile(), "damaged " + QByteArray::number(i) + "\n");
        Settings::GetUserDword("K", 7);
    }
    // Flushed while the descriptor still points at the file; buffered text would otherwise go to
    // the real standard error.
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    QStringList const lines = QString::fromLocal8Bit(FileContent(errors)).split('\n', Qt::SkipEmptyParts);
    // Each line on standard error is expected to begin with the program's short name, which glibc
    // provides in this variable.
    QString const program = QString::fromLocal8Bit(program_invocation_short_name) + ": ";
    EXPECT_EQ(lines.filter(program + "ERROR SettingsFile: unreadable settings file kept aside as " + UserFile() +
                           ".bad; defaults are used")
                  .size(),
              damaged)
        << lines.join("\n").toStdString();
    EXPECT_EQ(lines.filter(program + "WARN KeptAside: " + KeptAside::NameOf(UserFile(), KeptAside::KEPT - 1) +
                           " removed: only the 4 newest unreadable copies")
                  .size(),
              damaged - KeptAside::KEPT)
        << lines.join("\n").toStdString();
}

} // namespace

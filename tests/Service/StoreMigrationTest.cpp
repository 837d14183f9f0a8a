// The stores of an earlier version, in the data folder, come to their own
// folder by copy, once, and the old files go with the content work.
#include "Service/StoreMigration.h"

#include "Basis/System/RuntimePaths.h"
#include "ModemLink/Network/NetworkProfileManager.h"
#include "ModemLink/Network/Private/ProfileFileKey.h"
#include "tests/ModemLink/Network/ProfileStoreSupport.h"
#include "tests/support/LogCapture.h"
#include "tests/support/OwnTestAgain.h"
#include "tests/support/ShortOfMemoryRun.h"
#include "tests/support/StoresFolder.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Zorv {
namespace Testing {
namespace {

using System::RuntimePaths;

char const* const Key = "NetworkProfiles.key";
char const* const Profiles = "NetworkProfiles.bin";
char const* const Former = "Profiles.bin";
char const* const Messages = "Messages.bin";

// Name to bytes; what a folder holds of the four stores.
using Files = QMap<QString, QByteArray>;

Files const OldStores{{Key, "old key"}, {Profiles, "old profiles"}, {Messages, "old messages"}};

QString OldFolder()
{
    return RuntimePaths::GetGlobalDataDirectory();
}

QString NewFolder()
{
    return RuntimePaths::GetServiceStoresDirectory();
}

void Put(QString const& folder, Files const& files)
{
    for (auto file = files.cbegin(); file != files.cend(); ++file)
        ASSERT_TRUE(WriteTestFile(folder + "/" + file.key(), file.value())) << qPrintable(file.key());
}

// The stores a folder holds, by the names they go by: a file's bytes, or what
// else stands there; a large file is not read.
Files Held(QString const& folder)
{
    Files held;
    for (char const* name : {Key, Profiles, Former, Messages})
    {
        QString const path = folder + "/" + name;
        struct stat status{};
        if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
            continue;
        held.insert(name, S_ISLNK(status.st_mode)   ? QByteArray("a link")
                          : S_ISFIFO(status.st_mode) ? QByteArray("a pipe")
                          : status.st_size > (1 << 20) ? QByteArray("a large file")
                                                     : ReadTestFile(path));
    }
    return held;
}

mode_t ModeOf(QString const& path)
{
    struct stat status{};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : 0;
}

struct MigrationCase
{
    char const* name;
    Files old;
    Files existing;
    // What the old folder holds beyond plain files, made after them.
    bool (*plant)();
    bool marked;
    Files expected;
    // The old names left once the content work has run.
    QStringList left;
    int errors;
    // What the service saves between the copy and the content work's removal.
    Files savedMeanwhile{};
    // The copy cannot write into the new folder: nothing is to be removed.
    bool copyFails = false;
};

bool LinkOldMessages()
{
    return WriteTestFile(OldFolder() + "/elsewhere", "linked messages") &&
           QFile::link(OldFolder() + "/elsewhere", OldFolder() + "/" + Messages);
}

bool LinkOldKey()
{
    return WriteTestFile(OldFolder() + "/elsewhere", "linked key") &&
           QFile::link(OldFolder() + "/elsewhere", OldFolder() + "/" + Key);
}

bool StrangersOldMessages()
{
    return WriteTestFile(OldFolder() + "/" + Messages, "his messages") &&
           ::chown(QFile::encodeName(OldFolder() + "/" + Messages).constData(), 65534, 65534) == 0;
}

// Opened without O_NONBLOCK, a pipe with no writer would hold the start.
bool PipeAsOldMessages()
{
    return ::mkfifo(QFile::encodeName(OldFolder() + "/" + Messages).constData(), 0600) == 0;
}

// An honest store larger than the memory left (in a short-of-memory run),
// sparse, so that it takes no disk.
bool LargeOldMessages()
{
    QFile file(OldFolder() + "/" + Messages);
    return file.open(QIODevice::WriteOnly) && file.resize(qint64(3) << 29);
}

// Not a folder, so that nothing can be looked up in it.
bool FileAsTheNewFolder()
{
    return QDir(NewFolder()).removeRecursively() && WriteTestFile(NewFolder(), "not a folder");
}

Files With(Files files, QString const& name, QByteArray const& bytes)
{
    files.insert(name, bytes);
    return files;
}

Files Without(Files files, QString const& name)
{
    files.remove(name);
    return files;
}

std::vector<MigrationCase> const& Cases()
{
    static std::vector<MigrationCase> const cases{
        {"OldOnly", With(OldStores, Former, "old former"), {}, nullptr, false,
         With(OldStores, Former, "old former"), {}, 0},
        {"NewOnly", {}, {{Key, "new key"}, {Messages, "new messages"}}, nullptr, false,
         {{Key, "new key"}, {Messages, "new messages"}}, {}, 0},
        {"BothTheMissingCopiedTheNewKept", OldStores, {{Key, "old key"}, {Messages, "new messages"}}, nullptr, false,
         {{Key, "old key"}, {Profiles, "old profiles"}, {Messages, "new messages"}}, {}, 0},
        {"KilledAfterTheKey", OldStores, {{Key, "old key"}}, nullptr, false, OldStores, {}, 0},
        {"KilledAfterTheKeyAndTheProfiles", OldStores, Without(OldStores, Messages), nullptr, false, OldStores, {}, 0},
        {"KilledBeforeTheMarker", OldStores, OldStores, nullptr, false, OldStores, {}, 0},
        {"ATemporaryFileLeftBehind", OldStores, {{Key, "old key"}, {"NetworkProfiles.bin.1x9zq0.tmp", "old pro"}},
         nullptr, false, OldStores, {}, 0},
        {"OldOnlyThenSavedTheOldGo", OldStores, {}, nullptr, false, OldStores, {}, 0,
         {{Profiles, "new profiles"}, {Messages, "new messages"}}},
        {"ProfilesWithAnotherKeyStayWithIt", OldStores, {{Key, "new key"}}, nullptr, false,
         {{Key, "new key"}, {Messages, "old messages"}}, {Key, Profiles}, 1},
        {"ProfilesWithAnotherKeyStayThoughNewOnesAreSaved", OldStores, {{Key, "new key"}}, nullptr, false,
         {{Key, "new key"}, {Messages, "old messages"}}, {Key, Profiles}, 1, {{Profiles, "new profiles"}}},
        {"TheOldKeyALinkSoTheProfilesStay", Without(OldStores, Key), {}, &LinkOldKey, false,
         {{Messages, "old messages"}}, {Key, Profiles}, 2},
        {"TheOldKeyALinkSoTheProfilesStayThoughNewOnesAreSaved", Without(OldStores, Key), {}, &LinkOldKey, false,
         {{Messages, "old messages"}}, {Key, Profiles}, 2, {{Key, "new key"}, {Profiles, "new profiles"}}},
        {"TheOldStoreALink", Without(OldStores, Messages), {}, &LinkOldMessages, false, Without(OldStores, Messages),
         {Messages}, 1},
        {"TheOldStoreAnotherUsers", Without(OldStores, Messages), {}, &StrangersOldMessages, false,
         Without(OldStores, Messages), {Messages}, 1},
        {"TheOldStoreAPipe", Without(OldStores, Messages), {}, &PipeAsOldMessages, false,
         Without(OldStores, Messages), {Messages}, 1},
        {"TheOldStoreTooLargeForTheMemory", Without(OldStores, Messages), {}, &LargeOldMessages, false,
         Without(OldStores, Messages), {Messages}, 1},
        {"TheNewFolderNoFolderSoNothingGoes", OldStores, {}, &FileAsTheNewFolder, false, {}, {Key, Profiles, Messages},
         1, {}, true},
        {"MarkedTheOldNotLookedAt", OldStores, {}, nullptr, true, {}, {Key, Profiles, Messages}, 0},
    };
    return cases;
}

class StoreMigrationTest : public testing::TestWithParam<MigrationCase>
{
};

std::string CaseName(testing::TestParamInfo<MigrationCase> const& info)
{
    return info.param.name;
}

void PrintTo(MigrationCase const& value, std::ostream* stream)
{
    *stream << value.name;
}

INSTANTIATE_TEST_SUITE_P(, StoreMigrationTest, testing::ValuesIn(Cases()), CaseName);

TEST_P(StoreMigrationTest, CopiesEachMissingStoreOnceThenTheOldGo)
{
    MigrationCase const& row = GetParam();
    if (row.plant == &StrangersOldMessages && ::geteuid() != 0)
        GTEST_SKIP() << "needs root to give a file to another user";
    if (row.plant == &LargeOldMessages && !ShortOfMemoryRun::IsInside())
    {
        if (!ShortOfMemoryRun::IsAvailable())
            GTEST_SKIP() << "needs the address sanitizer's allocator to refuse a large block";
        int exitCode = -1;
        QByteArray const output = ShortOfMemoryRun::Run(CurrentTestName(), exitCode);
        EXPECT_EQ(exitCode, 0) << output.toStdString();
        EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
        return;
    }
    ASSERT_TRUE(MakeStoresFolder());
    ASSERT_NO_FATAL_FAILURE(Put(OldFolder(), row.old));
    ASSERT_NO_FATAL_FAILURE(Put(NewFolder(), row.existing));
    if (row.plant != nullptr)
    {
        ASSERT_TRUE(row.plant());
    }
    if (row.marked)
    {
        ASSERT_TRUE(WriteTestFile(NewFolder() + "/" + StoreMigration::MARKER_FILENAME, "removed\n"));
    }
    Files const oldBefore = Held(OldFolder());
    LogCapture log;
    StoreMigration const migration(OldFolder(), NewFolder());

    bool const removalLeft = migration.CopyOnce();
    EXPECT_EQ(Held(NewFolder()), row.expected);
    for (QString const& name : row.expected.keys())
    {
        if (!row.existing.contains(name))
        {
            EXPECT_EQ(ModeOf(NewFolder() + "/" + name), 0600u) << qPrintable(name);
        }
    }
    EXPECT_EQ(Held(OldFolder()), oldBefore) << "the copy moves nothing";
    EXPECT_EQ(removalLeft, !row.marked && !row.copyFails);
    ASSERT_NO_FATAL_FAILURE(Put(NewFolder(), row.savedMeanwhile));
    if (removalLeft)
        migration.RemoveOldFiles();
    QStringList left = row.left;
    left.sort();
    EXPECT_EQ(Held(OldFolder()).keys(), left);
    EXPECT_EQ(log.ReadAll().count("ERROR"), row.errors) << qPrintable(log.ReadAll());

    // The next start neither copies again nor looks at the old folder.
    Put(OldFolder(), {{Former, "a downgrade's profiles"}});
    EXPECT_FALSE(migration.CopyOnce());
    Files kept = row.expected;
    for (auto saved = row.savedMeanwhile.cbegin(); saved != row.savedMeanwhile.cend(); ++saved)
        kept.insert(saved.key(), saved.value());
    EXPECT_EQ(Held(NewFolder()), kept);
}

// The former profile file, copied, is converted into the profiles at the
// start and removed from the new folder; a start killed before the content
// work copies it not again, and the content work then takes the old one.
TEST(StoreMigrationFormerTest, AConvertedFormerFileIsNotCopiedBack)
{
    ASSERT_TRUE(MakeStoresFolder());
    QByteArray const former = FormerFile("a", {{"a", MakeProfile("a", "A")}});
    ASSERT_NO_FATAL_FAILURE(Put(OldFolder(), {{Former, former}}));
    StoreMigration const migration(OldFolder(), NewFolder());
    ASSERT_TRUE(migration.CopyOnce());
    EXPECT_EQ(Held(NewFolder()), (Files{{Former, former}}));
    {
        Network::NetworkProfileManager profiles;
        profiles.Load(QString(), NewFolder() + "/" + Profiles);
        EXPECT_EQ(profiles.GetSortedProfileList().size(), 1);
    }
    EXPECT_FALSE(Held(NewFolder()).contains(Former));

    ASSERT_TRUE(migration.CopyOnce());
    EXPECT_FALSE(Held(NewFolder()).contains(Former));
    migration.RemoveOldFiles();
    EXPECT_EQ(Held(OldFolder()), Files());
}

} // namespace
} // namespace Testing
} // namespace Zorv

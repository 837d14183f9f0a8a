// The actions file: its grammar's edges as one table, read from signed content.
#include "Basis/System/RuntimePaths.h"
#include "tests/FixAssist/FixAssistFixture.h"

#include "tests/support/RunUntil.h"

#include <csignal>
#include <sys/resource.h>

namespace Zorv {
namespace Testing {
namespace {

using Localization::LANGUAGE_English;
using Localization::LANGUAGE_Russian;

// One file and what must come of it. The entries of listed read "id:name" in list order; errors
// holds the texts expected after "ERROR ", and their number must match the log's exactly, so an
// empty list means a silent load.
struct ActionsCase
{
    char const* what;
    QByteArray file;
    Localization::LANGUAGE language;
    QStringList listed;
    QStringList errors;
};

// A group that is valid in English. The command is the program named true, not a flag. Extra lines
// go in at the end, and the closing newline lets groups be joined with +.
QByteArray Cmd(QByteArray const& group, QByteArray const& id, QByteArray const& more = {})
{
    return "[" + group + "]\ntype=cmd\nid=" + id + "\nname_en_US=" + group + "\ncommand=true\n" + more + "\n";
}

class TroubleshootManagerActionsTest : public FixAssistFixture
{};

TEST_F(TroubleshootManagerActionsTest, TheFilesEdgesAsOneTable)
{
    // The same two groups are read in both languages. English refuses the one with just a Russian
    // name; Russian takes both and falls back to the English name for the other.
    QByteArray const russianGroups = "[OnlyRussian]\ntype=cmd\nid=2\nname_ru_RU=" + QString::fromUtf8("Ру").toUtf8() +
                                     "\ncommand=true\n[OnlyEnglish]\ntype=cmd\nid=1\nname_en_US=En\ncommand=true\n";
    // The edges that surprise: types are matched by exact case and others are skipped without an
    // error; the files of one and two bytes are shorter than a byte-order mark; an id that is a
    // word counts as 0 while a missing one is invalid; an empty name is accepted, an empty command
    // is not; an unquoted comma turns the command into a list, which makes the group invalid;
    // equal ids are both kept.
    QList<ActionsCase> const cases = {
        {"sorted by id, a negative one first", Cmd("C", "30") + Cmd("A", "5") + Cmd("B", "12") + Cmd("D", "-3"),
         LANGUAGE_English, {"-3:D", "5:A", "12:B", "30:C"}, {}},
        {"a byte-order mark", "\xEF\xBB\xBF" + Cmd("First", "1") + Cmd("Second", "2"), LANGUAGE_English,
         {"1:First", "2:Second"}, {}},
        {"a file of two bytes", "[A", LANGUAGE_English, {}, {}},
        {"a file of one byte", "\xEF", LANGUAGE_English, {}, {}},
        {"other types skipped silently",
         "[A]\ntype=Cmd\nid=1\nname_en_US=A\ncommand=true\n[B]\ntype=command\nid=2\nname_en_US=B\ncommand=true\n"
         "[C]\nid=3\nname_en_US=C\ncommand=true\n",
         LANGUAGE_English, {}, {}},
        {"a command missing or empty", "[A]\ntype=cmd\nid=1\nname_en_US=A\n[B]\ntype=cmd\nid=2\nname_en_US=B\ncommand=\n",
         LANGUAGE_English, {}, {"Invalid settings group 'A'", "Invalid settings group 'B'"}},
        {"no id is invalid, a word reads as 0", "[A]\ntype=cmd\nname_en_US=A\ncommand=true\n" + Cmd("B", "abc"),
         LANGUAGE_English, {"0:B"}, {"Invalid settings group 'A'"}},
        {"names in English", russianGroups, LANGUAGE_English, {"1:En"}, {"Invalid settings group 'OnlyRussian'"}},
        {"names in Russian, English as fallback", russianGroups, LANGUAGE_Russian,
         {"1:En", "2:" + QString::fromUtf8("Ру")}, {}},
        {"an empty name", "[A]\ntype=cmd\nid=1\nname_en_US=\ncommand=true\n", LANGUAGE_English, {"1:"}, {}},
        {"a firmware action needs its device",
         "[F]\ntype=update_samsung_firmware\nid=7\nname_en_US=F\ndevice_name=E3372\n"
         "[G]\ntype=update_samsung_firmware\nid=8\nname_en_US=G\n",
         LANGUAGE_English, {"7:F"}, {"Invalid settings group 'G'"}},
        {"\"General\" holds top-level keys", "[General]\ntype=cmd\nid=1\nname_en_US=G\ncommand=true\n" + Cmd("B", "2"),
         LANGUAGE_English, {"2:B"}, {}},
        {"a comma makes a list, quotes keep one text",
         "[A]\ntype=cmd\nid=1\nname_en_US=A\ncommand=echo a, b\n[B]\ntype=cmd\nid=2\nname_en_US=B\n"
         "command=\"echo a, b\"\n",
         LANGUAGE_English, {"2:B"}, {"Invalid settings group 'A'"}},
        {"the same id twice", Cmd("A", "4") + Cmd("B", "4"), LANGUAGE_English, {"4:A", "4:B"}, {}}};
    for (int i = 0; i < cases.size(); ++i)
    {
        ActionsCase const& test = cases[i];
        // Each case gets a folder with a higher number than the one before, Content.100 for the
        // first and Content.113 for the last, and the manager is expected to settle on it.
        QString const content = QString("Content.%1").arg(100 + i);
        WriteContent(content, test.file);
        Support::TroubleshootManager* manager = LoadManager(test.language);
        EXPECT_EQ(manager->GetContentDir(), installLocation_ + content);
        EXPECT_EQ(Listed(manager), test.listed) << test.what;
        QString const logged = log_.ReadAll();
        for (QString const& error : test.errors)
            EXPECT_TRUE(logged.contains("ERROR " + error)) << test.what << "\n" << qPrintable(logged);
        // Counting catches errors that no case expects; the search above would miss them.
        EXPECT_EQ(logged.count("ERROR"), test.errors.size()) << test.what << "\n" << qPrintable(logged);
        // The instance goes first, so that the next case loads its own file. The log is emptied
        // after it, so lines written while it was going are not counted against that case either.
        Support::TroubleshootManager::DeleteInstance();
        QFile::resize(log_.GetPath(), 0);
    }
}

TEST_F(TroubleshootManagerActionsTest, TheFlagsOfACommandAction)
{
    // The flags decide the arguments: a root action goes through pkexec.
    WriteContent("Content", "[A]\ntype=cmd\nid=1\nname_en_US=A\ncommand=true\nrun_as_admin=2\n"
                            "[B]\ntype=cmd\nid=2\nname_en_US=B\ncommand=true\nrun_as_admin=true\n");
    // Read as Qt booleans, both 2 and the word "true" would count as set. The test expects one run
    // through pkexec and one direct run, whose program happens to be called true as well.
    Support::TroubleshootManager* manager = LoadManager();
    QStringList programs;
    // Connected before the actions run. The exit code is ignored because RunEnded also reports a
    // program that could not start, and the program's name is all that matters here.
    QObject::connect(&manager->GetHelper(), &Support::TroubleshootHelper::RunEnded,
                     [&](QString const& program, int) { programs << program; });
    for (Support::TroubleshootAction* action : *manager->TryGetActions())
        action->Run();
    ASSERT_TRUE(RunUntil([&] { return programs.size() == 2; }));
    // The two processes may end in either order, so the names are sorted before the comparison.
    programs.sort();
    EXPECT_EQ(programs, QStringList({System::RuntimePaths::GetPkexecPath(), "true"}));
}

TEST_F(TroubleshootManagerActionsTest, UntrustedOrMissingFilesLoadNothingAndTheProgramGoesOn)
{
    // Unsigned, then signed and changed afterwards: the secure open refuses both.
    WriteContent("Content.1", Cmd("A", "1"), false);
    // "<null>" stands for no list at all, which refused content gives; a missing file, further
    // down, gives an empty list instead.
    EXPECT_EQ(Listed(LoadManager()), QStringList({"<null>"}));
    EXPECT_TRUE(log_.ReadAll().contains("ERROR Can not open file '" + installLocation_ +
                                        "Content.1/FixAssistData/actions.ini'"));
    Support::TroubleshootManager::DeleteInstance();

    WriteContent("Content.2", Cmd("A", "1"));
    // Appending leaves the signed bytes as they were and adds a group behind them. The whole file
    // must be refused, including the group that was signed.
    QFile changed(installLocation_ + "Content.2/FixAssistData/actions.ini");
    ASSERT_TRUE(changed.open(QIODevice::Append));
    changed.write(Cmd("Evil", "2"));
    changed.close();
    Support::TroubleshootManager* manager = LoadManager();
    EXPECT_EQ(manager->TryGetActions(), nullptr);
    EXPECT_TRUE(log_.ReadAll().contains("WARN  TroubleshootManager: The FixAssistData directory is not trusted"));
    Support::TroubleshootManager::DeleteInstance();

    // With both numbered folders gone, the manager falls back to the plain Content folder, which
    // the path in the error shows.
    QDir(installLocation_ + "Content.2").removeRecursively();
    QDir(installLocation_ + "Content.1").removeRecursively();
    EXPECT_EQ(Listed(LoadManager()), QStringList());
    EXPECT_TRUE(log_.ReadAll().contains("ERROR Configuration file '" + installLocation_ +
                                        "Content/FixAssistData/actions.ini' does not exist"));
}

TEST_F(TroubleshootManagerActionsTest, AShortWriteOfThePrivateCopyLoadsNothing)
{
    // The two groups are equally long, so half the size is exactly the first one. A copy cut there
    // would still be a well-formed file with action A, and accepting it would go unnoticed; hence
    // the test demands an empty list.
    QByteArray const actions = Cmd("A", "1") + Cmd("B", "2");
    // Written before the limit is set, which would otherwise cut this file short too.
    WriteContent("Content", actions);
    // Files of this process may not grow past the first group: the copy's write comes up short.
    struct rlimit const unlimited{RLIM_INFINITY, RLIM_INFINITY};
    // Just the soft limit drops. The hard one stays unlimited, so the process may raise the soft
    // limit again without special rights.
    struct rlimit const small{static_cast<rlim_t>(actions.size() / 2), RLIM_INFINITY};
    ::signal(SIGXFSZ, SIG_IGN);
    // With SIGXFSZ ignored, a write past the limit comes up short or fails; by default the signal
    // would kill the test process.
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    Support::TroubleshootManager* manager = LoadManager();
    // Kept in a variable so that the limit is lifted before anything is checked: it holds for
    // every file this process writes, a test report included.
    QStringList const listed = Listed(manager);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &unlimited), 0);
    EXPECT_EQ(listed, QStringList());
    Support::TroubleshootManager::DeleteInstance();
    // The same content loads in full once the limit is gone, so the short write alone caused the
    // empty list.
    EXPECT_EQ(Listed(LoadManager()), QStringList({"1:A", "2:B"}));
}

} // namespace
} // namespace Testing
} // namespace Zorv

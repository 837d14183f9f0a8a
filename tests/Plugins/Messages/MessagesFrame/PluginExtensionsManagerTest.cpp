// The plug-ins' skin binding, through the messages manager and stub messages
// skins beside the real libraries, and the update and summary managers
// without skins of their own.
#include "Basis/System/DynamicLibrary.h"
#include "Plugins/Messages/MessagesFrame/Localization/MessagesLocalizationManager.h"
#include "Plugins/Messages/MessagesFrame/Localization/MessagesResourceManager.h"
#include "Plugins/Messages/MessagesFrame/MessagesExtensionsManager.h"
#include "Plugins/Summary/SummaryFrame/Localization/SummaryLocalizationManager.h"
#include "Plugins/Summary/SummaryFrame/Localization/SummaryResourceManager.h"
#include "Plugins/Summary/SummaryFrame/SummaryExtensionsManager.h"
#include "Plugins/Update/UpdateFrame/Localization/UpdateLocalizationManager.h"
#include "Plugins/Update/UpdateFrame/Localization/UpdateResourceManager.h"
#include "Plugins/Update/UpdateFrame/UpdateExtensionsManager.h"
#include "tests/support/AssertRecorder.h"
#include "tests/support/LogCapture.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/StubMessagesSkin.h"

#include <QRegularExpression>
#include <dlfcn.h>
#include <gtest/gtest.h>

using Zorv::MessagesExtensionsManager;
using Zorv::Localization::LANGUAGE_English;
using Zorv::Localization::LANGUAGE_Russian;
using Zorv::Localization::MessagesLocalizationManager;
using Zorv::Localization::MessagesResourceManager;
using namespace Zorv::Testing;

namespace {

using StubJournalFunction = QStringList const* (*)();

// A template, because the three managers are separate types that offer the same six entry members.
template <typename Manager>
bool AllEntriesAre(Manager const& skin, bool set)
{
    QList<bool> const bound{skin.CreateResourceManager != nullptr,    skin.GetResourceManager != nullptr,
                            skin.ResetLocalizationManager != nullptr, skin.GetLocalizationManager != nullptr,
                            skin.InitializeExtension != nullptr,      skin.DeinitializeExtension != nullptr};
    // Holds when all six agree with set. With five of six bound it is false for true as well as
    // for false, so a half-bound skin fails either expectation.
    return bound.count(set) == bound.size();
}

// The manager's instance and its library file name belong to the whole process, so a test that
// changes them affects the next one. The destructor puts both back.
class PluginExtensionsManagerTest : public testing::Test
{
protected:
    ~PluginExtensionsManagerTest() override
    {
        // Does nothing if the test has already deleted the manager.
        MessagesExtensionsManager::DeleteInstance();
        MessagesExtensionsManager::SetLibraryFileName("libMessagesSkin.so");
    }

    // The result is not null even when the skin could not be bound; whether it was is told by
    // IsBound.
    static MessagesExtensionsManager* LoadSkin(char const* fileName)
    {
        // The name has to be set first, since CreateInstance loads whichever file is named at that
        // moment.
        MessagesExtensionsManager::SetLibraryFileName(fileName);
        MessagesExtensionsManager::CreateInstance();
        return MessagesExtensionsManager::GetInstance();
    }

    // Whether the file at the skin path is mapped in this process now.
    static bool IsSkinMapped()
    {
        QByteArray const path = MessagesExtensionsManager::GetLibraryPath().toLocal8Bit();
        // RTLD_NOLOAD loads nothing: it gives a handle just when the library is already in the
        // process. That handle counts as one more reference, so it must be closed again, or the
        // check itself would keep the skin mapped and later checks would see it.
        void* handle = dlopen(path.constData(), RTLD_NOW | RTLD_NOLOAD);
        if (handle != nullptr)
            dlclose(handle);
        return handle != nullptr;
    }

    // The entry-point calls the loaded stub has seen.
    static QStringList StubJournal()
    {
        // Opening the same path again yields the library already mapped, and so the journal that
        // the manager's calls have filled. With no skin loaded it would start a fresh copy with an
        // empty one. The list is copied out before the handle goes.
        Zorv::System::DynamicLibrary stub(MessagesExtensionsManager::GetLibraryPath());
        auto journal = reinterpret_cast<StubJournalFunction>(stub.GetSymbol("StubSkinJournal"));
        return journal != nullptr ? *journal() : QStringList();
    }

    // Grows through the whole test. Callers note its size beforehand and use mid() to look at the
    // lines added since.
    QStringList ErrorLines() const { return log_.ReadAll().split('\n').filter(QRegularExpression(" ERROR ")); }

    LogCapture log_;
    AssertRecorder asserts_;
};

TEST_F(PluginExtensionsManagerTest, BindsAllSixEntryPointsOrNoneAndClosesASkinThatDoesNotBind)
{
    struct Case
    {
        char const* fileName;
        bool bound;
        char const* missing; // what the manager's ERROR line names besides the file
    };
    // The three outcomes of loading: six entry points found, five of the six found, and no file at
    // all.
    Case const cases[] = {
        {StubMessagesSkinFileName, true, nullptr},
        {StubMessagesSkinFiveExportsFileName, false, "lacks DeinitializeMessagesExtension;"},
        {"libNoSuchMessagesSkin.so", false, "cannot be loaded;"},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.fileName);
        // The recorders are shared by the three cases, so each case looks just at what it has
        // added itself.
        int const reportsBefore = asserts_.GetReports().size();
        int const errorsBefore = ErrorLines().size();
        MessagesExtensionsManager* skin = LoadSkin(c.fileName);
        ASSERT_NE(skin, nullptr);
        EXPECT_EQ(skin->IsBound(), c.bound);
        // For the stub with five exports this expects six null pointers: the five that were found
        // must be dropped as well.
        EXPECT_TRUE(AllEntriesAre(*skin, c.bound));
        // Checked while the manager still exists, so a skin that does not bind has to be closed
        // during loading and not on deletion.
        EXPECT_EQ(IsSkinMapped(), c.bound);

        QStringList const reports = asserts_.GetReports().mid(reportsBefore);
        // Lines from other sources are left out, so the count below concerns the manager's own
        // words.
        QStringList const errors = ErrorLines().mid(errorsBefore).filter("MessagesExtensionsManager: ");
        if (c.bound)
        {
            EXPECT_EQ(reports, QStringList());
            EXPECT_EQ(errors, QStringList());
        }
        else
        {
            // Exactly one report, matched with any line number, so the test does not depend on
            // where the check stands in the source.
            ASSERT_EQ(reports.size(), 1);
            EXPECT_TRUE(reports[0].contains(QRegularExpression("\nMessagesExtensionsManager\\.cpp\\(\\d+\\):\n"
                                                               "Cannot load MessagesSkin extension$")))
                << reports[0].toStdString();
            ASSERT_EQ(errors.size(), 1);
            // The line has to name the full path and the reason, as in "<path> cannot be loaded;",
            // so a missing file can be told from an incomplete skin.
            EXPECT_TRUE(errors[0].contains(MessagesExtensionsManager::GetLibraryPath() + " " + c.missing)) << errors[0].toStdString();
        }
        // Each case has to end without an instance, or the next CreateInstance would just report
        // the second one. For the bound case this is also the step that unmaps the skin.
        MessagesExtensionsManager::DeleteInstance();
        EXPECT_FALSE(IsSkinMapped());
    }
}

// Runs one manager type through a failed load and leaves its static file name at the missing
// library. The caller has to put the name back.
template <typename Manager>
void ExpectUnboundWithoutItsSkin(AssertRecorder const& asserts, char const* source, char const* message)
{
    int const reportsBefore = asserts.GetReports().size();
    Manager::SetLibraryFileName("libNoSuchSkin.so");
    Manager::CreateInstance();
    Manager* skin = Manager::GetInstance();
    ASSERT_NE(skin, nullptr);
    EXPECT_FALSE(skin->IsBound());
    EXPECT_TRUE(AllEntriesAre(*skin, false));
    QStringList const reports = asserts.GetReports().mid(reportsBefore);
    ASSERT_EQ(reports.size(), 1);
    // The leading line break and the bracket pin the whole file name, so a report from another
    // manager whose name merely ends alike does not match.
    EXPECT_TRUE(reports[0].contains(QString("\n%1(").arg(source))) << reports[0].toStdString();
    EXPECT_TRUE(reports[0].endsWith(QString("):\n%1").arg(message))) << reports[0].toStdString();
    Manager::DeleteInstance();
}

TEST_F(PluginExtensionsManagerTest, EachPluginsManagerLoadsItsOwnSkinAndReportsInItsOwnWords)
{
    // The default names are read first, because the helper below overwrites them.
    EXPECT_TRUE(MessagesExtensionsManager::GetLibraryPath().endsWith("/libMessagesSkin.so"));
    EXPECT_TRUE(Zorv::UpdateExtensionsManager::GetLibraryPath().endsWith("/libUpdateSkin.so"));
    EXPECT_TRUE(Zorv::SummaryExtensionsManager::GetLibraryPath().endsWith("/libSummarySkin.so"));
    ExpectUnboundWithoutItsSkin<MessagesExtensionsManager>(asserts_, "MessagesExtensionsManager.cpp",
                                                           "Cannot load MessagesSkin extension");
    ExpectUnboundWithoutItsSkin<Zorv::UpdateExtensionsManager>(asserts_, "UpdateExtensionsManager.cpp",
                                                               "Cannot load UpdateSkin extension");
    ExpectUnboundWithoutItsSkin<Zorv::SummaryExtensionsManager>(asserts_, "SummaryExtensionsManager.cpp",
                                                                "Cannot load SummarySkin extension");
    // The fixture's destructor restores the messages manager alone, so these two names are put
    // back here.
    Zorv::UpdateExtensionsManager::SetLibraryFileName("libUpdateSkin.so");
    Zorv::SummaryExtensionsManager::SetLibraryFileName("libSummarySkin.so");
}

TEST_F(PluginExtensionsManagerTest, ASecondInstanceIsReportedOnceAndTheSkinStaysBound)
{
    LoadSkin(StubMessagesSkinFileName);
    // Gives the skin a state of its own, Russian, that would be lost if the second CreateInstance
    // loaded it afresh.
    MessagesResourceManager::CreateInstance(LANGUAGE_Russian);
    MessagesExtensionsManager::CreateInstance();

    // The second call leaves the first instance in place and makes one report.
    ASSERT_EQ(asserts_.GetReports().size(), 1);
    EXPECT_TRUE(asserts_.GetReports()[0].contains("Expression: instance_.isNull()"));
    EXPECT_TRUE(MessagesExtensionsManager::GetInstance()->IsBound());
    EXPECT_TRUE(IsSkinMapped());
    // The skin was never unloaded in between: its state lives on.
    MessagesResourceManager* resources = MessagesResourceManager::GetInstance();
    ASSERT_NE(resources, nullptr);
    EXPECT_EQ(resources->GetLanguage(), LANGUAGE_Russian);
    // A reloaded skin would show an empty journal. The one entry, with 2 for Russian, is from
    // before the second CreateInstance.
    EXPECT_EQ(StubJournal(), QStringList{"CreateMessagesResourceManager(2)"});
}

TEST_F(PluginExtensionsManagerTest, DeleteTwiceDoesNothingTheSecondTimeAndGetInstanceThenReportsNull)
{
    LoadSkin(StubMessagesSkinFileName);
    MessagesExtensionsManager::DeleteInstance();
    // The manager held the last reference to the skin, so deleting it unmaps the file.
    EXPECT_FALSE(IsSkinMapped());
    MessagesExtensionsManager::DeleteInstance();
    EXPECT_EQ(asserts_.GetReports(), QStringList());

    // Asking without an instance is answered with null and one report, while deleting without one,
    // just above, is silent.
    EXPECT_EQ(MessagesExtensionsManager::GetInstance(), nullptr);
    ASSERT_EQ(asserts_.GetReports().size(), 1);
    EXPECT_TRUE(asserts_.GetReports()[0].contains("Expression: !instance_.isNull()"));
}

TEST_F(PluginExtensionsManagerTest, ForwardersPassTheLanguageAndReturnTheSkinsOwnManagers)
{
    MessagesExtensionsManager* skin = LoadSkin(StubMessagesSkinFileName);
    // The second round runs on managers that already exist, so it shows that creating and
    // resetting replace the language instead of keeping the first.
    for (auto language : {LANGUAGE_English, LANGUAGE_Russian})
    {
        MessagesResourceManager::CreateInstance(language);
        MessagesLocalizationManager::ResetInstance(language);
        MessagesResourceManager* resources = MessagesResourceManager::GetInstance();
        MessagesLocalizationManager* texts = MessagesLocalizationManager::GetInstance();
        ASSERT_NE(resources, nullptr);
        ASSERT_NE(texts, nullptr);
        // Comparing pointers with the skin's own entries shows that the forwarders hand out the
        // skin's objects and keep none themselves.
        EXPECT_EQ(resources, skin->GetResourceManager());
        EXPECT_EQ(texts, skin->GetLocalizationManager());
        EXPECT_EQ(resources->GetLanguage(), language);
        EXPECT_EQ(texts->GetLanguage(), language);
    }
    skin->InitializeExtension();
    skin->DeinitializeExtension();
    // The skin is still bound here, so this null comes from the skin, which no longer has a
    // resource manager. It is not the unbound case, and nothing is reported.
    EXPECT_EQ(MessagesResourceManager::GetInstance(), nullptr);
    // Entries stand in call order, with 1 for English and 2 for Russian. The Get calls made above
    // leave no trace in the journal.
    EXPECT_EQ(StubJournal(),
              (QStringList{"CreateMessagesResourceManager(1)", "ResetMessagesLocalizationManager(1)",
                           "CreateMessagesResourceManager(2)", "ResetMessagesLocalizationManager(2)",
                           "InitializeMessagesExtension()", "DeinitializeMessagesExtension()"}));
    EXPECT_EQ(asserts_.GetReports(), QStringList());
}

TEST_F(PluginExtensionsManagerTest, WithoutABoundSkinTheForwardersCallNothingAndGiveNull)
{
    // This stub lacks just DeinitializeMessagesExtension, so the four entries used below do exist
    // in its file. The nulls therefore show that the manager refuses the skin as a whole, not that
    // the functions are missing.
    LoadSkin(StubMessagesSkinFiveExportsFileName);
    // Counted after loading, because the failed load logs an error itself.
    int const errorsBefore = ErrorLines().size();

    MessagesResourceManager::CreateInstance(LANGUAGE_Russian);
    MessagesLocalizationManager::ResetInstance(LANGUAGE_Russian);
    EXPECT_EQ(MessagesResourceManager::GetInstance(), nullptr);
    EXPECT_EQ(MessagesLocalizationManager::GetInstance(), nullptr);

    QStringList const errors = ErrorLines().mid(errorsBefore);
    // One line for each of the four calls, in the order they were made.
    ASSERT_EQ(errors.size(), 4);
    // The lines name the skin's entry points, not the forwarding methods that were called.
    char const* const entries[] = {"CreateMessagesResourceManager", "ResetMessagesLocalizationManager",
                                   "GetMessagesResourceManager", "GetMessagesLocalizationManager"};
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(errors[i].contains(QString("MessagesExtensionsManager: %1 called while no skin is bound")
                                           .arg(entries[i])))
            << errors[i].toStdString();
}

} // namespace

/*
 * Checks the statistics events that UpdatesManager raises. The fixture registers Record on the
 * static StatisticsEvent, so whatever is raised during a test lands in raised_ in order, and the
 * tests compare the names and payloads found there. The first tests call the raise methods
 * directly to pin the payload's keys, types and texts. The last ones place pending installs on
 * disk, run the service start or setup entry points, and look at what those report.
 */
#include "Service/Update/UpdatesManager.h"
#include "tests/Service/Update/InstallFixture.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

namespace UpdateStatisticsEventTesting {

using namespace UpdateInstallTesting;
using Zorv::Update::UpdatesManager;

struct Raised
{
    QString name;
    QVariantMap data;
};

// Subscribed to the statistics event for the test's length.
class UpdateStatisticsEventTest : public InstallFixture
{
protected:
    void SetUp() override
    {
        InstallFixture::SetUp();
        // Added after the base set-up, so nothing raised during that step is recorded.
        UpdatesManager::StatisticsEvent.Add({this, &UpdateStatisticsEventTest::Record});
    }

    void TearDown() override
    {
        // The event is static and outlives the fixture: a handler left behind would point to a
        // destroyed object. After the test that unsubscribes by itself, this is a second removal
        // of the same handler.
        Unsubscribe();
        InstallFixture::TearDown();
    }

    void Unsubscribe() { UpdatesManager::StatisticsEvent.Remove({this, &UpdateStatisticsEventTest::Record}); }

    void Record(QString const& name, QVariantMap const& data) { raised_.append({name, data}); }

    // Builds one element of the expected "Items" list: a map whose single key "Item" holds the map
    // of fields. Type and version are compared as text.
    static QVariantMap ItemEntry(QString const& id, QString const& type, bool isNew, QString const& md5,
                                 QString const& version)
    {
        return {{"Item",
                 QVariantMap{{"Id", id}, {"Type", type}, {"IsNew", isNew}, {"Md5", md5}, {"Version", version}}}};
    }

    QList<Raised> raised_;
};

TEST_F(UpdateStatisticsEventTest, CountEventsCarryExactlyTheFourCountsAsIntegers)
{
    struct Case
    {
        // One pointer type fits all three because the methods are static and take the same
        // argument.
        void (*raise)(UpdateItemsCount const&);
        char const* name;
    } const cases[] = {
        {&UpdatesManager::RaiseUpdateCheckStatisticsEvent, "UpdateCheck"},
        {&UpdatesManager::RaiseDownloadProgressStatisticsEvent, "DownloadProgress"},
        {&UpdatesManager::RaiseDownloadCompletedStatisticsEvent, "DownloadCompleted"},
    };
    for (Case const& c : cases)
    {
        // Without this, the events of the previous case would add to the size checked below.
        raised_.clear();
        // Four different numbers, so two swapped counts would show: the second field, 2, must
        // arrive as HiddenContentCount.
        c.raise({1, 2, 3, 4});
        // A check that found only Updater items still raises, with four zeros.
        c.raise({});
        ASSERT_EQ(raised_.size(), 2) << c.name;
        EXPECT_EQ(raised_.at(0).name, c.name);
        EXPECT_EQ(raised_.at(0).data, (QVariantMap{{"HiddenPackageCount", 1},
                                                   {"HiddenContentCount", 2},
                                                   {"RegularPackageCount", 3},
                                                   {"RegularContentCount", 4}}))
            << c.name;
        // QVariantMap keeps its keys sorted, hence the alphabetical order here. An extra or
        // missing key fails too.
        EXPECT_EQ(raised_.at(1).data.keys(), (QStringList{"HiddenContentCount", "HiddenPackageCount",
                                                          "RegularContentCount", "RegularPackageCount"}));
        for (QVariant const& value : raised_.at(1).data)
        {
            // The type is checked by itself because QVariant equality converts between numeric
            // types, and toInt() also gives 0 for a value it cannot convert.
            EXPECT_EQ(value.type(), QVariant::Int) << c.name;
            EXPECT_EQ(value.toInt(), 0) << c.name;
        }
    }
}

TEST_F(UpdateStatisticsEventTest, RegistryChangeListsTheItemsInOrderWithTheirTypeAndVersionTexts)
{
    // Covers the text edge cases: a default Version reads "0.0", "01.2" keeps its leading zero,
    // and the type value 7 reads "Unknown", just as ITEM_TYPE_Unknown does.
    QList<ChangedItem> const items{
        {"net", ITEM_TYPE_Content, true, "aa", Zorv::System::Version("2.10.0")},
        {"app", ITEM_TYPE_Package, false, "bb", Zorv::System::Version("7.1")},
        {"upd", ITEM_TYPE_Updater, false, "cc", Zorv::System::Version("1")},
        {"none", ITEM_TYPE_Unknown, true, "dd", Zorv::System::Version()},
        {"odd", static_cast<ITEM_TYPE>(7), false, "", Zorv::System::Version("01.2")},
    };

    UpdatesManager::RaiseLocalRegistryChangedStatisticsEvent(items);
    UpdatesManager::RaiseLocalRegistryChangedStatisticsEvent({});

    ASSERT_EQ(raised_.size(), 2);
    EXPECT_EQ(raised_.at(0).name, "LocalRegistryChange");
    EXPECT_EQ(raised_.at(0).data.value("Count").type(), QVariant::Int);
    EXPECT_EQ(raised_.at(0).data.value("Items").type(), QVariant::List);
    EXPECT_EQ(raised_.at(0).data, (QVariantMap{{"Count", 5},
                                               {"Items", QVariantList{
                                                             ItemEntry("net", "Content", true, "aa", "2.10.0"),
                                                             ItemEntry("app", "Package", false, "bb", "7.1"),
                                                             ItemEntry("upd", "Updater", false, "cc", "1"),
                                                             ItemEntry("none", "Unknown", true, "dd", "0.0"),
                                                             ItemEntry("odd", "Unknown", false, "", "01.2"),
                                                         }}}));
    // An empty list still raises when the method is called directly, with "Items" present but
    // empty.
    EXPECT_EQ(raised_.at(1).data, (QVariantMap{{"Count", 0}, {"Items", QVariantList()}}));
}

TEST_F(UpdateStatisticsEventTest, WithoutASubscriberEachRaiseOnlyWarns)
{
    Unsubscribe();
    Testing::LogCapture log;

    UpdatesManager::RaiseDownloadCompletedStatisticsEvent({1, 0, 0, 0});
    UpdatesManager::RaiseLocalRegistryChangedStatisticsEvent({});

    QString const text = log.ReadAll();
    EXPECT_EQ(text.count("WARN  UpdatesManager: Cannot raise a statistics event"), 2) << text.toStdString();
    EXPECT_TRUE(raised_.isEmpty());
}

TEST_F(UpdateStatisticsEventTest, ServiceStartWithNothingPendingRaisesNothing)
{
    UpdatesManager::ProcessBeforeServiceStart();
    UpdatesManager::InstallSetupContent();

    // Unlike a direct raise with an empty list, these entry points stay silent when nothing
    // changed.
    EXPECT_TRUE(raised_.isEmpty());
}

TEST_F(UpdateStatisticsEventTest, ServiceStartReportsPendingInstallsThenInstalledPackagesInOneEvent)
{
    Pend(UpdateHelper::GetPendingInstallOnServiceStartPath(), "0", {{"net", Archive("net", {{"v.txt", "1"}})}});
    WriteResult("0", "pkg,0\r\n", ItemXml("Package", "pkg", "3", "33"));

    UpdatesManager::ProcessBeforeServiceStart();

    ASSERT_EQ(raised_.size(), 1);
    EXPECT_EQ(raised_.at(0).name, "LocalRegistryChange");
    EXPECT_EQ(raised_.at(0).data.value("Count"), 2);
    QVariantList const entries = raised_.at(0).data.value("Items").toList();
    // Stops the test here on a wrong size, since at(1) below must not go out of range.
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries.at(0).toMap().value("Item").toMap().value("Id"), "net");
    EXPECT_EQ(entries.at(1).toMap().value("Item").toMap().value("Id"), "pkg");
}

TEST_F(UpdateStatisticsEventTest, SetupRunReportsTheSetupItems)
{
    Pend(UpdateHelper::GetPendingInstallOnSetupPath(), "0", {{"help", Archive("help", {{"index.html", "h"}})}});

    UpdatesManager::InstallSetupContent();

    ASSERT_EQ(raised_.size(), 1);
    EXPECT_EQ(raised_.at(0).data.value("Count"), 1);
    // value(0) on an empty list yields an invalid QVariant, so a missing entry fails the
    // comparison instead of asserting inside Qt.
    EXPECT_EQ(raised_.at(0).data.value("Items").toList().value(0).toMap().value("Item").toMap().value("Id"), "help");
}

} // namespace UpdateStatisticsEventTesting

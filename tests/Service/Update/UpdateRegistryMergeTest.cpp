/*
 * Checks which ids a local registry picks from a remote one with GetIdsToUpdate, and how Merge
 * copies named items and sorts their ids into new and changed. Registries come from short XML
 * fragments: ItemXml makes the items, RegistryXml wraps them and Loaded turns the text into an
 * UpdateRegistry. Two tests run tables of cases and print the case's label when an expectation
 * fails. The other two also count error messages in a captured log.
 */
#include "tests/Service/Update/RegistryDocuments.h"
#include "tests/support/AssertRecorder.h"
#include "tests/support/LogCapture.h"

namespace UpdateRegistryTesting {

using namespace Zorv;

class UpdateRegistryMergeTest : public testing::Test
{
protected:
    // Runs before each test body, so the machine is set before a registry is loaded.
    void SetUp() override { SetTestMachine(); }
};

TEST_F(UpdateRegistryMergeTest, GetIdsToUpdateSelectsNewerItemsAndUpdatersOnlyWithAPackage)
{
    // Empty text in local or remote gives a registry without items. The order of expected matters,
    // because the lists are compared element by element.
    struct Case
    {
        char const* what;
        QString local;
        QString remote;
        QStringList expected;
    };
    // The updater is new to a registry that holds only these two, so whether it is selected
    // depends on a package being selected with it.
    QString const package = ItemXml("Package", "pkg", "2.0", "aa");
    QString const content = ItemXml("Content", "cnt", "1.0", "bb");
    QString const updater = ItemXml("Updater", "upd", "1.0", "cc");
    // Version parts compare as numbers, so 1.02 equals 1.2, while 1.2.0 counts as newer than 1.2
    // for its extra part. When both sides have equal versions a different md5 selects nothing, but
    // a change of type does, as with 2.0 and 2.00. New updaters go behind the other ids: "upd"
    // follows "zz". An installed package that turns into an updater keeps its place instead, so
    // "a" stays before "b".
    Case const cases[] = {
        {"empty remote", package + content, "", {}},
        {"empty local: updaters last", "", updater + content + package, {"cnt", "pkg", "upd"}},
        {"empty local, only content: updater held back", "", updater + content, {"cnt"}},
        {"identical", package + content, package + content, {}},
        {"remote older", ItemXml("Package", "pkg", "2.0", "aa"), ItemXml("Package", "pkg", "1.9", "zz"), {}},
        {"remote newer", ItemXml("Package", "pkg", "1.9", "aa"), ItemXml("Package", "pkg", "2.0", "aa"), {"pkg"}},
        {"1.2 against 1.2.0", ItemXml("Content", "c", "1.2", "aa"), ItemXml("Content", "c", "1.2.0", "aa"), {"c"}},
        {"1.02 equals 1.2", ItemXml("Content", "c", "1.02", "aa"), ItemXml("Content", "c", "1.2", "bb"), {}},
        {"equal versions, other md5", ItemXml("Content", "c", "3", "aa"), ItemXml("Content", "c", "3", "bb"), {}},
        {"only the remote has a version: md5 decides",
         ItemXml("Content", "c", "", "aa"),
         ItemXml("Content", "c", "3", "bb"),
         {"c"}},
        {"only the local has a version, same md5",
         ItemXml("Content", "c", "9", "aa"),
         ItemXml("Content", "c", "", "aa"),
         {}},
        // An older signed release with its version dropped is no update.
        {"only the local has a version, other md5",
         ItemXml("Package", "p", "2.0", "aa"),
         ItemXml("Package", "p", "", "old"),
         {}},
        {"a versionless remote of another type",
         ItemXml("Content", "c", "2.0", "aa"),
         ItemXml("Package", "c", "", "old"),
         {}},
        {"no versions: md5 case counts", ItemXml("Content", "c", "", "aa"), ItemXml("Content", "c", "", "AA"), {"c"}},
        // A change of type never takes an older version, so no retyped setup rolls one back.
        {"setup retyped as an older updater",
         ItemXml("Package", "p", "9.9.9.9", "aa"),
         ItemXml("Updater", "p", "2.3.6.0", "bb") + ItemXml("Package", "q", "1", "cc"),
         {"q"}},
        {"content retyped as an older package", ItemXml("Content", "c", "2.0", "aa"), ItemXml("Package", "c", "1.9", "bb"), {}},
        {"retyped with the same version", ItemXml("Content", "c", "2.0", "aa"), ItemXml("Package", "c", "2.00", "bb"), {"c"}},
        {"retyped, only the remote has a version", ItemXml("Content", "c", "", "aa"), ItemXml("Package", "c", "1", "bb"), {"c"}},
        {"package to content: no package mark",
         ItemXml("Package", "x", "1", "aa"),
         ItemXml("Content", "x", "9", "aa") + updater,
         {"x"}},
        {"package to updater: selected in its place",
         ItemXml("Package", "a", "1", "aa"),
         ItemXml("Updater", "a", "1", "aa") + ItemXml("Content", "b", "1", "bb"),
         {"a", "b"}},
        {"new package takes the new updater",
         content,
         content + ItemXml("Package", "zz", "1", "dd") + updater,
         {"zz", "upd"}},
    };
    for (Case const& c : cases)
    {
        // The registry that is asked is the installed state and the argument is the offer;
        // swapping them would turn "remote newer" into "remote older".
        UpdateRegistry const local = Loaded(RegistryXml(c.local));
        UpdateRegistry const remote = Loaded(RegistryXml(c.remote));
        EXPECT_EQ(local.GetIdsToUpdate(remote), c.expected) << c.what;
    }
}

TEST_F(UpdateRegistryMergeTest, AnUpdaterInTheLocalRegistryIsReportedAndSkipped)
{
    // Both recorders must exist before the registries are used, or the reports counted below would
    // be missed.
    Testing::LogCapture log;
    Testing::AssertRecorder asserts;
    // The remote offers the same two updaters plus the new package p. Even with a package
    // selected, the result is p alone.
    QString const both = ItemXml("Updater", "u1", "1", "aa") + ItemXml("Updater", "u2", "1", "bb");
    UpdateRegistry const local = Loaded(RegistryXml(both));
    EXPECT_TRUE(local.GetIdsToUpdate(Loaded(RegistryXml(both + ItemXml("Package", "p", "1", "cc")))) ==
                (QStringList{"p"}));
    // One message for each of u1 and u2. The same updaters in the remote registry add none, or the
    // count would be higher than 2.
    EXPECT_EQ(log.ReadAll().count("ERROR UpdateRegistry: ITEM_TYPE_Updater found in the local registry"), 2);
    EXPECT_EQ(asserts.GetReports().size(), 2);
}

TEST_F(UpdateRegistryMergeTest, MergeCopiesItemsAndTellsNewFromChanged)
{
    // newIds and changedIds hold only what Merge is expected to add to the caller's lists.
    struct Case
    {
        char const* what;
        QString before; // the item "x" in this, or none
        QString from;
        QStringList newIds;
        QStringList changedIds;
    };
    // Version 1.2, md5 "aa" and path "a" are the starting point that the cases vary.
    QString const base = ItemXml("Content", "x", "1.2", "aa", "<Path>a</Path>");
    // A different type, md5 or version makes an item changed. A new path or install condition is
    // copied without being reported. 01.2 equals 1.2 and is not a change, whereas 1.2.0 is. A lost
    // version alone is not reported, but a different md5 beside it is.
    Case const cases[] = {
        {"new", "", base, {"x"}, {}},
        {"same", base, base, {}, {}},
        {"other md5", base, ItemXml("Content", "x", "1.2", "bb", "<Path>a</Path>"), {}, {"x"}},
        {"md5 case", base, ItemXml("Content", "x", "1.2", "AA", "<Path>a</Path>"), {}, {"x"}},
        {"other type", base, ItemXml("Package", "x", "1.2", "aa", "<Path>a</Path>"), {}, {"x"}},
        {"version lost: the local one stays", base, ItemXml("Content", "x", "", "aa", "<Path>a</Path>"), {}, {}},
        {"version lost, other md5", base, ItemXml("Content", "x", "", "bb", "<Path>a</Path>"), {}, {"x"}},
        {"1.2 to 1.2.0", base, ItemXml("Content", "x", "1.2.0", "aa", "<Path>a</Path>"), {}, {"x"}},
        {"1.2 to 01.2", base, ItemXml("Content", "x", "01.2", "aa", "<Path>a</Path>"), {}, {}},
        {"only the path", base, ItemXml("Content", "x", "1.2", "aa", "<Path>b</Path>"), {}, {}},
        {"only the install condition", base,
         ItemXml("Content", "x", "1.2", "aa", "<Path>a</Path><InstallCondition>Runtime</InstallCondition>"), {}, {}},
    };
    for (Case const& c : cases)
    {
        // The item "keep" is absent from the source and from the id list, so it must come through
        // the merge untouched.
        UpdateRegistry target = Loaded(RegistryXml(c.before + ItemXml("Package", "keep", "1", "kk")));
        UpdateRegistry const from = Loaded(RegistryXml(c.from));
        // The lists start filled to show that Merge appends to them and does not clear them.
        QStringList newIds{"earlier"};
        QStringList changedIds{"earlier"};
        target.Merge(from, {"x"}, &newIds, &changedIds);
        EXPECT_EQ(newIds, QStringList{"earlier"} + c.newIds) << c.what;
        EXPECT_EQ(changedIds, QStringList{"earlier"} + c.changedIds) << c.what;
        // Checked for every case, including those that report no change, since the path is taken
        // over regardless.
        EXPECT_EQ(target.GetItemPath("x"), from.GetItemPath("x")) << c.what;
        // The expectation depends on the label: a case whose label begins with "version lost" must
        // keep the local 1.2. Rewording such a label breaks the check below.
        bool const versionLost = QString(c.what).startsWith("version lost");
        EXPECT_EQ(target.GetItemVersion("x").ToString(), versionLost ? "1.2" : from.GetItemVersion("x").ToString())
            << c.what;
        EXPECT_EQ(target.GetItemInstallCondition("x"), from.GetItemInstallCondition("x")) << c.what;
        EXPECT_EQ(target.GetItemMd5("keep"), "kk") << c.what;
    }
}

TEST_F(UpdateRegistryMergeTest, MergeSkipsIdsTheSourceLacksAndCountsARepeatOnce)
{
    Testing::LogCapture log;
    UpdateRegistry target = Loaded(RegistryXml(ItemXml("Content", "old", "1", "aa")));
    UpdateRegistry const from =
        Loaded(RegistryXml(ItemXml("Content", "old", "2", "bb") + ItemXml("Content", "new", "1", "cc")));
    QStringList newIds;
    QStringList changedIds;
    // "missing" is logged once and the merge goes on with the ids after it. The first "new" adds
    // the item and the first "old" replaces version 1 by 2. Their repeats then find an identical
    // item, so neither list gets a second entry.
    target.Merge(from, {"missing", "new", "old", "new", "old"}, &newIds, &changedIds);
    EXPECT_EQ(log.ReadAll().count("ERROR UpdateRegistry: Merge error. Id is not in the registry from update"), 1);
    EXPECT_EQ(newIds, QStringList{"new"});
    EXPECT_EQ(changedIds, QStringList{"old"});
    // "new" comes before "old" although "old" was there first, so the ids are not listed in order
    // of insertion.
    EXPECT_EQ(target.GetAllIds(), (QStringList{"new", "old"}));
    EXPECT_EQ(target.GetItemMd5("old"), "bb");

    UpdateRegistry unchanged = target;
    // An empty id list changes nothing, and both result lists may be null when the caller does not
    // need them.
    unchanged.Merge(from, {}, nullptr, nullptr);
    unchanged.Merge(Loaded(RegistryXml(ItemXml("Content", "third", "1", "dd"))), {"third"}, nullptr, nullptr);
    EXPECT_EQ(unchanged.GetAllIds(), (QStringList{"new", "old", "third"}));
}

} // namespace UpdateRegistryTesting

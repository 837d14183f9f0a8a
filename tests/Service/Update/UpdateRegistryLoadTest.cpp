/*
 * Feeds catalogue documents to UpdateRegistry::LoadXml and checks what the registry then holds and
 * what it logs. Refused documents must leave the registry empty, while items that merely do not
 * apply, or whose id or path is unacceptable, are dropped and the rest stays. Most cases are built
 * with the helpers RegistryXml and ItemXml and run from tables. The last tests go the other way:
 * ToXml writes a registry, a stream reader checks the text independently, and LoadXml reads it
 * back.
 */
#include "Basis/System/Settings.h"
#include "Basis/System/XmlDocumentReader.h"
#include "Service/ServiceSettings.h"
#include "Service/Update/Private/ItemPathRules.h"
#include "tests/Service/Update/RegistryDocuments.h"
#include "tests/support/LogCapture.h"
#include "tests/support/XmlDepthForms.h"

#include <QXmlStreamReader>

namespace UpdateRegistryTesting {

using namespace Zorv;
using Zorv::Update::Private::ItemPathRules;
using Zorv::Update::Private::ITEM_INSTALL_CONDITION_NoService;
using Zorv::Update::Private::ITEM_INSTALL_CONDITION_Runtime;
using Zorv::Update::Private::ITEM_INSTALL_CONDITION_Setup;
using Zorv::Update::Private::ITEM_INSTALL_CONDITION_Unknown;
using Zorv::Update::Private::ITEM_TYPE_Content;
using Zorv::Update::Private::ITEM_TYPE_Package;
using Zorv::Update::Private::ITEM_TYPE_Unknown;
using Zorv::Update::Private::ITEM_TYPE_Updater;

class UpdateRegistryLoadTest : public testing::Test
{
protected:
    void SetUp() override
    {
        SetTestMachine();
        // The setting is global and one test below changes it, so it is reset here to keep that
        // test from influencing the others.
        System::Settings::SetGlobalString("UpdateDownloadHosts", "");
    }

    // Loads the document over a registry that held content before.
    static bool LoadOverContent(UpdateRegistry& registry, QString const& xml)
    {
        // This document fills an entry action, an item and a certificate, the three things the
        // callers look at afterwards. Finding them empty then proves that the second load cleared
        // them.
        EXPECT_TRUE(registry.LoadXml("<UpdateRegistry><EntryActions><EntryAction><Command>run</Command></EntryAction>"
                                     "</EntryActions><Items>" +
                                         ItemXml("Package", "old", "1.0", "aa") +
                                         "</Items><Certs><Cert id=\"c0\">MIIB</Cert></Certs></UpdateRegistry>",
                                     false));
        return registry.LoadXml(xml, false);
    }
};

// The elements are nested in one another, not placed side by side. Put inside a root element, a
// depth of 256 gives 257 levels, one more than the limit.
QString Nested(int depth)
{
    return QString("<a>").repeated(depth) + QString("</a>").repeated(depth);
}

QString ManyItems(int count)
{
    QString items;
    for (int i = 0; i < count; ++i)
        items += ItemXml("Content", "c" + QString::number(i), "1.0", "aa");
    return items;
}

// Both places of %1 take the same number, giving <OsType0> to </OsType0> and so on, so each
// constraint has a name of its own and the element stays well formed.
QString ManyConstraints(int count)
{
    QString constraints;
    for (int i = 0; i < count; ++i)
        constraints += QString("<OsType%1>LINUX</OsType%1>").arg(i);
    return "<Constraints>" + constraints + "</Constraints>";
}

// Each refused document gets its line and leaves nothing of what the
// registry held: a half-read catalogue must never pass for a whole one.
TEST_F(UpdateRegistryLoadTest, ARefusedDocumentLogsItsLineAndLeavesAnEmptyRegistry)
{
    struct Case
    {
        char const* what;
        QString xml;
        QString line;
    };
    QString const holds = "<Constraints><OsType>LINUX</OsType></Constraints>";
    // Sections are counted at whatever depth they stand: RegistryXml supplies one Items, and the
    // one inside the item's <x> makes two. Two entry actions clash only when both apply, as one
    // without constraints and one for LINUX do here. An id may not repeat with another md5 or
    // another path. The bounds are exceeded by one element each, built from the registry's own
    // constants.
    Case const cases[] = {
        {"blanks", "   ", "ERROR UpdateRegistry: XML contains error ("},
        {"unclosed", "<UpdateRegistry><Items>", "ERROR UpdateRegistry: XML contains error ("},
        {"wrong root", "<Registry><Items/></Registry>",
         "ERROR UpdateRegistry: XML error: wrong root tag name: Registry"},
        {"root case", "<updateregistry/>", "ERROR UpdateRegistry: XML error: wrong root tag name: updateregistry"},
        {"two Items, one deep in an item", RegistryXml(ItemXml("Package", "p", "1", "aa", "<x><Items/></x>")),
         "ERROR UpdateRegistry: XML error: wrong number of Items elements: 2"},
        {"two Certs", "<UpdateRegistry><Certs/><Certs/></UpdateRegistry>",
         "ERROR UpdateRegistry: XML error: wrong number of Certs elements: 2"},
        {"two EntryActions", "<UpdateRegistry><EntryActions/><x><EntryActions/></x></UpdateRegistry>",
         "ERROR UpdateRegistry: XML error: wrong number of EntryActions elements: 2"},
        {"two entry actions hold",
         "<UpdateRegistry><EntryActions><EntryAction><Command>a</Command></EntryAction>"
         "<EntryAction><Command>b</Command>" +
             holds + "</EntryAction></EntryActions></UpdateRegistry>",
         "ERROR UpdateRegistry: Multiple entry action for the same constraints"},
        {"no id", RegistryXml(ItemXml("Package", "", "1", "aa")),
         "ERROR UpdateRegistry: XML contains an item without an id"},
        {"no md5", RegistryXml(ItemXml("Package", "p", "1", "")),
         "ERROR UpdateRegistry: XML contains an item without md5"},
        {"same id, other md5", RegistryXml(ItemXml("Package", "p", "1", "aa") + ItemXml("Package", "p", "1", "bb")),
         "ERROR UpdateRegistry: duplicated items (different content) with ID = p"},
        {"same id, other path",
         RegistryXml(ItemXml("Package", "p", "1", "aa") + ItemXml("Package", "p", "1", "aa", "<Path>x</Path>")),
         "ERROR UpdateRegistry: duplicated items (different content) with ID = p"},
        {"certificate without id", RegistryXml("", "<Certs><Cert>MIIB</Cert></Certs>"),
         "ERROR UpdateRegistry: certificate ID is empty"},
        {"empty certificate", RegistryXml("", "<Certs><Cert id=\"c\"></Cert></Certs>"),
         "ERROR UpdateRegistry: certificate is empty"},
        {"certificate repeated", RegistryXml("", "<Certs><Cert id=\"c\">A</Cert><Cert id=\"c\">A</Cert></Certs>"),
         "ERROR UpdateRegistry: multiple certificates with id = c"},
        {"nested too deep", "<UpdateRegistry>" + Nested(System::XmlDocumentReader::MaxDepth) + "</UpdateRegistry>",
         "ERROR UpdateRegistry: XML error: elements nested deeper than 256"},
        // Dropped ones count too: each would cost a check and a log line.
        {"too many items", RegistryXml(ManyItems(UpdateRegistry::MAX_ITEMS) + ItemXml("Firmware", "f", "1", "aa")),
         "ERROR UpdateRegistry: XML error: more than 4096 Item elements"},
        {"too many certificates",
         RegistryXml("", "<Certs>" + QString("<Cert/>").repeated(UpdateRegistry::MAX_CERTIFICATES + 1) + "</Certs>"),
         "ERROR UpdateRegistry: XML error: more than 256 Cert elements"},
        {"too many constraints",
         RegistryXml(
             ItemXml("Package", "p", "1", "aa", ManyConstraints(UpdateRegistry::MAX_CONSTRAINTS_PER_ELEMENT + 1))),
         "ERROR UpdateRegistry: XML error: more than 64 constraints in one element"},
    };
    for (Case const& c : cases)
    {
        Testing::LogCapture log;
        UpdateRegistry registry;
        EXPECT_FALSE(LoadOverContent(registry, c.xml)) << c.what;
        EXPECT_TRUE(log.ReadAll().contains(c.line)) << c.what << "\n" << log.ReadAll().toStdString();
        EXPECT_EQ(registry.GetItemsCount(), 0) << c.what;
        EXPECT_TRUE(registry.GetAllIds().isEmpty()) << c.what;
        EXPECT_TRUE(registry.GetAllCertificates().isEmpty()) << c.what;
        EXPECT_EQ(registry.GetEntryAction(), "") << c.what;
    }
    // The bound itself is still allowed: exactly MAX_ITEMS items load, and one more was refused in
    // the table above.
    EXPECT_EQ(Loaded(RegistryXml(ManyItems(UpdateRegistry::MAX_ITEMS))).GetItemsCount(), UpdateRegistry::MAX_ITEMS);
}

// Whether a streaming parser reads the whole text without an error.
bool StreamReads(QString const& xml)
{
    QXmlStreamReader reader(xml);
    // With namespace processing off, a prefix that was never declared is part of the name and not
    // an error, so such a text still counts as readable.
    reader.setNamespaceProcessing(false);
    // atEnd also returns true once an error has occurred, so the loop ends on a malformed text as
    // well, and hasError tells the two endings apart.
    while (!reader.atEnd())
        reader.readNext();
    return !reader.hasError();
}

// The catalogue's count goes on past whatever stops a streaming parser: past
// the limit a catalogue is refused, within it loads as that parser reads it.
TEST_F(UpdateRegistryLoadTest, ACatalogueOfAnyFormNestedPastTheLimitIsRefused)
{
    int const limit = System::XmlDocumentReader::MaxDepth;
    // The number in this text is written out while the limit comes from MaxDepth, so a change of
    // the constant has to be repeated here.
    QString const refusal = "ERROR UpdateRegistry: XML error: elements nested deeper than 256";
    for (Testing::XmlDepthForm const& form : Testing::XmlDepthForms())
    {
        if (form.bytesOnly)
            continue;
        for (int const depth : {limit, limit + 1})
        {
            QString const xml = form.Text("UpdateRegistry", depth);
            Testing::LogCapture log;
            UpdateRegistry registry;
            bool const loaded = registry.LoadXml(xml, false);
            // The refusal must appear exactly when the limit is passed, even for a form that makes
            // the streaming parser give up earlier. At the limit itself the message must be
            // absent, and the load succeeds or fails as StreamReads does.
            EXPECT_EQ(log.ReadAll().contains(refusal), depth > limit) << form.name << " at " << depth;
            EXPECT_EQ(loaded, depth <= limit && StreamReads(xml)) << form.name << " at " << depth;
        }
    }
}

TEST_F(UpdateRegistryLoadTest, DocumentsLoadTheItemsThatApplyHere)
{
    struct Case
    {
        char const* what;
        QString xml;
        QStringList ids;
        QString warning; // empty: no WARN line at all
    };
    QString const fails = "<Constraints><OsType>MAC</OsType></Constraints>";
    // Whether an item concerns this machine is settled before whether it is complete: one for MAC
    // without an md5 is passed over silently, and one without type and id gives the warning about
    // its type only. Two items with the same id are the same content when md5 and path agree, even
    // though here the type differs and the version reads "1" in one and "1.0" in the other. Ids
    // sort by code unit, so "B" (66) precedes "a" (97).
    Case const cases[] = {
        {"empty text", "", {}, ""},
        {"root only", "<UpdateRegistry/>", {}, ""},
        {"items below the section at any depth",
         RegistryXml("<group>" + ItemXml("Package", "b", "1", "aa") + "</group>" + ItemXml("Content", "a", "", "bb")),
         {"a", "b"},
         ""},
        {"members outside their section are ignored",
         "<UpdateRegistry>" + ItemXml("Package", "p", "1", "aa") +
             "<Cert id=\"c\">A</Cert><EntryAction><Command>x</Command></EntryAction></UpdateRegistry>",
         {},
         ""},
        {"type case is ignored", RegistryXml(ItemXml("pACKAGE", "p", "1", "aa")), {"p"}, ""},
        {"unknown type",
         RegistryXml(ItemXml("Firmware", "f", "1", "aa") + ItemXml("Package", "p", "1", "aa")),
         {"p"},
         "WARN  UpdateRegistry: found item with unknown type: Firmware"},
        {"no type and no id: the warning only",
         RegistryXml(ItemXml("", "", "1", "")),
         {},
         "WARN  UpdateRegistry: found item with unknown type: "},
        {"failing constraints and no md5: nothing", RegistryXml(ItemXml("Package", "p", "1", "", fails)), {}, ""},
        {"same id, same content: the first",
         RegistryXml(ItemXml("Package", "p", "1", "aa") + ItemXml("Content", "p", "1.0", "aa")),
         {"p"},
         ""},
        {"ids in code-unit order",
         RegistryXml(ItemXml("Package", "b", "", "1") + ItemXml("Package", "B", "", "2") +
                     ItemXml("Package", "a", "", "3")),
         {"B", "a", "b"},
         ""},
        {"an entry action that holds and one that does not",
         "<UpdateRegistry><EntryActions><EntryAction><Command>mac</Command>" + fails +
             "</EntryAction><EntryAction><Command>linux</Command></EntryAction></EntryActions></UpdateRegistry>",
         {},
         ""},
    };
    for (Case const& c : cases)
    {
        Testing::LogCapture log;
        UpdateRegistry registry;
        EXPECT_TRUE(registry.LoadXml(c.xml, false)) << c.what;
        EXPECT_EQ(registry.GetAllIds(), c.ids) << c.what;
        QString const text = log.ReadAll();
        // A case without an expected warning demands silence: neither a warning nor an error may
        // be logged, so a change that drops items noisily is noticed.
        if (c.warning.isEmpty())
            EXPECT_FALSE(text.contains("WARN ") || text.contains("ERROR")) << c.what << "\n" << text.toStdString();
        else
            EXPECT_TRUE(text.contains(c.warning)) << c.what << "\n" << text.toStdString();
    }
}

TEST_F(UpdateRegistryLoadTest, FieldsTakeTheirTextsAndDefaults)
{
    // Each item covers one side of the parsing. "full" has its fields in unusual case, "bare"
    // leaves them out, "odd" repeats them or gives unknown texts, and "up" has a signature whose
    // id is empty. "Later" and "Bogus" are unknown, so "odd" keeps the Setup condition and the
    // Content type, while its second md5, 33, replaces 22. The certificate's text is joined across
    // the inner element: MII and B give MIIB.
    UpdateRegistry const registry = Loaded(
        RegistryXml(ItemXml("Package", "full", "01.2.3", "AbC",
                            "<InstallCondition>noservice</InstallCondition><HiddenUpdate>TRUE</HiddenUpdate>"
                            "<Path>pkg/full.zip</Path><Signature id=\"f1\">c2ln</Signature><Unknown>x</Unknown>") +
                        ItemXml("Content", "bare", "", "11") +
                        ItemXml("Content", "odd", "2", "22",
                                "<InstallCondition>Later</InstallCondition><HiddenUpdate>false</HiddenUpdate>"
                                "<Signature>c2ln</Signature><Md5>33</Md5><Type>Bogus</Type><Version> 3</Version>") +
                        ItemXml("Updater", "up", "1", "44",
                                "<InstallCondition>RUNTIME</InstallCondition><Signature id=\"\">x</Signature>"),
                    "<EntryActions><EntryAction><Command> run  me </Command></EntryAction></EntryActions>"
                    "<Certs><Cert id=\"f1\">MII<b>B</b></Cert><Cert id=\"f2\">MIIC</Cert></Certs>"));

    EXPECT_EQ(registry.GetItemType("full"), ITEM_TYPE_Package);
    EXPECT_EQ(registry.GetItemInstallCondition("full"), ITEM_INSTALL_CONDITION_NoService);
    EXPECT_TRUE(registry.IsItemHiddenUpdate("full"));
    EXPECT_EQ(registry.GetItemVersion("full").ToString(), "01.2.3");
    EXPECT_EQ(registry.GetItemMd5("full"), "AbC");
    EXPECT_EQ(registry.GetItemPath("full"), "pkg/full.zip");
    EXPECT_TRUE(registry.IsItemSigned("full"));
    EXPECT_EQ(registry.GetItemSignatureId("full"), "f1");
    EXPECT_EQ(registry.GetItemSignature("full"), "c2ln");

    EXPECT_EQ(registry.GetItemType("bare"), ITEM_TYPE_Content);
    EXPECT_EQ(registry.GetItemInstallCondition("bare"), ITEM_INSTALL_CONDITION_Setup);
    EXPECT_FALSE(registry.IsItemHiddenUpdate("bare"));
    EXPECT_EQ(registry.GetItemVersion("bare").ToString(), "0.0");
    EXPECT_FALSE(registry.IsItemSigned("bare"));

    // A repeated field: the last counts; unknown texts keep what was there.
    EXPECT_EQ(registry.GetItemType("odd"), ITEM_TYPE_Content);
    EXPECT_EQ(registry.GetItemInstallCondition("odd"), ITEM_INSTALL_CONDITION_Setup);
    EXPECT_FALSE(registry.IsItemHiddenUpdate("odd"));
    EXPECT_EQ(registry.GetItemMd5("odd"), "33");
    EXPECT_EQ(registry.GetItemVersion("odd").ToString(), " 3");
    EXPECT_FALSE(registry.IsItemSigned("odd"));

    EXPECT_EQ(registry.GetItemType("up"), ITEM_TYPE_Updater);
    EXPECT_EQ(registry.GetItemInstallCondition("up"), ITEM_INSTALL_CONDITION_Runtime);
    EXPECT_FALSE(registry.IsItemSigned("up"));

    // The command is kept as written, with its outer blanks and the double blank inside, just as
    // the version " 3" keeps its leading blank.
    EXPECT_EQ(registry.GetEntryAction(), " run  me ");
    QMap<QString, QString> const certificates{{"f1", "MIIB"}, {"f2", "MIIC"}};
    EXPECT_EQ(registry.GetAllCertificates(), certificates);
    EXPECT_EQ(registry.GetItemsCount(), 4);

    // An id that is not in the registry gives neutral answers instead of a failure. Its install
    // condition is Unknown, which sets it apart from an item that is present without one and reads
    // as Setup.
    EXPECT_EQ(registry.GetItemType("absent"), ITEM_TYPE_Unknown);
    EXPECT_EQ(registry.GetItemInstallCondition("absent"), ITEM_INSTALL_CONDITION_Unknown);
    EXPECT_FALSE(registry.IsItemHiddenUpdate("absent"));
    EXPECT_EQ(registry.GetItemVersion("absent").ToString(), "0.0");
    EXPECT_EQ(registry.GetItemMd5("absent"), "");
    EXPECT_EQ(registry.GetItemPath("absent"), "");
    EXPECT_EQ(registry.GetItemSignatureId("absent"), "");
    EXPECT_EQ(registry.GetItemSignature("absent"), "");
    EXPECT_FALSE(registry.IsItemSigned("absent"));
    EXPECT_EQ(registry.GetItemType("FULL"), ITEM_TYPE_Unknown) << "ids match exactly";
}

// Ids become folder names and local paths are joined to the installation's
// folders: what could leave them is dropped, the rest of the catalogue stays.
TEST_F(UpdateRegistryLoadTest, ItemsWhoseIdsOrPathsLeaveTheirFolderAreDroppedWithAWarning)
{
    QString const host = UpdateHost();
    struct Case
    {
        QString id;
        QString path;
        bool kept;
    };
    // A path may hold two parts divided by "<": the local path, and an address to fetch from. The
    // address may be relative, or https on the update host in any letter case and with any port.
    // In a URL the text before "@" is user information, so the host is what follows it. Levels are
    // counted in the local part alone: "a/" repeated MAX_PATH_LEVELS - 1 times plus "x" just
    // reaches the bound, "a//" counts no more than "a/", and one further level is refused.
    Case const cases[] = {
        {"ok.item-1_x", "pkg/a.zip", true},
        {"p", "pkg/a.zip<files/a.zip", true},
        {"p", "pkg/a.zip<https://" + host.toUpper() + "/a.zip", true},
        {"p", "pkg/a.zip<https://" + host + ":8443/a.zip", true},
        {"p", "", true},
        {"p", "a//b", true},
        // Levels are the local path's non-empty parts, the file's own name included.
        {"p", QString("a/").repeated(ItemPathRules::MAX_PATH_LEVELS - 1) + "x", true},
        {"p", QString("a//").repeated(ItemPathRules::MAX_PATH_LEVELS - 1) + "x", true},
        {"p", QString("a/").repeated(ItemPathRules::MAX_PATH_LEVELS - 1) + "x<https://" + host + "/" +
                  QString("b/").repeated(ItemPathRules::MAX_PATH_LEVELS) + "x",
         true},
        {"p", QString("a/").repeated(ItemPathRules::MAX_PATH_LEVELS) + "x", false},
        {"..", "a.zip", false},
        {".", "a.zip", false},
        {"a/b", "a.zip", false},
        {"../etc", "a.zip", false},
        {"a b", "a.zip", false},
        {QString(256, 'a'), "a.zip", false},
        {"p", "/etc/cron.d/x", false},
        {"p", "../x", false},
        {"p", "a/../../x", false},
        {"p", "./a", false},
        {"p", "a/..", false},
        {"p", "<https://" + host + "/a.zip", false},
        {"p", "a<http://" + host + "/a.zip", false},
        {"p", "a<https://evil.example/a.zip", false},
        {"p", "a<https://" + host + ".evil.example/a.zip", false},
        {"p", "a<https://" + host + "@evil.example/a.zip", false},
        {"p", "a<file:///etc/shadow", false},
        {"p", "a<https://mirror.example/a.zip", false},
    };
    for (Case const& c : cases)
    {
        Testing::LogCapture log;
        // The values are escaped so that the "<" inside a path arrives as text and not as markup.
        // The second item must survive in each case, which shows that a drop affects one item
        // only.
        UpdateRegistry const registry = Loaded(RegistryXml(
            ItemXml("Content", c.id.toHtmlEscaped(), "1", "aa", "<Path>" + c.path.toHtmlEscaped() + "</Path>") +
            ItemXml("Content", "other", "1", "bb")));
        QStringList const expected = c.kept ? QStringList{c.id, "other"} : QStringList{"other"};
        // The expected list puts the case's id first, while the registry returns its own order, in
        // which "other" comes before "p". Sorting both leaves a comparison of contents.
        QStringList ids = registry.GetAllIds();
        ids.sort();
        QStringList sortedExpected = expected;
        sortedExpected.sort();
        EXPECT_EQ(ids, sortedExpected) << c.id.toStdString() << " " << c.path.toStdString();
        EXPECT_EQ(log.ReadAll().contains("WARN  UpdateRegistry: item dropped, "), !c.kept)
            << c.id.toStdString() << " " << c.path.toStdString() << "\n" << log.ReadAll().toStdString();
    }
}

// Ids and paths reach the download's log lines and file names: one longer
// than any of those takes is dropped, and its warning quotes only its start.
TEST_F(UpdateRegistryLoadTest, OverlongIdsAndPathsAreDroppedWithAShortWarning)
{
    int const huge = 1024 * 1024;
    // Half a million repetitions of two characters plus the final "x" make a path of 1048577
    // characters that is also far too deep.
    QString const deep = QString("a/").repeated(huge / 2) + "x";
    struct Case
    {
        QString id;
        QString path;
    };
    Case const cases[] = {
        {"p", deep},
        {"p", "a<https://" + UpdateHost() + "/" + QString(huge, 'u')},
        {"p", "../" + deep},
        {QString(huge, '+'), "a.zip"},
    };
    for (Case const& c : cases)
    {
        Testing::LogCapture log;
        UpdateRegistry const registry = Loaded(RegistryXml(
            ItemXml("Content", c.id.toHtmlEscaped(), "1", "aa", "<Path>" + c.path.toHtmlEscaped() + "</Path>") +
            ItemXml("Content", "other", "1", "bb")));
        EXPECT_EQ(registry.GetAllIds(), QStringList{"other"}) << c.path.left(20).toStdString();
        QString const warning = log.ReadAll();
        EXPECT_TRUE(warning.contains("WARN  UpdateRegistry: item dropped, ")) << c.path.left(20).toStdString();
        // The size is that of the whole captured log. A warning that quoted the value in full
        // would take at least 1048576 characters, so staying below 8192 proves that it was
        // shortened.
        EXPECT_LT(warning.size(), 8 * 1024) << c.path.left(20).toStdString();
    }
}

TEST_F(UpdateRegistryLoadTest, TheSettingAddsDownloadHosts)
{
    // Here the "<" is already written as an entity, because the path goes into the document
    // without being escaped by the test.
    QString const xml =
        RegistryXml(ItemXml("Content", "p", "1", "aa", "<Path>a&lt;https://Mirror.example/a.zip</Path>"));
    EXPECT_TRUE(Loaded(xml).GetAllIds().isEmpty());
    // The list is separated by commas, with a blank after the comma, and the host matches although
    // the document writes it with a capital M. The same document was dropped a moment ago, so the
    // setting takes effect with the next load.
    System::Settings::SetGlobalString("UpdateDownloadHosts", "cdn.example, mirror.example");
    ASSERT_EQ(ServiceSettings::GetUpdateDownloadHosts(), "cdn.example, mirror.example");
    EXPECT_EQ(Loaded(xml).GetAllIds(), QStringList{"p"});
}

TEST_F(UpdateRegistryLoadTest, TheConstraintLogNamesEveryConstraintAndChangesNothing)
{
    Testing::LogCapture log;
    UpdateRegistry registry;
    // The first map is empty and the second names B before A. The log must leave the empty one out
    // and list the other by name, A first.
    registry.SetConstraintConfiguration(
        {{},
         {{"B", Update::ConstraintMap::mapped_type(new Update::StringConstraint("b", Qt::CaseSensitive))},
          {"A", Update::ConstraintMap::mapped_type(new Update::OrderConstraint<int>(5, Update::ORDER_KIND_Less))}}});
    // The order constraint compares its own 5 with the 9 asked for, and 5 is less than 9, so the
    // item applies and must still load with the logging switched on.
    QString const xml = RegistryXml(ItemXml("Package", "p", "1", "aa", "<Constraints><A>9</A></Constraints>"));
    EXPECT_TRUE(registry.LoadXml(xml, true));
    EXPECT_EQ(registry.GetAllIds(), QStringList{"p"});
    QString const text = log.ReadAll();
    EXPECT_TRUE(text.contains("UpdateRegistry: Loading an XML with the following constraints:")) << text.toStdString();
    EXPECT_TRUE(text.contains("[A(5), B(b)]\n"));
    EXPECT_TRUE(text.contains("Constant Constraints: [ApplicationPackageVersionMax(15.08.05.3030), "
                              "ApplicationPackageVersionMin(15.08.05.3030), OsBitness(64), OsType(LINUX), "
                              "OsVersionMax(12.0.0), OsVersionMin(12.0.0)]"))
        << text.toStdString();
    EXPECT_FALSE(text.contains("[]")) << "an empty configuration map gives no line";
}

TEST_F(UpdateRegistryLoadTest, AFailedLoadKeepsTheConstraintConfiguration)
{
    UpdateRegistry registry;
    registry.SetConstraintConfiguration(
        {{{"A", Update::ConstraintMap::mapped_type(new Update::StringConstraint("a", Qt::CaseSensitive))}}});
    // A failed load empties the catalogue but must not touch the configured maps. The next
    // document needs the constraint A, which the constants do not offer, so its item appears only
    // if the configuration is still there.
    EXPECT_FALSE(registry.LoadXml("<broken", false));
    EXPECT_TRUE(registry.LoadXml(RegistryXml(ItemXml("Package", "p", "1", "aa", "<Constraints><A>a</A></Constraints>")),
                                 false));
    EXPECT_EQ(registry.GetAllIds(), QStringList{"p"});
}

// The list keeps the order and would show a field written twice; the map gives the text of a field
// by its name.
struct WrittenItem
{
    QStringList elements; // child names in order
    QMap<QString, QString> texts;
};

// A second reader of the written text: what a hand-written parser and the
// writer could agree on wrongly, the stream reader does not.
QList<WrittenItem> ReadWritten(QString const& xml, QString* rootAndSections)
{
    QList<WrittenItem> items;
    QXmlStreamReader reader(xml);
    // The depth decides what a start tag means: 1 is the root, 2 a section, 3 an item and 4 a
    // field of that item. Names of the first two levels are appended to the caller's string, which
    // therefore has to start out empty.
    int depth = 0;
    QString current;
    while (!reader.atEnd())
    {
        reader.readNext();
        if (reader.isStartElement())
        {
            ++depth;
            if (depth <= 2)
                *rootAndSections += reader.name().toString() + "/";
            else if (depth == 3)
                items.append(WrittenItem());
            else if (depth == 4)
            {
                current = reader.name().toString();
                items.last().elements.append(current);
                // readElementText also consumes the field's end tag, so the loop never sees it and
                // the depth is lowered by hand below. Without that, the next field would be taken
                // for level 5 and skipped.
                items.last().texts.insert(current, reader.readElementText());
                --depth;
            }
        }
        else if (reader.isEndElement())
            --depth;
    }
    // This also catches an element nested inside a field, since readElementText by default raises
    // an error when it meets one.
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    return items;
}

TEST_F(UpdateRegistryLoadTest, ToXmlWritesItemsInIdOrderAndReadsBackWithoutWhatItDrops)
{
    UpdateRegistry registry = Loaded(RegistryXml(
        ItemXml("Package", "zeta", "01.02", "AA",
                "<InstallCondition>Runtime</InstallCondition><HiddenUpdate>true</HiddenUpdate>"
                "<Signature id=\"s\">c2ln</Signature><Path>z/z.zip&lt;https://" + UpdateHost() + "/z.zip</Path>") +
            ItemXml("Content", "alpha", "", "bb", "<Path>a &amp; b.zip</Path>") + ItemXml("Updater", "mid", "1", "cc") +
            ItemXml("Content", "empty", "2", "dd"),
        "<Certs><Cert id=\"s\">MIIB</Cert></Certs>"));

    QString const withPath = registry.ToXml(true, 4);
    EXPECT_FALSE(withPath.startsWith("<?xml"));
    EXPECT_TRUE(withPath.contains("\n    <Items>")) << withPath.toStdString();
    QString sections;
    QList<WrittenItem> const written = ReadWritten(withPath, &sections);
    EXPECT_EQ(sections, "UpdateRegistry/Items/");
    // Four items were loaded, but the updater "mid" is not written. The assertion guards the
    // indexes used below, and the remaining items follow in id order: alpha, empty, zeta.
    ASSERT_EQ(written.size(), 3) << "no updater";
    EXPECT_EQ(written[0].elements, (QStringList{"Type", "Id", "Md5", "Path"}));
    EXPECT_EQ(written[0].texts["Id"], "alpha");
    EXPECT_EQ(written[0].texts["Path"], "a & b.zip");
    EXPECT_EQ(written[1].texts["Id"], "empty");
    EXPECT_EQ(written[1].texts["Path"], "") << "an empty path is written as an empty element";
    // Install condition, hidden flag and signature were set for this item and are still not
    // written. Version stands here but is missing for alpha, which was loaded without one.
    EXPECT_EQ(written[2].elements, (QStringList{"Type", "Id", "Version", "Md5", "Path"}));
    EXPECT_EQ(written[2].texts["Type"], "Package");
    EXPECT_EQ(written[2].texts["Version"], "01.02") << "the version's own text";
    EXPECT_EQ(written[2].texts["Path"], "z/z.zip<https://" + UpdateHost() + "/z.zip");

    // A separate string is needed because ReadWritten appends; reusing the earlier one would join
    // the names of both documents.
    QString withoutPathSections;
    for (WrittenItem const& item : ReadWritten(registry.ToXml(false, 4), &withoutPathSections))
        EXPECT_FALSE(item.elements.contains("Path"));

    // What was not written falls back to its default on reading: the Runtime condition becomes
    // Setup, the hidden flag false, and the signature and the certificates are gone.
    UpdateRegistry const readBack = Loaded(withPath);
    EXPECT_EQ(readBack.GetAllIds(), (QStringList{"alpha", "empty", "zeta"}));
    EXPECT_EQ(readBack.GetItemInstallCondition("zeta"), ITEM_INSTALL_CONDITION_Setup);
    EXPECT_FALSE(readBack.IsItemHiddenUpdate("zeta"));
    EXPECT_FALSE(readBack.IsItemSigned("zeta"));
    EXPECT_TRUE(readBack.GetAllCertificates().isEmpty());
    EXPECT_EQ(readBack.GetItemVersion("zeta").ToString(), "01.02");
    EXPECT_EQ(readBack.GetItemPath("zeta"), "z/z.zip<https://" + UpdateHost() + "/z.zip");
}

TEST_F(UpdateRegistryLoadTest, ToXmlOfNothingWritableIsAnEmptyItemsElement)
{
    // The registry has nothing to write in either case, once because no document was given and
    // once because its only item is an updater. The Items element must be there all the same.
    for (QString const& xml : {QString(), RegistryXml(ItemXml("Updater", "u", "1", "aa"))})
    {
        QString sections;
        QString const written = Loaded(xml).ToXml(false, 4);
        EXPECT_TRUE(ReadWritten(written, &sections).isEmpty());
        EXPECT_EQ(sections, "UpdateRegistry/Items/") << written.toStdString();
    }
}

} // namespace UpdateRegistryTesting

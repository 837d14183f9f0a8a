/*
 * Checks that reading a catalogue as a stream gives the registry, the log lines and the refusals
 * that a DOM reading of the same text gives, and pins down where the two are meant to differ.
 * Several tests hand a text to ExpectAsTheDomRead, which reads it both ways and compares the
 * descriptions; Streamed does the stream half by loading the fixture's registry under a log
 * capture. Others drive the reader directly for its counts, kept length and error position, or
 * pass a callback that asks for a stop and count its calls. Small builder functions make the XML,
 * so sizes and depths follow from numbers in the tests.
 */
#include "Service/Update/Private/CatalogueReader.h"

#include "Basis/System/Settings.h"
#include "Basis/System/CancelableXmlStream.h"
#include "tests/Service/Update/Private/DomRegistryReading.h"
#include "tests/Service/Update/RegistryDocuments.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <atomic>

namespace UpdateRegistryTesting {

using namespace Zorv;
using Zorv::Update::Private::CatalogueReader;

// One registry serves a whole test and is loaded again and again. Each load has to replace what
// the one before left, which is why a refused or cancelled load is checked by the registry being
// empty and not by its being unchanged.
class CatalogueReaderTest : public testing::Test
{
protected:
    // Runs before each test. The one constraint configured is A, met by the exact lower-case text
    // "a": an element A holding "a" lets its member through, one holding "b" does not. Tests that
    // want no constraint in play replace the configuration with an empty one.
    void SetUp() override
    {
        SetTestMachine();
        System::Settings::SetGlobalString("UpdateDownloadHosts", "");
        registry_.SetConstraintConfiguration(
            {{{"A", Update::ConstraintMap::mapped_type(new Update::StringConstraint("a", Qt::CaseSensitive))}}});
    }

    // Loads the text into registry_ and returns what can be compared: the result, a description of
    // the registry and the registry's own log lines. The description is taken at once, so the
    // caller may load registry_ again without changing a reading it already holds.
    RegistryReading Streamed(QString const& xml)
    {
        // The capture has to stand before the load, since the lines to compare are written while
        // LoadXml runs.
        Testing::LogCapture log;
        RegistryReading reading;
        reading.loaded = registry_.LoadXml(xml, false);
        reading.registry = Describe(registry_);
        // Keeps errors and warnings of the registry alone, so other log output cannot upset a
        // comparison. With the multiline option the end anchor matches at each line's end and not
        // just at the end of the log. WARN is matched with its padding space, so a warning comes
        // out with two spaces before "UpdateRegistry" and an error with one.
        QRegularExpression const line("(ERROR|WARN ) (UpdateRegistry: .*)$", QRegularExpression::MultilineOption);
        for (auto match = line.globalMatch(log.ReadAll()); match.hasNext();)
        {
            QRegularExpressionMatch const found = match.next();
            reading.lines.append(found.captured(1) + " " + found.captured(2));
        }
        return reading;
    }

    // The registry and its lines as the DOM reading gave them; of a parse
    // error only that it is one, the message and position being the parser's.
    // Where a refusal is given, the document may instead be refused with it
    // after the lines the DOM reading wrote before: true then.
    bool ExpectAsTheDomRead(QString const& what, QString const& xml, QString const& refusal = QString())
    {
        // The DOM reading sets the expectation. The stream reading comes second, so after this
        // call registry_ holds what the stream reading made of the text, or nothing if it was
        // refused.
        RegistryReading const expected = DomRegistryReading(registry_).Read(xml);
        RegistryReading actual = Streamed(xml);
        // Cuts a parse error down to its fixed beginning, up to the opening bracket, because the
        // two parsers word and place errors differently. It is done only where that error is the
        // sole line: a parse error logged beside other lines keeps its full text and so fails the
        // comparison.
        QString const parseError = "ERROR UpdateRegistry: XML contains error (";
        if (actual.lines.size() == 1 && actual.lines[0].startsWith(parseError))
            actual.lines[0] = parseError;
        // A refusal is allowed here, not demanded. If the last line does not start with it, the
        // full comparison below applies and the result is false, so a test that insists on the
        // refusal has to check the returned value.
        if (!refusal.isEmpty() && !actual.lines.isEmpty() && actual.lines.last().startsWith(refusal))
        {
            // The lines ahead of the refusal must be the first ones the DOM reading wrote. With
            // three lines here, the refusal last, and five from the DOM reading, the first two of
            // each are compared and the DOM's other three are ignored.
            int const before = actual.lines.size() - 1;
            EXPECT_FALSE(actual.loaded) << what.toStdString();
            EXPECT_EQ(actual.registry, Describe(UpdateRegistry())) << what.toStdString();
            EXPECT_EQ(actual.lines.mid(0, before), expected.lines.mid(0, before)) << what.toStdString();
            return true;
        }
        EXPECT_EQ(actual.loaded, expected.loaded) << what.toStdString();
        EXPECT_EQ(actual.registry, expected.registry) << what.toStdString();
        EXPECT_EQ(actual.lines, expected.lines) << what.toStdString();
        return false;
    }

    // Shared by both readings of a text and by the tests that query it after a load.
    UpdateRegistry registry_;
};

// Only the start of the message, ending where its number begins, so it is good for startsWith and
// not for an equality check.
QString const NESTED_MEMBERS = "ERROR UpdateRegistry: XML error: the members' texts come to more than the ";

QString Items(QString const& items)
{
    return "<Items>" + items + "</Items>";
}

QString Entry(QString const& command, QString const& extra = QString())
{
    return "<EntryAction><Command>" + command + "</Command>" + extra + "</EntryAction>";
}

// Makes count constraints of different names in one element: a count of 3 and the name C give C0,
// C1 and C2. Two calls with the same name therefore repeat names, while a second call with D adds
// new ones; the cases about limits use both.
QString Constraints(int count, QString const& name = "C")
{
    QString constraints;
    for (int i = 0; i < count; ++i)
        constraints += QString("<%1%2>x</%1%2>").arg(name).arg(i);
    return "<Constraints>" + constraints + "</Constraints>";
}

// Members and their fields inside each other as deep as a catalogue may nest.
QString NestedMd5s(int levels, QString const& bottom)
{
    // Each level adds two elements, the item and its md5, inside the root and the items section.
    // So 127 levels put the bottom text 2 + 2 * 127 = 256 elements deep. All the items share one
    // id, and the md5 of an outer item holds the texts of the items within it.
    return "<UpdateRegistry><Items>" + QString("<Item><Type>Content</Type><Id>i</Id><Md5>").repeated(levels) +
           bottom + QString("</Md5></Item>").repeated(levels) + "</Items></UpdateRegistry>";
}

// The ids are c0, c1 and so on, all different, so the count of items is the only thing that can
// set a limit off.
QString ManyContentItems(int count)
{
    QString items;
    for (int i = 0; i < count; ++i)
        items += ItemXml("Content", "c" + QString::number(i), "1", "aa");
    return items;
}

// A table of document shapes, each of which must give the same registry and the same lines in both
// readings. Order matters in many of them: the sections and their warnings may stand in one order
// in the text and be reported in another, and the stream reading has to report as the DOM reading
// did.
TEST_F(CatalogueReaderTest, EveryShapeReadsAsTheDomReadIt)
{
    QString const item = ItemXml("Package", "p", "1.2", "aa", "<Path>p/p.zip</Path>");
    QString const other = ItemXml("Content", "c", "2", "bb");
    // The certificate's text comes in three pieces, one of them inside a child element and one
    // behind a comment, so cases that use it also test that the pieces are joined as the DOM
    // reading joins them.
    QString const certs = "<Certs><Cert id=\"s\">MII<b>B</b><!--x-->C</Cert></Certs>";
    QString const actions = "<EntryActions>" + Entry("run") + "</EntryActions>";
    // Goes with the constraint set in SetUp: this element meets it and the next one does not.
    QString const holds = "<Constraints><A>a</A></Constraints>";
    QString const fails = "<Constraints><A>b</A></Constraints>";
    struct Case
    {
        char const* what;
        QString xml;
        // Left empty, the case must read exactly as the DOM read it. Given, the stream reading may
        // also stop with that error, which is allowed for members that lie inside other members.
        QString refusal = QString();
    };
    // Limits are tried from both sides: 64 constraints and 65, the greatest number of items and
    // one more. Some cases put a second fault behind the first, such as a parse error after too
    // many items, to show which of the two is reported.
    Case const cases[] = {
        {"empty", ""},
        {"blanks", "  \n "},
        {"root only", "<UpdateRegistry/>"},
        {"declaration, comment and PI around", "<?xml version=\"1.0\"?><!--a--><?p q?><UpdateRegistry>" + Items(item) +
                                                   "</UpdateRegistry><!--b--><?r?>\n"},
        {"sections in file order", "<UpdateRegistry>" + actions + Items(item + other) + certs + "</UpdateRegistry>"},
        {"sections in reverse order", "<UpdateRegistry>" + certs + Items(other + item) + actions + "</UpdateRegistry>"},
        {"sections deep and members at any depth",
         "<UpdateRegistry><x><y>" + certs + "</y><Items><g><h>" + item + "</h></g>" + other +
             "</Items></x><z><EntryActions><q>" + Entry("deep") + "</q></EntryActions></z></UpdateRegistry>"},
        {"members outside their section", "<UpdateRegistry>" + item + "<Cert id=\"c\">A</Cert>" + Entry("x") +
                                              Items("") + "</UpdateRegistry>"},
        {"an item inside a certificate section inside the items",
         RegistryXml("<Certs><Cert id=\"k\">K" + item + "</Cert></Certs>" + other), NESTED_MEMBERS},
        {"certificate ids and texts with references",
         RegistryXml("", "<Certs><Cert id=\"a&amp;b&#x41;\">&lt;M&#73;<![CDATA[<I>]]></Cert></Certs>")},
        {"nested text of every field",
         RegistryXml(ItemXml("Pack<x>age</x>", "i<b>d</b>", "1<v>.</v>2", "a<m/>a",
                             "<Path>p<q>/</q>a.zip</Path><HiddenUpdate>tr<u>ue</u></HiddenUpdate>"
                             "<InstallCondition>Run<r>time</r></InstallCondition>"))},
        {"whitespace-only text is dropped, CDATA and references are kept",
         RegistryXml(ItemXml("Package", "w", "1", " <x/> a<y/>\t\n",
                             "<Path> <![CDATA[ ]]> </Path><Signature id=\"s\">&#32;x&#32;</Signature>") +
                     ItemXml("Content", "v", "&#32;", "&#9;&#10;b", "<Path>&#13;</Path>"))},
        {"a field only as a direct child", RegistryXml(ItemXml("Package", "d", "1", "aa", "<x><Md5>deep</Md5></x>"))},
        {"repeated fields: the last, of types the last that names one",
         RegistryXml(ItemXml("Content", "r", "1", "aa",
                             "<Type>Updater</Type><Type>bogus</Type><Md5>bb</Md5><Id>r2</Id><Version>3</Version>"
                             "<InstallCondition>Runtime</InstallCondition><InstallCondition>x</InstallCondition>"
                             "<HiddenUpdate>true</HiddenUpdate><HiddenUpdate>no</HiddenUpdate>"
                             "<Signature id=\"a\">s1</Signature><Signature id=\"\">s2</Signature>"
                             "<Signature id=\"b\"></Signature>"))},
        {"no type: the warning and nothing else", RegistryXml(ItemXml("", "", "", ""))},
        {"unknown types warn in document order", RegistryXml(ItemXml("T1", "a", "", "") + ItemXml("T2", "b", "", ""))},
        {"constraints that hold and that fail",
         RegistryXml(ItemXml("Package", "h", "1", "aa", holds) + ItemXml("Package", "f", "1", "", fails) +
                     ItemXml("Package", "two", "1", "aa", fails + holds))},
        {"constraints of one member across two elements",
         RegistryXml(ItemXml("Package", "s", "1", "aa", Constraints(40) + Constraints(40, "D")))},
        {"64 constraints, repeated names", RegistryXml(ItemXml("Package", "r", "1", "aa",
                                                               Constraints(64) + Constraints(64) + holds))},
        {"65 constraints", RegistryXml(ItemXml("Package", "o", "1", "aa", Constraints(65)))},
        {"65 constraints in an entry action", "<UpdateRegistry><EntryActions>" + Entry("e", Constraints(65)) +
                                                  "</EntryActions></UpdateRegistry>"},
        {"entry actions: one fails, two hold",
         "<UpdateRegistry><EntryActions>" + Entry("a", fails) + Entry("b") + Entry("c", holds) +
             "</EntryActions></UpdateRegistry>"},
        {"a command only as a direct child",
         "<UpdateRegistry><EntryActions><EntryAction><x><Command>c</Command></x></EntryAction></EntryActions>"
         "</UpdateRegistry>"},
        {"members inside members", RegistryXml("<Item><Type>Package</Type><Id>o</Id><Md5>m" + other +
                                               "</Md5><Constraints>" + ItemXml("Content", "k", "1", "cc") +
                                               "</Constraints></Item>"),
         NESTED_MEMBERS},
        {"members nested as deep as the depth allows", NestedMd5s(127, "x"), NESTED_MEMBERS},
        {"two sections, one inside an item", RegistryXml(ItemXml("Package", "p", "1", "aa", "<x><Items/></x>"))},
        {"two sections of every kind",
         "<UpdateRegistry>" + actions + actions + Items(item) + Items(other) + certs + certs + "</UpdateRegistry>"},
        {"the items' error before the certificates' warning order",
         "<UpdateRegistry><Certs><Cert id=\"\">A</Cert></Certs>" + Items(ItemXml("T", "t", "", "") + item) +
             "</UpdateRegistry>"},
        {"the entry actions' error stops the items", "<UpdateRegistry>" + Items(ItemXml("T", "t", "", "")) +
                                                         "<EntryActions>" + Entry("a") + Entry("b") +
                                                         "</EntryActions></UpdateRegistry>"},
        {"items past the limit", RegistryXml(ManyContentItems(UpdateRegistry::MAX_ITEMS + 1))},
        {"items at the limit", RegistryXml(ManyContentItems(UpdateRegistry::MAX_ITEMS))},
        {"items past the limit, then a second section",
         RegistryXml(ManyContentItems(UpdateRegistry::MAX_ITEMS + 1), "<Items/>")},
        {"certificates past the limit",
         RegistryXml("", "<Certs>" + QString("<Cert id=\"c\">A</Cert>").repeated(257) + "</Certs>")},
        {"a parse error after the last item", RegistryXml(item) + "<x/>"},
        {"a parse error after the limit", RegistryXml(ManyContentItems(UpdateRegistry::MAX_ITEMS + 1) + "</Item>")},
        {"a parse error in a field", RegistryXml(ItemXml("Package", "p", "1", "a&b"))},
        {"unclosed", "<UpdateRegistry><Items>" + item},
        {"wrong root", "<Registry>" + Items(item) + "</Registry>"},
        {"a prefixed root", "<p:UpdateRegistry xmlns:p=\"u\">" + Items(item) + "</p:UpdateRegistry>"},
        {"prefixed names are other names",
         "<UpdateRegistry xmlns:p=\"u\"><p:Items>" + item + "</p:Items>" + Items("<p:Item/>" + other) +
             "</UpdateRegistry>"},
        {"an external DTD and a reference it may declare",
         "<!DOCTYPE UpdateRegistry SYSTEM \"r.dtd\"><UpdateRegistry>" +
             Items(ItemXml("Package", "e", "1", "a&x;a", "<Path>&y;</Path>")) + "</UpdateRegistry>"},
        {"duplicated ids", RegistryXml(item + item + ItemXml("Package", "p", "1.2", "ab", "<Path>p/p.zip</Path>"))},
        // A declared encoding is not the text's: the reader decodes nothing again.
        {"declared ISO-8859-1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" +
                                    RegistryXml(ItemXml("Package", "\u00E9", "1", "\u00E9"))},
        {"declared UTF-16", "<?xml version=\"1.0\" encoding=\"UTF-16\"?>" +
                                RegistryXml(ItemXml("Package", "\u00E9", "1", "\u00E9"))},
        {"declared IBM037", "<?xml version=\"1.0\" encoding=\"IBM037\"?>" +
                                RegistryXml(ItemXml("Package", "\u00E9", "1", "\u00E9"))},
        {"a leading mark", "\uFEFF" + RegistryXml(ItemXml("Package", "m", "1", "\uFEFF"))},
        {"characters of two, three and four bytes",
         RegistryXml(ItemXml("Package", "u", "1", QString("\u00E9\u20AC\U0001F600").repeated(4000)))},
        // Both keep a written-out CR; a CR in the text is a line end to XML alone.
        {"a written-out carriage return", RegistryXml(ItemXml("Package", "r", "1", "a&#13;b"))},
        {"dropped paths", RegistryXml(ItemXml("Content", "..", "1", "aa") + ItemXml("Content", "q", "1", "aa",
                                                                                    "<Path>/etc/x</Path>"))},
    };
    for (Case const& c : cases)
        ExpectAsTheDomRead(c.what, c.xml, c.refusal);
}

// Elements of the registry's names and others, texts, references, CDATA,
// comments, instructions and ids, nested at random.
QString RandomMarkup(QRandomGenerator& random, int depth)
{
    // Both tables have twenty entries and are indexed with bounded(20) below, so an entry added or
    // removed needs that number changed with it. The first seven texts hold no markup or
    // references, and ids are drawn from those alone with bounded(7); a new text with markup must
    // go behind them.
    static char const* const names[] = {"Items", "Item", "EntryActions", "EntryAction", "Certs", "Cert", "Command",
                                        "Type", "Id", "Version", "Md5", "Path", "InstallCondition", "HiddenUpdate",
                                        "Signature", "Constraints", "A", "OsType", "x", "p:Item"};
    static char const* const texts[] = {"a", " ", "Package", "content", "Updater", "true", "LINUX", "&amp;", "&#32;",
                                        "<![CDATA[ ]]>", "<![CDATA[z]]>", "<!--c-->", "<?p?>", "\t", "1.0", "aa",
                                        "runtime", "NoService", "\n", "&#13;"};
    QString markup;
    // Zero to four nodes down to depth 6, then zero or one. A node is an element with content in
    // 2/3 * 5/6 of the cases, so a level has about 1.1 such children on average and would hardly
    // die out by itself; past depth 6 it is about 0.28, which ends the recursion soon.
    for (int i = random.bounded(depth > 6 ? 2 : 5); i > 0; --i)
    {
        if (random.bounded(3) == 0)
        {
            markup += texts[random.bounded(20)];
            continue;
        }
        QString const name = names[random.bounded(20)];
        QString const id = random.bounded(3) == 0 ? QString(" id=\"%1\"").arg(texts[random.bounded(7)]) : QString();
        // One element in six is written as an empty tag. The others call this function again one
        // level deeper, so a name may turn up inside itself or far from its usual section.
        markup += random.bounded(6) == 0 ? "<" + name + id + "/>"
                                         : "<" + name + id + ">" + RandomMarkup(random, depth + 1) + "</" + name + ">";
    }
    return markup;
}

TEST_F(CatalogueReaderTest, RandomDocumentsReadAsTheDomReadThem)
{
    // The seed is fixed, so each run makes the same 1500 documents and the number in a failure
    // message finds the same one again. Any change to the tables or to the order of the draws
    // gives a different set.
    QRandomGenerator random(140);
    for (int i = 0; i < 1500; ++i)
        ExpectAsTheDomRead("document " + QString::number(i),
                           "<UpdateRegistry>" + RandomMarkup(random, 0) + "</UpdateRegistry>", NESTED_MEMBERS);
}

// Where the DOM builder read what XML does not allow, the stream reader
// refuses it, and it reads line ends and attribute values as XML says.
TEST_F(CatalogueReaderTest, TheStreamReaderKeepsToXmlWhereTheDomBuilderDidNot)
{
    // The first five texts must be refused, leaving no md5 to find, while the last loads with its
    // line ends made uniform: CR LF and a lone CR each become one LF, and the CR written as a
    // reference stays a CR.
    struct Case
    {
        char const* what;
        QString xml;
        bool loaded;
        QString md5;
    };
    Case const cases[] = {
        {"an undeclared entity", RegistryXml(ItemXml("Package", "p", "1", "a&zz;")), false, ""},
        {"a repeated attribute", RegistryXml("", "<Certs><Cert id=\"a\" id=\"b\">A</Cert></Certs>"), false, ""},
        {"a control character", RegistryXml(ItemXml("Package", "p", "1", QString("a") + QChar(1))), false, ""},
        {"a null reference", RegistryXml(ItemXml("Package", "p", "1", "a&#0;")), false, ""},
        {"a version 1.1 declaration", "<?xml version=\"1.1\"?>" + RegistryXml(ItemXml("Package", "p", "1", "a")),
         false, ""},
        {"line ends", RegistryXml(ItemXml("Package", "p", "1", "a\r\nb\rc&#13;")), true, "a\nb\nc\r"},
    };
    for (Case const& c : cases)
    {
        RegistryReading const reading = Streamed(c.xml);
        EXPECT_EQ(reading.loaded, c.loaded) << c.what;
        // Shows that the difference is real: the DOM builder accepts each of these texts, so a
        // case it came to refuse would no longer belong in this table.
        EXPECT_TRUE(QDomDocument().setContent(c.xml)) << c.what << ": the DOM builder read it";
        EXPECT_EQ(registry_.GetItemMd5("p"), c.md5) << c.what;
        if (!c.loaded)
        {
            EXPECT_TRUE(reading.lines.value(0).startsWith("ERROR UpdateRegistry: XML contains error (")) << c.what;
        }
    }
    // A raw tab and a raw line break in an attribute each become a space, so the id is found as "a
    // b c".
    Streamed(RegistryXml("", "<Certs><Cert id=\"a\tb\nc\">A</Cert></Certs>"));
    EXPECT_EQ(registry_.GetAllCertificates().keys(), QStringList{"a b c"});
}

TEST_F(CatalogueReaderTest, TheCorpusCataloguesReadAsTheDomReadThem)
{
    QString const root = QString(VELANTA_SOURCE_DIR) + "/tests/fuzz/corpus/";
    int read = 0;
    for (QString const& folder : {QString("UpdateRegistryFuzz"), QString("DownloadRecordFuzz")})
    {
        for (QString const& name : QDir(root + folder).entryList(QDir::Files))
        {
            QByteArray bytes = Testing::ReadTestFile(root + folder + "/" + name);
            // The registry fuzzer's first byte is its flags.
            if (folder == "UpdateRegistryFuzz")
                bytes.remove(0, 1);
            // The bytes are decoded here, before either reading, so both get the same text even
            // where a corpus file is not valid UTF-8.
            ExpectAsTheDomRead(folder + "/" + name, QString::fromUtf8(bytes));
            ++read;
        }
    }
    QString const demo = QString::fromUtf8(
        Testing::ReadTestFile(QString(VELANTA_SOURCE_DIR) + "/tools/FakeOperatorServer/DemoCatalogue/index2.xml.in"));
    // An empty text reads alike in both ways, so without this check a demo file that gave nothing
    // would pass unnoticed.
    ASSERT_FALSE(demo.isEmpty());
    ExpectAsTheDomRead("the demo catalogue", demo);
    // A folder that is missing or empty lists no files and the loop would then compare nothing.
    // The demo catalogue is not counted, so the ten must come from the corpus.
    EXPECT_GE(read, 10);
}

// However members and their fields nest, the text they hold is kept once.
TEST_F(CatalogueReaderTest, NestedMembersKeepEachCharacterOnce)
{
    // The document is 65,536 characters of text and 6,906 of markup and short fields. Kept
    // separately for each of the 127 md5s around it, the text alone would come to more than eight
    // million characters, far past the document's length that bounds the kept length below.
    QString const bottom(64 * 1024, 'x');
    QString const xml = NestedMd5s(127, bottom);
    CatalogueReader reader;
    ASSERT_TRUE(reader.Read(xml, System::Delegate<bool()>()));
    ASSERT_FALSE(reader.HasError());
    ASSERT_EQ(reader.GetMembers(CatalogueReader::SECTION_Items).size(), 127);
    EXPECT_LE(reader.GetKeptLength(), xml.size());
    // Members are listed in the order they open, so the innermost is the last, at 126. Its md5
    // alone is exactly the bottom text; those further out also hold the types and ids of the items
    // inside them.
    EXPECT_EQ(reader.Text(reader.GetMembers(CatalogueReader::SECTION_Items)[126].md5), bottom);
}

// Members nested in members of any section hold each other's texts: the
// registry copies no more than the document keeps, so they are refused, and
// the same members side by side load.
TEST_F(CatalogueReaderTest, NestedMembersThatBuildItemsAndCertificatesAreRefused)
{
    registry_.SetConstraintConfiguration({});
    QString const bottom(16 * 1024, 'x');
    // Writes the opening part once per level with the level's number in place of %1, then the
    // inner text, then the closing parts. Two levels give i0 around i1. For members side by side
    // the caller puts the closing tags into the opening part and leaves the other two empty.
    auto nested = [](int levels, QString const& open, QString const& inner, QString const& close) {
        QString xml;
        for (int level = 0; level < levels; ++level)
            xml += open.arg(level);
        xml += inner;
        for (int level = 0; level < levels; ++level)
            xml += close;
        return xml;
    };
    struct Case
    {
        char const* what;
        QString nested;
        QString sideBySide;
        int items;
        int certificates;
    };
    QString const item = "<Item><Type>Content</Type><Id>i%1</Id><Md5>m";
    QString const cert = "<Cert id=\"c%1\">y";
    // Each nested document is paired with a flat one of as many members, so it is the nesting that
    // is refused and not the number. In the first case 127 md5s would each take a copy of the
    // 16,384 characters, about two million in all; the flat one holds them once, in a 128th item.
    Case const cases[] = {
        {"items in their md5s", RegistryXml(nested(127, item, bottom, "</Md5></Item>")),
         RegistryXml(nested(127, item + "</Md5></Item>", "", "") + ItemXml("Content", "b", "1", bottom)), 128, 0},
        {"certificates in certificates", RegistryXml("", "<Certs>" + nested(254, cert, bottom, "</Cert>") + "</Certs>"),
         RegistryXml("", "<Certs>" + nested(254, cert + "</Cert>", "", "") + "</Certs>"), 0, 254},
        {"items in their constraints",
         RegistryXml(nested(60, item + "</Md5><Constraints><OsType>", bottom, "</OsType></Constraints></Item>")),
         RegistryXml(nested(60, item + "</Md5></Item>", "", "")), 60, 0},
        {"items in a certificate",
         "<UpdateRegistry><Certs><Cert id=\"k\">" + Items(nested(100, item, bottom, "</Md5></Item>")) +
             "</Cert></Certs></UpdateRegistry>",
         RegistryXml(nested(100, item + "</Md5></Item>", "", ""), "<Certs><Cert id=\"k\">K</Cert></Certs>"), 100, 1},
    };
    for (Case const& c : cases)
    {
        RegistryReading const refused = Streamed(c.nested);
        EXPECT_FALSE(refused.loaded) << c.what;
        EXPECT_EQ(refused.registry, Describe(UpdateRegistry())) << c.what;
        ASSERT_EQ(refused.lines.size(), 1) << c.what;
        EXPECT_TRUE(refused.lines[0].startsWith(NESTED_MEMBERS)) << refused.lines[0].toStdString();
        // Loaded into the same registry straight after the refusal, which also shows that a
        // refused load does not hinder the next one.
        ASSERT_TRUE(Streamed(c.sideBySide).loaded) << c.what;
        EXPECT_EQ(registry_.GetItemsCount(), c.items) << c.what;
        EXPECT_EQ(registry_.GetAllCertificates().size(), c.certificates) << c.what;
    }
}

// The DOM builder dropped a text of Unicode spaces alone, raw or as
// references, in any field; a space beside another character is text.
TEST_F(CatalogueReaderTest, ATextOfUnicodeSpacesAloneIsDroppedAsTheDomDropped)
{
    ushort const spaces[] = {0x00A0, 0x0085, 0x1680, 0x2000, 0x2005, 0x200A, 0x2028,
                             0x2029, 0x202F, 0x205F, 0x3000};
    for (ushort const code : spaces)
    {
        QString const raw = QString(QChar(code));
        // The same character as a hexadecimal reference: U+00A0 becomes the reference with the
        // digits a0. Raw and written-out spaces must be treated alike.
        QString const reference = QString("&#x%1;").arg(code, 0, 16);
        // The first three are made of spaces alone. The last puts a letter beside the space, which
        // makes it text that must be kept, space included.
        for (QString const& space : {raw, reference, " " + raw + "\t" + reference, raw + "x"})
        {
            QString const what = QString("U+%1 as %2").arg(code, 4, 16, QChar('0')).arg(space);
            ExpectAsTheDomRead(what + " in a certificate",
                               RegistryXml("", "<Certs><Cert id=\"a\">" + space + "</Cert></Certs>"));
            ExpectAsTheDomRead(what + " in an md5", RegistryXml(ItemXml("Content", "c", "1", space)));
            ExpectAsTheDomRead(what + " in a path",
                               RegistryXml(ItemXml("Content", "p", "1", "aa", "<Path>" + space + "</Path>")));
            ExpectAsTheDomRead(what + " in a command",
                               "<UpdateRegistry><EntryActions>" + Entry(space) + "</EntryActions></UpdateRegistry>");
            ExpectAsTheDomRead(what + " beside CDATA and a comment",
                               RegistryXml("", "<Certs><Cert id=\"a\">" + space + "<!--c-->" + space +
                                                   "<![CDATA[]]></Cert></Certs>"));
        }
    }
}

// In a document with a document type the stream reader keeps a reference
// it finds no declaration of as it stands in an attribute, where the DOM
// builder dropped it: an id that spells one is refused.
TEST_F(CatalogueReaderTest, AnIdSpellingAReferenceInADocumentWithADocumentTypeIsRefused)
{
    QString const type = "<!DOCTYPE UpdateRegistry SYSTEM \"r.dtd\">";
    QString const refusal = "ERROR UpdateRegistry: XML error: an id in a ";
    struct Case
    {
        char const* what;
        QString xml;
        bool refused;
    };
    // A written-out ampersand followed by "x;" gives the same id as a reference that was kept as
    // it stood, so with a document type both are refused. An ampersand without a name and
    // semicolon after it is no reference and loads. Without a document type an undeclared
    // reference is a parse error, so such an id can only have been spelled out and is accepted.
    Case const cases[] = {
        {"a certificate's", type + RegistryXml("", "<Certs><Cert id=\"&x;\">A</Cert></Certs>"), true},
        {"a certificate's among other text", type + RegistryXml("", "<Certs><Cert id=\"a&x;b\">A</Cert></Certs>"),
         true},
        {"a signature's",
         type + RegistryXml(ItemXml("Content", "s", "1", "aa", "<Signature id=\"&x;\">s</Signature>")), true},
        {"a spelled-out one", type + RegistryXml("", "<Certs><Cert id=\"&amp;x;\">A</Cert></Certs>"), true},
        {"an ampersand alone", type + RegistryXml("", "<Certs><Cert id=\"a&amp;b\">A</Cert></Certs>"), false},
        {"in another attribute", type + RegistryXml("", "<Certs><Cert id=\"a\" b=\"&x;\">A</Cert></Certs>"), false},
        {"without a document type", RegistryXml("", "<Certs><Cert id=\"&amp;x;\">A</Cert></Certs>"), false},
    };
    for (Case const& c : cases)
        EXPECT_EQ(ExpectAsTheDomRead(c.what, c.xml, refusal), c.refused) << c.what;
}

// A cancel is seen within a part of the document wherever the load is: in
// the check, in the reader and in the registry's copies, however few tokens
// the document has.
TEST_F(CatalogueReaderTest, TheCancelIsAskedEveryPartOfOneLongText)
{
    registry_.SetConstraintConfiguration({});
    // Four million characters of XML that decode to 800,000 letters in a single text, so a reader
    // that asked only between tokens would hardly ask at all.
    QString const xml = RegistryXml("", "<Certs><Cert id=\"c\">" + QString("&#65;").repeated(800000) + "</Cert></Certs>");
    std::atomic<int> asked{0};
    // The callback counts and answers no each time, so this load runs to its end and gives the
    // full number of questions, from which the cancel points below are taken.
    ASSERT_TRUE(registry_.LoadXml(xml, false, System::Delegate<bool()>([&asked] { return ++asked < 0; })));
    int const asks = asked.load();
    // At least one question for each full part of the XML, and 800000 / 65536 = 12 more for the
    // decoded text.
    EXPECT_GE(asks, xml.size() / System::XmlTextDevice::CharactersPerAsk + 800000 / 65536);
    // Stops at the first question, a third and two thirds of the way through, and at the very last
    // one, where nearly all the work is done and the registry must still end up empty.
    for (int const at : {1, asks / 3, 2 * asks / 3, asks})
    {
        asked = 0;
        Testing::LogCapture log;
        EXPECT_FALSE(registry_.LoadXml(xml, false, System::Delegate<bool()>([&asked, at] { return ++asked >= at; })));
        // Once the answer was yes the callback must not be asked again, so the count stays at the
        // question that was answered so.
        EXPECT_EQ(asked.load(), at);
        EXPECT_TRUE(log.ReadAll().contains("UpdateRegistry: reading the XML stopped at the cancel")) << at;
        EXPECT_FALSE(log.ReadAll().contains("ERROR")) << at;
        EXPECT_TRUE(registry_.GetAllCertificates().isEmpty());
    }
}

// The head, then filler up to the character before the nth (from 1).
QString UpTo(QString const& head, int n)
{
    // The result is n - 1 characters long, so what the caller appends starts at character n. A
    // head of 22 and an n of 65536 give 65,513 fillers. The head has to be shorter than n.
    return head + QString(n - 1 - head.size(), 'b');
}

// The catalogue is read as one text: a construct across any character of it
// reads as the DOM read it, and an error names the place the whole text has.
TEST_F(CatalogueReaderTest, AConstructAcrossAnyCharacterReadsAsInTheWholeText)
{
    QString const sequence = "ERROR UpdateRegistry: XML contains error (Sequence ']]>' not allowed in content.) at "
                             "line 1, column ";
    // The first or the second ']' at character 65,536 or 131,072.
    struct Sequence
    {
        int at;
        char const* column;
    };
    // The column is that of the closing angle bracket, two past the first square bracket: 65535
    // gives 65537. Both documents are padded to the same place, so one expected line serves the
    // two.
    for (Sequence const& s : {Sequence{65535, "65537"}, Sequence{65536, "65538"}, Sequence{131071, "131073"},
                              Sequence{131072, "131074"}})
    {
        QString const md5 = UpTo("<UpdateRegistry><Items><Item><Type>Content</Type><Id>m</Id><Md5>", s.at) +
                            "]]></Md5></Item></Items></UpdateRegistry>";
        QString const certificate =
            UpTo("<UpdateRegistry><Certs><Cert id=\"c\">", s.at) + "]]></Cert></Certs></UpdateRegistry>";
        for (QString const& xml : {md5, certificate})
        {
            EXPECT_EQ(Streamed(xml).lines, QStringList{sequence + s.column}) << s.at;
            ExpectAsTheDomRead("]]> at " + QString::number(s.at), xml);
        }
    }
    QString const mismatch =
        "ERROR UpdateRegistry: XML contains error (Opening and ending tag mismatch.) at line 2, column ";
    // The column is counted from the line break in the head to the end of the wrong closing tag.
    // For the first comment that is 65,513 fillers and the 7 characters that close the comment and
    // the tag, 65520. The CDATA head is five characters longer, which leaves 65,508 fillers and
    // gives 65515.
    struct Case
    {
        char const* what;
        QString xml;
        QString line;
    };
    // A line break inside a comment, an instruction and CDATA that hold character 65,536 or 131,072.
    Case const cases[] = {
        {"a comment", UpTo("<UpdateRegistry><!--a\n", 65536) + "--></x></UpdateRegistry>", mismatch + "65520"},
        {"an instruction", UpTo("<UpdateRegistry><?p a\n", 65536) + "?></x></UpdateRegistry>", mismatch + "65519"},
        {"CDATA", UpTo("<UpdateRegistry><![CDATA[a\n", 65536) + "]]></x></UpdateRegistry>", mismatch + "65515"},
        {"a comment, further", UpTo("<UpdateRegistry><!--a\n", 131072) + "--></x></UpdateRegistry>",
         mismatch + "131056"},
        {"CDATA, further", UpTo("<UpdateRegistry><![CDATA[a\n", 131072) + "]]></x></UpdateRegistry>",
         mismatch + "131051"},
        // Never taken for UTF-16 or UTF-32.
        {"U+0000 first", QString(QChar(0)) + "<UpdateRegistry/>",
         "ERROR UpdateRegistry: XML contains error (Start tag expected.) at line 1, column 1"},
    };
    for (Case const& c : cases)
    {
        EXPECT_EQ(Streamed(c.xml).lines, QStringList{c.line}) << c.what;
        ExpectAsTheDomRead(c.what, c.xml);
    }
}

// A document type is read in the prolog alone, whatever came before it.
TEST_F(CatalogueReaderTest, ADocumentTypeInsideTheRootIsAnError)
{
    CatalogueReader reader;
    // Read returns true although the text is faulty: the error is kept in the reader and has to be
    // asked for separately.
    ASSERT_TRUE(reader.Read("<UpdateRegistry><!DOCTYPE r [<!ENTITY e 'X'>]>&e;</UpdateRegistry>",
                            System::Delegate<bool()>()));
    EXPECT_EQ(reader.GetError(), "Unexpected token type DTD in Body.");
    EXPECT_EQ(reader.GetErrorLine(), 1);
    // The column where the document type ends: 16 characters of root tag and 30 of the type. The
    // reference behind it is not reached.
    EXPECT_EQ(reader.GetErrorColumn(), 46);
}

// A section past its limit, or repeated, keeps nothing more while the rest
// is read for its count and its errors.
TEST_F(CatalogueReaderTest, ASectionPastItsBoundKeepsNothing)
{
    CatalogueReader reader;
    // One item past the limit and nine empty ones behind it, which must still be counted: the
    // total is the limit plus ten.
    QString const items = ManyContentItems(UpdateRegistry::MAX_ITEMS + 1) + QString("<Item/>").repeated(9);
    ASSERT_TRUE(reader.Read(RegistryXml(items, "<Certs><Cert id=\"c\">A</Cert></Certs><Certs/>"),
                            System::Delegate<bool()>()));
    EXPECT_EQ(reader.GetMemberCount(CatalogueReader::SECTION_Items), UpdateRegistry::MAX_ITEMS + 10);
    EXPECT_TRUE(reader.GetMembers(CatalogueReader::SECTION_Items).isEmpty());
    EXPECT_EQ(reader.GetSectionCount(CatalogueReader::SECTION_Certificates), 2);
    EXPECT_TRUE(reader.GetMembers(CatalogueReader::SECTION_Certificates).isEmpty());
    // Roughly one copy of the items' own texts: type, version and md5 take ten characters and an
    // id such as c12 three more, within the sixteen allowed per item.
    EXPECT_LE(reader.GetKeptLength(), 16 * UpdateRegistry::MAX_ITEMS);
}

// A cancel that comes while a large catalogue is read ends the read.
TEST_F(CatalogueReaderTest, ACancelEndsTheRead)
{
    QString const xml = RegistryXml(QString("<a b=\"\"/>").repeated(400000));
    std::atomic<int> asked{0};
    Testing::LogCapture log;
    // Answers no twice and yes from the third question on, so a count of exactly three shows both
    // that the read got under way and that it stopped at the first yes.
    EXPECT_FALSE(registry_.LoadXml(xml, false, System::Delegate<bool()>([&asked] { return ++asked > 2; })));
    EXPECT_EQ(asked.load(), 3) << "the read went on past the cancel";
    EXPECT_TRUE(log.ReadAll().contains("UpdateRegistry: reading the XML stopped at the cancel"))
        << log.ReadAll().toStdString();
    EXPECT_FALSE(log.ReadAll().contains("ERROR"));
    // The same registry loads a small document after the cancel, with a callback that is present
    // but answers no, so a stopped read leaves nothing behind that would stop or spoil the next.
    EXPECT_TRUE(registry_.LoadXml(RegistryXml(ItemXml("Package", "p", "1", "aa")), false,
                                  System::Delegate<bool()>([] { return false; })));
    EXPECT_EQ(registry_.GetAllIds(), QStringList{"p"});
}

} // namespace UpdateRegistryTesting

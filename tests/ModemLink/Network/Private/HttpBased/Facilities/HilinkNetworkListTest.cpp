// The HiLink operator list: the reader's edge cases as a table, and the read
// against the real fake modem web server.
#include "ModemLink/Network/Private/HttpBased/Facilities/HilinkNetworkList.h"
#include "tests/ModemLink/Network/Private/HttpBased/Facilities/HilinkFakeFixture.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

using namespace Zorv;
using namespace Zorv::Network::Private::Facilities;

namespace {

// "code/technology/name" per entry.
QStringList Entries(QList<NetworkInfo> const& networks)
{
    QStringList entries;
    for (NetworkInfo const& network : networks)
        entries << QString("%1/%2/%3").arg(network.networkCode).arg(network.radioTechnology).arg(network.name);
    return entries;
}

// The caller passes rat as a whole element or as an empty string, because an absent <Rat> and an
// unreadable one are separate cases. The values go in unescaped, so a name holding < or & would
// change the document itself.
QString NetworkEntry(QString const& full, QString const& shortName, QString const& code, QString const& rat)
{
    return "<Network><FullName>" + full + "</FullName><ShortName>" + shortName + "</ShortName><Numeric>" + code +
           "</Numeric>" + rat + "</Network>";
}

class HilinkNetworkListTest : public Testing::HilinkFakeFixture
{
protected:
    // Takes requests_ of the base class, which is constructed before the members of this class.
    HilinkNetworkList list_{requests_};
};

} // namespace

TEST(HilinkNetworkReaderTest, EntriesAreNamedAndCheckedAsTheModemListsThem)
{
    struct Case
    {
        char const* name;
        QString xml;
        bool wellFormed;
        QStringList entries;
    };
    // A full name that merely repeats the code gives way to the short one, and with no names at
    // all the code stands in: 25099/2/25099. An entry is dropped when its code is empty or when no
    // technology is known for it. A missing <Rat> takes the value of the entry before, so B in the
    // carried-over case gets the 2 of A, while a first entry without one has nothing to take.
    Case const cases[] = {
        {"full name", NetworkEntry("Velanta Mobile", "Velanta", "25099", "<Rat>2</Rat>"), true,
         {"25099/2/Velanta Mobile"}},
        {"full name is the code", NetworkEntry("25099", "Velanta", "25099", "<Rat>0</Rat>"), true, {"25099/0/Velanta"}},
        {"no names", NetworkEntry("", "", "25099", "<Rat>2</Rat>"), true, {"25099/2/25099"}},
        {"a name that would break its line", NetworkEntry(QString::fromUtf8("Evil\t\u2028Net\u202e"), "", "25099",
                                                          "<Rat>2</Rat>"),
         true, {QString::fromUtf8("25099/2/Evil\ufffd\ufffdNet\ufffd")}},
        {"technology not a number", NetworkEntry("A", "", "25001", "<Rat>x</Rat>"), true, {}},
        {"first entry without technology", NetworkEntry("A", "", "25001", ""), true, {}},
        {"technology carried over",
         NetworkEntry("A", "", "25001", "<Rat>2</Rat>") + NetworkEntry("B", "", "25002", ""), true,
         {"25001/2/A", "25002/2/B"}},
        {"order and duplicates kept",
         NetworkEntry("B", "", "25002", "<Rat>0</Rat>") + NetworkEntry("A", "", "25001", "<Rat>2</Rat>") +
             NetworkEntry("B", "", "25002", "<Rat>0</Rat>"),
         true, {"25002/0/B", "25001/2/A", "25002/0/B"}},
        {"empty element is empty",
         "<Network><FullName>A</FullName><ShortName/><Numeric></Numeric><Rat>2</Rat></Network>", true, {}},
        {"error answer", "<error><code>100002</code></error>", true, {}},
        {"cut midway", NetworkEntry("A", "", "25001", "<Rat>2</Rat>") + "<Network><FullName>B", false, {"25001/2/A"}},
    };
    for (Case const& testCase : cases)
    {
        SCOPED_TRACE(testCase.name);
        QList<NetworkInfo> networks;
        // The result tells only whether the XML could be read to its end. An error document is
        // well formed and gives true with no entries, while the cut document gives false and still
        // keeps the entry completed before the cut.
        EXPECT_EQ(HilinkNetworkList::ReadNetworks("<response><Networks>" + testCase.xml + "</Networks></response>",
                                                  networks),
                  testCase.wellFormed);
        EXPECT_EQ(Entries(networks).join('|').toStdString(), testCase.entries.join('|').toStdString());
    }
}

TEST_F(HilinkNetworkListTest, TheListIsReadWithoutALoginAndAppended)
{
    StartFake({R"({"modem": {"hilink": {"loginRequired": true}}})"});
    QList<NetworkInfo> networks{NetworkInfo{1, 1, "kept"}};
    EXPECT_TRUE(list_.TryRetrieveNetworkList(timeouts_, networks));
    EXPECT_EQ(Entries(networks).join('|').toStdString(), "1/1/kept|25099/2/Velanta Mobile|25001/0/Other Net");
    // The fake is set to demand a login, so a single GET in the journal shows that neither the
    // login state nor a login was requested first. A request without a body leaves the trailing
    // space in its line.
    EXPECT_EQ(Requests(), QStringList{"request GET /api/net/plmn-list "});
    ASSERT_EQ(polling_.size(), 1);
    EXPECT_TRUE(polling_[0].startsWith(requests_.Url("net/plmn-list") + " succeeded|"));
}

TEST_F(HilinkNetworkListTest, FailuresAndBadAnswersGiveFalseWithTheirLines)
{
    // The status fault meets the first read. The cut document depends on a request for the same
    // path, so it is there for the second read.
    StartFake({R"({"path": "/api/net/plmn-list", "fault": "status", "status": 500})",
               R"({"path": "/api/net/plmn-list", "reply": "<response><Networks><Network><FullName>A",)"
               R"( "when": "/api/net/plmn-list"})"});
    QList<NetworkInfo> networks;
    Testing::LogCapture log;
    EXPECT_FALSE(list_.TryRetrieveNetworkList(timeouts_, networks));
    EXPECT_TRUE(log.ReadAll().contains("ProbeController: Status request failed for url: "))
        << log.ReadAll().toStdString();
    // The second read must not start before the cut reply is in place, or it could get another
    // answer than the one tested here.
    fake_->WaitForLine("# reply /api/net/plmn-list");
    EXPECT_FALSE(list_.TryRetrieveNetworkList(timeouts_, networks));
    EXPECT_TRUE(
        log.ReadAll().contains("ProbeController: Could not parse XML: <response><Networks><Network><FullName>A"));
    // The cut falls inside the first entry, so no entry was complete enough to be added.
    EXPECT_TRUE(networks.isEmpty());
}

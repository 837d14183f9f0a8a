/*
 * Feeds literal nmcli output to the parsing functions and compares the results; no tool is run.
 * Lines have colon-separated fields in which a backslash escapes a colon or another backslash.
 * Access point lines are first read into a list, from which one function derives the distinct
 * names and best signal and another the associated entry. The Wi-Fi interface and the radio switch
 * are read from outputs of their own. Unusable input gives an empty result, no value or -1.
 */
#include "ModemLink/Network/Private/Airport/WifiToolOutput.h"

#include <gtest/gtest.h>

namespace {

using Zorv::Network::Private::WifiToolOutput;

// Expected in place of each control character in a network name.
QString const Replacement(QChar::ReplacementCharacter);

TEST(WifiToolOutputTest, TheFirstWifiDeviceIsTheInterface)
{
    struct Case
    {
        char const* name;
        QByteArray output;
        QString expected;
    };
    // The type must be exactly "wifi", so "wifi-p2p" is passed over. In the garbage row, "wifi"
    // has no second field and ":wifi" has no name, so neither gives an interface.
    Case const cases[] = {
        {"FirstOfTwo", "eth0:ethernet\nwlan0:wifi\nwlan1:wifi\n", "wlan0"},
        {"PeerToPeerIsNotWifi", "p2p-dev-wlan0:wifi-p2p\nwlp2s0:wifi\n", "wlp2s0"},
        {"EscapedColon", "odd\\:name:wifi\n", "odd:name"},
        {"None", "eth0:ethernet\nlo:loopback\n", ""},
        {"NoOutput", "", ""},
        {"Garbage", "wifi\n:wifi\n\xff\xfe:::\n", ""},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WifiToolOutput::FindWifiInterface(c.output), c.expected);
    }
}

TEST(WifiToolOutputTest, OnlyEnabledAndDisabledAreRadioValues)
{
    EXPECT_EQ(WifiToolOutput::ReadRadioEnabled("enabled\n"), std::optional<bool>(true));
    EXPECT_EQ(WifiToolOutput::ReadRadioEnabled("disabled\n"), std::optional<bool>(false));
    // No value is distinct from false, which means the radio is off. Even "enabled" given twice
    // counts as no value.
    for (QByteArray const& other : {QByteArray(), QByteArray("missing\n"), QByteArray("enabled\nenabled\n")})
        EXPECT_EQ(WifiToolOutput::ReadRadioEnabled(other), std::nullopt) << other.constData();
}

TEST(WifiToolOutputTest, ScanListsEachNamedNetworkOnceAndTakesTheBestSignalOfEveryLine)
{
    struct Case
    {
        char const* name;
        QByteArray output;
        QStringList networks;
        int best;
    };
    // Names keep the order of first sight: Cafe at 40, Home at 55 and Cafe again at 61 give Cafe,
    // Home and a best of 61. A nameless network is not listed, but its signal counts. A signal of
    // 120 becomes 100, and one of -7 still leaves its network listed. Lines with too few or too
    // many fields or a non-numeric signal are dropped whole; -1 stands for no reading.
    Case const cases[] = {
        {"DuplicateSsid", "no:Cafe:AA\\:00\\:00\\:00\\:00\\:01:40\nno:Home:AA\\:00\\:00\\:00\\:00\\:02:55\n"
                          "yes:Cafe:AA\\:00\\:00\\:00\\:00\\:03:61\n",
         {"Cafe", "Home"}, 61},
        {"HiddenNetworkCountsForTheBest", "no::AA\\:00\\:00\\:00\\:00\\:01:90\nno:Cafe:AA\\:00\\:00\\:00\\:00\\:02:30\n",
         {"Cafe"}, 90},
        {"EscapedColonsAndBackslash", "no:a\\:b\\\\c:AA\\:00\\:00\\:00\\:00\\:01:20\n", {"a:b\\c"}, 20},
        {"NotUtf8AndControlCharacters", "no:Caf\xe9\x01:AA\\:00\\:00\\:00\\:00\\:01:20\n",
         {"Caf" + QString(QChar(0xDCE9)) + Replacement}, 20},
        {"ClampedToAPercentage", "no:Near:B:120\nno:Far:C:-7\n", {"Near", "Far"}, 100},
        {"BadLinesPassedOver", "no:Short\nno:Extra:B:1:2\nno:NotANumber:B:strong\n\nno:Good:B:33\n", {"Good"}, 33},
        {"NoLines", "", {}, -1},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.name);
        WifiToolOutput::Scan const scan = WifiToolOutput::Summarize(WifiToolOutput::ReadAccessPoints(c.output));
        EXPECT_EQ(scan.networks, c.networks);
        EXPECT_EQ(scan.bestPercent, c.best);
    }
}

// The shapes nmcli 1.42 prints for hostile names, with the associated network among them.
TEST(WifiToolOutputTest, NamesAsNmcliPrintsThemStayApartAndTheAssociationIsFound)
{
    struct Case
    {
        char const* name;
        QByteArray output;
        QStringList networks;
        int best;
        QString active;
    };
    // A byte that is not valid UTF-8 maps to its own code unit, 0xE9 to 0xDCE9 and 0xE8 to 0xDCE8;
    // one shared replacement would merge the two names as duplicates. In the escape sequence only
    // the control character is replaced, and "[2J" stays as text.
    Case const cases[] = {
        {"CarriageReturnInTheAssociatedName", "yes:Bad\rNet:B:80\nno:Other:C:40\n",
         {"Bad" + Replacement + "Net", "Other"}, 80, "Bad" + Replacement + "Net"},
        {"TabEscapeAndDelete", "no:a\tb\x1b[2J\x7f:B:10\n", {"a" + Replacement + "b" + Replacement + "[2J" + Replacement}, 10,
         ""},
        {"CyrillicAndAccentsDiffer", "yes:\xd0\x9a\xd0\xb0\xd1\x84\xd0\xb5:B:50\nno:Caf\xc3\xa9:C:60\n",
         {QString::fromUtf8("Кафе"), QString::fromUtf8("Café")}, 60, QString::fromUtf8("Кафе")},
        {"BytesOfNoUtf8Differ", "no:Caf\xe9:B:50\nno:Caf\xe8:C:60\n",
         {"Caf" + QString(QChar(0xDCE9)), "Caf" + QString(QChar(0xDCE8))}, 60, ""},
        {"TwoDevicesAndAHiddenNetwork", "no:Cafe:B:40\n\nno::C:70\nyes:Cafe:D:45\n", {"Cafe"}, 70, "Cafe"},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Both results come from the same list, so the associated name is spelled exactly as it is
        // among the networks.
        QList<WifiToolOutput::AccessPoint> const listed = WifiToolOutput::ReadAccessPoints(c.output);
        WifiToolOutput::Scan const scan = WifiToolOutput::Summarize(listed);
        EXPECT_EQ(scan.networks, c.networks);
        EXPECT_EQ(scan.bestPercent, c.best);
        std::optional<WifiToolOutput::AccessPoint> const active = WifiToolOutput::FindActive(listed);
        // No association is compared as an empty name.
        EXPECT_EQ(active ? active->ssid : QString(), c.active);
    }
}

TEST(WifiToolOutputTest, TheActiveLineNamesTheAssociation)
{
    QList<WifiToolOutput::AccessPoint> const listed =
        WifiToolOutput::ReadAccessPoints("no:Cafe:AA\\:00\\:00\\:00\\:00\\:01:40\n"
                                         "yes:Home:aa\\:bb\\:cc\\:dd\\:ee\\:ff:70\n");
    std::optional<WifiToolOutput::AccessPoint> const active = WifiToolOutput::FindActive(listed);
    // Stops the test here if nothing was found, since reading an empty optional is undefined.
    ASSERT_TRUE(active);
    EXPECT_EQ(active->ssid, "Home");
    // The address comes out unescaped and in upper case.
    EXPECT_EQ(active->bssid, "AA:BB:CC:DD:EE:FF");
    EXPECT_EQ(active->percent, 70);
    // The first entry alone is a "no" line, so there is no association to find.
    EXPECT_FALSE(WifiToolOutput::FindActive(listed.mid(0, 1)));
}

// A peer that lists without end is read only so far.
TEST(WifiToolOutputTest, LinesBeyondTheBoundAreNotRead)
{
    QByteArray output;
    // Ten lines more than the bound, each well formed, so only the bound can hold the count down.
    for (int i = 0; i < WifiToolOutput::MAX_LINES + 10; ++i)
        output += "no:Net" + QByteArray::number(i) + ":B:50\n";
    // The surplus is dropped and the lines read up to the bound are still returned.
    EXPECT_EQ(WifiToolOutput::ReadAccessPoints(output).size(), WifiToolOutput::MAX_LINES);
}

} // namespace

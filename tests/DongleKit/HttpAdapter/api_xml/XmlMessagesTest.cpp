// The XML client API's documents: requests byte for byte, the reply rules.
#include "DongleKit/DongleKitApi.h"
#include "DongleKit/HttpAdapter/api_xml/XmlMessages.h"
#include "DongleKit/HttpAdapter/api_xml/XmlRequests.h"

#include <gtest/gtest.h>

using namespace DongleKit::ApiXml;

namespace {

std::string const kDeclarationLine = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";

TEST(XmlRequestsTest, DocumentsAreTheModemsByteForByte)
{
    EXPECT_EQ(DeleteSmsRequest(Store::Device, {7}),
              kDeclarationLine + "<RovezOvudo><SMS><Request><Delete StorePlace=\"Device\" AllDelete=\"Flase\">"
                                 "<SmsMessage id=\"7\"></SmsMessage></Delete></Request></SMS></RovezOvudo>");
    EXPECT_EQ(DeleteSmsRequest(Store::Sim, {1, 2}),
              kDeclarationLine + "<RovezOvudo><SMS><Request><Delete StorePlace=\"SIM\" AllDelete=\"Flase\">"
                                 "<SmsMessage id=\"1\"></SmsMessage><SmsMessage id=\"2\"></SmsMessage></Delete>"
                                 "</Request></SMS></RovezOvudo>");
    EXPECT_EQ(MarkSmsAsReadRequest({3}), kDeclarationLine + "<RovezOvudo><SMS><Request><MarkAsRead>"
                                                            "<SmsMessage id=\"3\"></SmsMessage></MarkAsRead>"
                                                            "</Request></SMS></RovezOvudo>");
    EXPECT_EQ(SendSmsRequest("Hi", {"+7900"}, "12.31.2014 23:59:58"),
              kDeclarationLine + "<RovezOvudo><SMS><Request><Send><SmsMessage id=\"0\"><Content>Hi</Content>"
                                 "<Phone>+7900</Phone><Priority>Normal</Priority><Date>12.31.2014 23:59:58</Date>"
                                 "</SmsMessage></Send></Request></SMS></RovezOvudo>");
    // Without a number no Phone element.
    EXPECT_EQ(SendSmsRequest("", {}, "d").find("<Phone>"), std::string::npos);

    Profile profile;
    profile.Name = "default";
    profile.APN = "internet";
    profile.Authentication = "PAP AND CHAP";
    profile.UserName = "user";
    profile.Password = "secret";
    profile.IPAddress = "10.0.0.1";
    profile.PrimaryDNS = "0.0.0.0";
    profile.SecondaryDNS = "0.0.0.0";
    profile.IPVersion = "IPV4";
    EXPECT_EQ(ProfileRequest(profile),
              kDeclarationLine +
                  "<RovezOvudo><Profiles><Request><Update><Profile id=\"0\"><IsCurrent>True</IsCurrent>"
                  "<Name>default</Name><APN>internet</APN><UserName>user</UserName><Password>secret</Password>"
                  "<Authentication>PAP AND CHAP</Authentication><IPAddress>10.0.0.1</IPAddress>"
                  "<PrimaryDNS>0.0.0.0</PrimaryDNS><SecondaryDNS>0.0.0.0</SecondaryDNS><PrimaryWINS></PrimaryWINS>"
                  "<SecondaryWINS></SecondaryWINS><IPVersion>IPV4</IPVersion></Profile></Update></Request>"
                  "</Profiles></RovezOvudo>");

    DeviceUpdate update;
    update.CurrentRadioAccessTechnology = "G3Only";
    update.selectionAutomatic = 0;
    update.radioEnabled = 1;
    EXPECT_EQ(DeviceUpdateRequest(update),
              kDeclarationLine + "<RovezOvudo><Device><Request><Update>"
                                 "<CurrentRadioAccessTechnology>G3Only</CurrentRadioAccessTechnology>"
                                 "<OperatorSelectionMode>Manual</OperatorSelectionMode><Radio>Enabled</Radio>"
                                 "</Update></Request></Device></RovezOvudo>");
}

TEST(XmlRequestsTest, TextsAndAttributesAreEscaped)
{
    std::string const request = SendSmsRequest("a<b & \"c\"", {"<Phone>"}, "d");
    EXPECT_NE(request.find("<Content>a&lt;b &amp; \"c\"</Content>"), std::string::npos) << request;
    EXPECT_NE(request.find("<Phone>&lt;Phone&gt;</Phone>"), std::string::npos) << request;
    Element element = Operation("Page");
    element.attributes.emplace_back("Folder", "x\" y=\"&");
    EXPECT_NE(BuildRequest("SMS", element).find("Folder=\"x&quot; y=&quot;&amp;\""), std::string::npos);
}

TEST(XmlRepliesTest, ResultFollowsPathAndErrorRules)
{
    struct Case
    {
        char const* reply;
        int result;
    } const cases[] = {
        {"<r><SIM><Response><EnterPIN/></Response></SIM><Error><ErrorCode>0</ErrorCode></Error></r>", 0},
        // Without the operation's element.
        {"<r><SIM><Response/></SIM><Error><ErrorCode>0</ErrorCode></Error></r>", 1001},
        // An Error inside the Error, white space before the number, trailing text.
        {"<r><SIM><Response><EnterPIN/></Response></SIM><Error><Error> 12x</Error></Error></r>", 12},
        {"<r><SIM><Response><EnterPIN/></Response></SIM></r>", 1001},
        {"<r><SIM><Response><EnterPIN/></Response></SIM><Error/></r>", 1001},
        {"<r><SIM><Response><EnterPIN/></Response></SIM><Error><ErrorCode>100002</ErrorCode></Error></r>", 100002},
        // Any root name; a reply that is not XML or is cut.
        {"<Other><SIM><Response><EnterPIN/></Response></SIM><Error><ErrorCode>0</ErrorCode></Error></Other>", 0},
        {"\xff\xfe<{\x80", 1001},
        {"<r><SIM><Response><EnterPIN/></Response></SIM><Error><ErrorCo", 1001},
        {"", 1001},
    };
    for (Case const& c : cases)
        EXPECT_EQ(simple_response_from_string(c.reply, "SIM", "EnterPIN"), c.result) << c.reply;
}

TEST(XmlRepliesTest, EnumerationsTakeTheirOtherAndMissingValues)
{
    struct Case
    {
        char const* network;
        int type;
        int bearer;
        int state;
        bool roaming;
    } const cases[] = {
        {"<hapiNetworkType>G2</hapiNetworkType><Bearer>GSM</Bearer><State>Forbidden</State><Roaming>True</Roaming>",
         2, 1, 1, true},
        {"<hapiNetworkType>G3</hapiNetworkType><Bearer>LTE</Bearer><State>Not Allowed</State><Roaming>TRUE</Roaming>",
         3, 13, 2, true},
        {"<hapiNetworkType>G4</hapiNetworkType><Bearer>HSPA+</Bearer><State>Connected</State><Roaming>true</Roaming>",
         4, 9, 7, false},
        {"<Bearer>EVDO Rev.B</Bearer><State>Limited</State>", 3, 12, 3, false},
        {"", 3, 4, 3, false},
    };
    for (Case const& c : cases)
    {
        CurrentNetwork network;
        std::string const reply = std::string("<r><CurrentNetwork><Response><Select><Network id=\"4\">") + c.network +
                                  "</Network></Select></Response></CurrentNetwork><Error><ErrorCode>0</ErrorCode>"
                                  "</Error></r>";
        EXPECT_EQ(ParseCurrentNetwork(reply, network), 0);
        EXPECT_EQ(network.id, 4);
        EXPECT_EQ(network.networkType, c.type) << c.network;
        EXPECT_EQ(network.bearer, c.bearer) << c.network;
        EXPECT_EQ(network.state, c.state) << c.network;
        EXPECT_EQ(network.roaming, c.roaming) << c.network;
        EXPECT_EQ(network.SignalStrength, -1);
    }
}

TEST(XmlRepliesTest, MissingNewsGroupsLeaveTheirFieldsAndMissingResultsReadAsNone)
{
    PollingInfo polling;
    polling.connectionResults[kConnectResult] = kResultSuccess;
    polling.simResults[kPINEnterResult] = kResultFail;
    polling.transfer.DataTransferBytesUpload = 77;
    std::string const reply = "<r><News><Response><Select><SIM><PUKEnterResult>Processing</PUKEnterResult>"
                              "<PINUpdateResult>Other</PINUpdateResult></SIM><Sms><SmsMessage id=\"9\">"
                              "<Status>unread</Status><Content>x</Content></SmsMessage><SmsMessage id=\"10\">"
                              "<Status>Unread</Status></SmsMessage></Sms></Select></Response></News>"
                              "<Error><ErrorCode>0</ErrorCode></Error></r>";
    EXPECT_EQ(ParsePolling(reply, polling), 0);
    EXPECT_EQ(polling.connectionResults[kConnectResult], kResultSuccess);
    EXPECT_EQ(polling.transfer.DataTransferBytesUpload, 77);
    EXPECT_EQ(polling.simResults[kPINEnterResult], kResultNone);
    EXPECT_EQ(polling.simResults[kPUKEnterResult], kResultProcessing);
    EXPECT_EQ(polling.simResults[kPINUpdateResult], kResultNone);
    ASSERT_EQ(polling.newMessages.size(), 2u);
    // "unread" in lower case is read.
    EXPECT_FALSE(polling.newMessages[0].unread);
    EXPECT_TRUE(polling.newMessages[1].unread);
    EXPECT_EQ(polling.newMessages[1].index, 10);

    std::string const withConnection = "<r><News><Response><Select><Connection><DisconnectResult>Fail"
                                       "</DisconnectResult></Connection></Select></Response></News>"
                                       "<Error><ErrorCode>0</ErrorCode></Error></r>";
    EXPECT_EQ(ParsePolling(withConnection, polling), 0);
    EXPECT_EQ(polling.connectionResults[kConnectResult], kResultNone);
    EXPECT_EQ(polling.connectionResults[kDisconnectResult], kResultFail);
}

TEST(XmlRepliesTest, RecordsTakeTheirFieldsCutToTheModemsSizes)
{
    SimInfo sim;
    std::string const simReply = "<r><SIM><Response><Select><Imsi>" + std::string(60, '1') +
                                 "</Imsi><SIMstate>Accessable</SIMstate><PinOperationalState>PinEnabled"
                                 "</PinOperationalState><PinRemainingTimes>3</PinRemainingTimes></Select></Response>"
                                 "</SIM><Error><ErrorCode>0</ErrorCode></Error></r>";
    EXPECT_EQ(ParseSimInfo(simReply, sim), 0);
    EXPECT_EQ(sim.Imsi, std::string(50, '1'));
    EXPECT_EQ(sim.simState, kSimAccessible);
    EXPECT_EQ(sim.pinState, kPinEnabled);
    EXPECT_EQ(sim.PinRemainingTimes, 3);
    EXPECT_EQ(sim.PukRemainingTimes, -1);

    std::vector<NetworkEntry> networks;
    std::string const listReply = "<r><Networks><Response><Select><Network id=\"1\"><PLMN>25099123456</PLMN>"
                                  "</Network><Network id=\"2\"><OperatorShorName>B</OperatorShorName></Network>"
                                  "<Other/></Select></Response></Networks><Error><ErrorCode>0</ErrorCode></Error></r>";
    EXPECT_EQ(ParseNetworkList(listReply, networks), 0);
    ASSERT_EQ(networks.size(), 2u);
    EXPECT_EQ(networks[0].PLMN, "2509912345");
    EXPECT_EQ(networks[1].id, 2);
    EXPECT_EQ(networks[1].OperatorShorName, "B");

    // The message page's result is the reply's code, with or without the path.
    std::vector<SmsMessage> messages;
    EXPECT_EQ(ParseSmsPage("<r><Error><ErrorCode>0</ErrorCode></Error></r>", messages), 0);
    EXPECT_TRUE(messages.empty());

    DeviceInfo device;
    EXPECT_EQ(ParseDeviceInfo("<r><Device><Response><Select><Radio>Enabled</Radio><RoamingConnectMode>Manual"
                              "</RoamingConnectMode><Imei>35</Imei></Select></Response></Device>"
                              "<Error><ErrorCode>0</ErrorCode></Error></r>",
                              device),
              0);
    EXPECT_TRUE(device.radioEnabled);
    EXPECT_FALSE(device.roamingAutomatic);
    EXPECT_EQ(device.Imei, "35");
}

std::string Repeated(std::string const& text, int count)
{
    std::string repeated;
    for (int i = 0; i != count; ++i) {
        repeated += text;
    }
    return repeated;
}

// The kit's reader skips a document type whole and expands no entity but the
// five every reader knows, and it reads nesting without recursing: the forms
// that cost the service's readers gigabytes or its stack read here as text.
TEST(XmlRepliesTest, DeclarationsAreSkippedAndNoEntityIsExpanded)
{
    std::string const romanOne = "\xe2\x85\xa0";
    std::string const ussd = "<RovezOvudo><USSD><Response><Select><Message>";
    std::string const ussdEnd = "</Message></Select></Response></USSD><Error><ErrorCode>0</ErrorCode></Error>"
                                "</RovezOvudo>";
    struct Case
    {
        char const* name;
        std::string reply;
        int result;
        std::string message;
    } const cases[] = {
        {"LetterNumberName",
         "<!DOCTYPE RovezOvudo [<!ENTITY " + romanOne + " \"" + Repeated("<b/>", 1000) + "\">]>" + ussd +
             Repeated("&" + romanOne + ";", 4000) + ussdEnd,
         0, Repeated("&" + romanOne + ";", 4000).substr(0, kUssdMessageBytes)},
        {"LetterName", "<!DOCTYPE RovezOvudo [<!ENTITY A \"x\">]>" + ussd + "&A;&amp;" + ussdEnd, 0, "&A;&"},
        {"LiteralHoldingTheEnd", "<!DOCTYPE RovezOvudo SYSTEM \"]>\" [<!ENTITY e \"x\">]>" + ussd + "&e;" + ussdEnd, 0,
         "&e;"},
        {"DeepConditionalSections",
         "<!DOCTYPE RovezOvudo [" + Repeated("<![INCLUDE[", 100000) + Repeated("]]>", 100000) + "]>" + ussd + "m" +
             ussdEnd,
         0, "m"},
        {"DocumentTypeInContent", ussd + "<!DOCTYPE s [<!ENTITY e \"x\">]>&e;" + ussdEnd,
         ZT_RESULT_REPLY_WITHOUT_SUCCESS, ""},
        {"DeepNesting", ussd + Repeated("<a>", 100000) + Repeated("</a>", 100000) + ussdEnd, 0, ""},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        UssdResult result;
        EXPECT_EQ(ParseUssdResult(c.reply, result), c.result);
        EXPECT_EQ(result.Message, c.message);
    }

    // Declared attributes get no defaults, however often their list is referred to.
    std::vector<SmsMessage> messages;
    EXPECT_EQ(ParseSmsPage("<!DOCTYPE RovezOvudo [<!ENTITY % p \"<!ATTLIST SmsMessage id CDATA '9'>\">" +
                               Repeated(" %p;", 20000) +
                               "]><RovezOvudo><SMS><Response><Page><SmsMessage/></Page></Response></SMS>"
                               "<Error><ErrorCode>0</ErrorCode></Error></RovezOvudo>",
                           messages),
              0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].index, kMissingNumber);
}

} // namespace

// The XML variant's data session and USSD against the fake modem.
#include "tests/DongleKit/ZtxInterface/XmlVariantFixture.h"

#include <mutex>
#include <vector>

using namespace DongleKit;
using Zorv::Testing::XmlVariantTest;

namespace {

std::mutex reportsLock;
std::vector<unsigned long> sessionStates;
std::vector<std::pair<unsigned long, std::string>> ussdReports;

void RecordSessionState(unsigned long state, unsigned long reason)
{
    std::lock_guard<std::mutex> guard(reportsLock);
    sessionStates.push_back(state * 10 + reason);
}

std::vector<unsigned long> SessionStates()
{
    std::lock_guard<std::mutex> guard(reportsLock);
    return sessionStates;
}

long RecordUssd(unsigned long kind, unsigned long length, char const* data, unsigned long coding)
{
    std::lock_guard<std::mutex> guard(reportsLock);
    ussdReports.emplace_back(kind * 1000 + coding, std::string(data, length));
    return 0;
}

TEST_F(XmlVariantTest, DataSessionFollowsTheModemWithOneReportPerChange)
{
    StartModem({R"({"delayMs": 1000, "transfer": {"DataTransferBytesUpload": 1234, "DataTransferBytesDownload": 5678}})"});
    EXPECT_EQ(ZTS_InitDataService(1), static_cast<ZtResult>(UNI_ERROR_NOT_ATTACHED));
    ASSERT_EQ(OpenAndStart(), 0u);
    ASSERT_EQ(ZTS_SetSessionStateCallback(&RecordSessionState), 0u);
    EXPECT_EQ(ZTS_InitDataService(0), static_cast<ZtResult>(UNI_ERROR_INVALID_PARAMETER));
    EXPECT_EQ(ZTS_InitDataService(8), static_cast<ZtResult>(UNI_ERROR_INVALID_PARAMETER));
    ASSERT_EQ(ZTS_InitDataService(1), 0u);
    EXPECT_EQ(ZTS_InitDataService(1), static_cast<ZtResult>(UNI_ERROR_INITIALIZED));
    EXPECT_EQ(ZTS_InitDataService(2), static_cast<ZtResult>(UNI_ERROR_OTHER_TYPE_INITIALIZED));
    EXPECT_EQ(ZTS_StopDataSession(), static_cast<ZtResult>(UNI_ERROR_DATA_DISCONNECTED));
    unsigned long connectType = 1, failure = 99;
    EXPECT_EQ(ZTS_StartDataSession(&connectType, nullptr, nullptr, nullptr, nullptr, "internet", nullptr, nullptr,
                                   nullptr, nullptr, nullptr, nullptr, nullptr),
              static_cast<ZtResult>(UNI_ERROR_INVALID_PARAMETER));
    EXPECT_EQ(ZTS_StartDataSession(nullptr, nullptr, nullptr, nullptr, nullptr, "internet", nullptr, nullptr, nullptr,
                                   nullptr, nullptr, nullptr, &failure),
              static_cast<ZtResult>(UNI_ERROR_INVALID_PARAMETER));
    EXPECT_EQ(failure, static_cast<unsigned long>(UNI_ERROR_INVALID_PARAMETER));
    SyncJournal();
    EXPECT_EQ(CountRequests("<Device><Request><Connect>"), 0);

    // The session state comes with the network refreshes.
    ASSERT_EQ(ZTS_InitNetWorkService(), 0u);
    unsigned long authentication = 3, address = 0x0A000001;
    ASSERT_EQ(ZTS_StartDataSession(&connectType, nullptr, nullptr, nullptr, nullptr, "internet", "*99#", &address,
                                   &authentication, nullptr, "user", "secret", &failure),
              0u);
    EXPECT_EQ(failure, 0u);
    ASSERT_TRUE(modem_->WaitUntil([] { return ZTS_IsConnected(); }));
    unsigned int ip = 0, mask = 7;
    unsigned long dhcp = 7;
    char mac[6] = {1, 2, 3, 4, 5, 6};
    ASSERT_EQ(ZTS_GetIPAddress(sizeof mac, mac, &ip, &mask, &dhcp, nullptr, nullptr), 0u);
    EXPECT_EQ(ip, 0x0A400002u);
    EXPECT_EQ(mask, 0u);
    EXPECT_EQ(mac[5], 0);
    unsigned long sent = 0, received = 0;
    ASSERT_TRUE(modem_->WaitUntil([&] { return ZTS_GetByteTotals(&sent, &received) == 0 && sent == 1234u; }));
    EXPECT_EQ(received, 5678u);

    EXPECT_EQ(ZTS_StopDataSession(), 0u);
    ASSERT_TRUE(modem_->WaitUntil([] {
        std::vector<unsigned long> const states = SessionStates();
        return !ZTS_IsConnected() && !states.empty() && states.back() == 10;
    }));
    // Connecting and disconnecting last a few refreshes each (the modem's delay).
    EXPECT_EQ(SessionStates(), (std::vector<unsigned long>{30, 20, 40, 10}));
    EXPECT_EQ(ZTS_GetByteTotals(&sent, &received), static_cast<ZtResult>(UNI_ERROR_DATA_DISCONNECTED));
    EXPECT_EQ(ZTS_GetIPAddress(0, nullptr, &ip, nullptr, nullptr, nullptr, nullptr),
              static_cast<ZtResult>(UNI_ERROR_DATA_DISCONNECTED));
    // Further refreshes of the same state report nothing.
    SyncJournal();
    int const refreshes = CountRequests("<CurrentNetwork><Request><Select>");
    ASSERT_TRUE(modem_->WaitUntil([&] { return CountRequests("<CurrentNetwork><Request><Select>") >= refreshes + 2; }));
    EXPECT_EQ(SessionStates().size(), 4u);
    ChangeModem(R"({"delayMs": 200})");

    // The counters restart at zero with the next session.
    ChangeModem(R"({"transfer": {"DataTransferBytesUpload": 10, "DataTransferBytesDownload": 20}})");
    ASSERT_EQ(ZTS_StartDataSession(&connectType, nullptr, nullptr, nullptr, nullptr, "internet", nullptr, nullptr,
                                   nullptr, nullptr, nullptr, nullptr, &failure),
              0u);
    ASSERT_TRUE(modem_->WaitUntil([&] { return ZTS_GetByteTotals(&sent, &received) == 0 && sent == 10u; }));
    EXPECT_EQ(received, 20u);

    unsigned long autoconnect = 9;
    EXPECT_EQ(ZTS_SetAutoconnectState(5), 0u);
    EXPECT_EQ(ZTS_GetAutoconnectState(&autoconnect), 0u);
    EXPECT_EQ(autoconnect, 1u);
    EXPECT_EQ(ZTS_GetAutoconnectState(nullptr), static_cast<ZtResult>(UNI_ERROR_INVALID_PARAMETER));
}

TEST_F(XmlVariantTest, ProfileTextsReachTheModemCutAndAuthenticationByItsLowBits)
{
    StartModem();
    ASSERT_EQ(OpenAndStart(), 0u);
    unsigned long authentication = 7, address = 0x0A000001, dns = 0;
    EXPECT_EQ(ZTS_SetDefaultProfile(1, nullptr, &address, &dns, nullptr, &authentication, nullptr, nullptr, nullptr,
                                    "user", "secret"),
              static_cast<ZtResult>(UNI_ERROR_NOT_INITIALIZED));
    ASSERT_EQ(ZTS_InitDataService(1), 0u);
    EXPECT_EQ(ZTS_SetDefaultProfile(5, nullptr, &address, &dns, nullptr, &authentication, nullptr, nullptr, nullptr,
                                    "user", "secret"),
              static_cast<ZtResult>(UNI_ERROR_INVALID_PARAMETER));
    std::string const longApn(40, 'a');
    EXPECT_EQ(ZTS_SetDefaultProfile(1, nullptr, &address, &dns, nullptr, &authentication, nullptr, longApn.c_str(),
                                    nullptr, "user", "secret"),
              0u);
    authentication = 1;
    EXPECT_EQ(ZTS_SetDefaultProfile(2, nullptr, nullptr, nullptr, nullptr, &authentication, "work", nullptr, nullptr,
                                    nullptr, nullptr),
              0u);
    ChangeModem(R"({"errors": {"Update": 3}})");
    EXPECT_EQ(ZTS_SetDefaultProfile(1, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                    nullptr),
              static_cast<ZtResult>(UNI_ERROR_FALSE));
    SyncJournal();
    QStringList const profiles = modem_->GetLines("request POST").filter("<Profiles><Request><Update>");
    ASSERT_EQ(profiles.size(), 3);
    EXPECT_TRUE(profiles[0].contains("<Name>default</Name><APN>" + QString(32, 'a') + "</APN>"))
        << profiles[0].toStdString();
    EXPECT_TRUE(profiles[0].contains("<Authentication>PAP AND CHAP</Authentication><IPAddress>10.0.0.1</IPAddress>"
                                     "<PrimaryDNS>0.0.0.0</PrimaryDNS>"));
    EXPECT_TRUE(profiles[1].contains("<Name>work</Name><APN></APN>"));
    EXPECT_TRUE(profiles[1].contains("<Authentication>PAP</Authentication>"));
    // Credentials never reach the journal's copy or the trace.
    EXPECT_TRUE(modem_->GetLines("request").filter("secret").isEmpty());
    EXPECT_TRUE(KitLogLines().filter("secret").isEmpty());
}

TEST_F(XmlVariantTest, UssdAnswersComeBackThroughTheCallback)
{
    StartModem({R"({"ussd": {"*100#": "Баланс 12.50 р"}})"});
    EXPECT_EQ(ZTS_SetUSSDEventCallback(&RecordUssd), static_cast<ZtResult>(UNI_ERROR_NOT_ATTACHED));
    ASSERT_EQ(ZTS_SdkAttach(), 0u);
    ASSERT_EQ(ZTS_OpenDevice("RNDIS"), 0u);
    EXPECT_EQ(ZTS_USSDSendResponse(5, "*100#", 0, 0), static_cast<ZtResult>(UNI_ERROR_DEVICE_NOT_ONLINE));
    ASSERT_EQ(ZTS_StartDevice(), 0u);
    ASSERT_EQ(ZTS_SetUSSDEventCallback(&RecordUssd), 0u);
    // The service flag is not needed for requests.
    EXPECT_EQ(ZTS_USSDSendResponse(5, "*100#", 0, 0), 0u);
    EXPECT_EQ(ZTS_USSDSendResponse(5, "*999#", 0, 0), 100002u);
    ASSERT_EQ(ussdReports.size(), 2u);
    EXPECT_EQ(ussdReports[0].first, 1072u);
    EXPECT_EQ(ussdReports[0].second, "04110430043B0430043D0441002000310032002E0035003000200440");
    EXPECT_EQ(ussdReports[1].first, 5072u);
    EXPECT_EQ(ussdReports[1].second, "");

    EXPECT_EQ(ZTS_USSDCancel(), static_cast<ZtResult>(UNI_ERROR_NOT_INITIALIZED));
    ASSERT_EQ(ZTS_InitUssdService(), 0u);
    EXPECT_EQ(ZTS_InitUssdService(), static_cast<ZtResult>(UNI_ERROR_INITIALIZED));
    EXPECT_EQ(ZTS_USSDCancel(), static_cast<ZtResult>(UNI_ERROR_FALSE));
}

} // namespace

/*
 * Follows a reply of the threshold server from its text to the stored thresholds of a model. One
 * test feeds texts straight to ProcessReply; the others make DownloadSignalThresholds use the
 * address in the ThresholdServerUrl setting, mostly that of a local HTTPS server. A refused,
 * failed or late reply has to leave the stored values alone, so the settings and the log are
 * checked together. The server has to exist before the setting is written, since the address is
 * taken from it.
 */
#include "Service/Facilities/SignalThresholdManager.h"

#include "Basis/System/Settings.h"
#include "tests/Service/Facilities/OperatorServerFixture.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

namespace SignalThresholdManagerTesting {

using namespace Zorv;
using Facilities::SignalThresholdManager;
using Testing::HttpReply;
using Testing::HttpRequest;
using Testing::LogCapture;

// The key of Intel_5150; the stored thresholds start at quality 5 and strength -100.
QString const Key = "IntelEP";

class SignalThresholdManagerTest : public Testing::OperatorServerFixture
{
protected:
    void SetUp() override
    {
        // The base goes first: it initialises the settings, and the thresholds are written on top
        // of them.
        OperatorServerFixture::SetUp();
        ServiceSettings::SetSignalQualityThreshold(5, Key);
        ServiceSettings::SetSignalStrengthThreshold(-100, Key);
    }

    void Start(HttpReply const& reply)
    {
        // The reply is captured by value because the handler stays with server_ and answers
        // requests after this call has returned.
        server_ = Serve([reply](HttpRequest const&) { return reply; });
        System::Settings::SetGlobalString("ThresholdServerUrl", server_->Url("/"));
    }

    std::unique_ptr<Testing::LocalHttpsServer> server_;
    SignalThresholdManager thresholds_;
};

TEST_F(SignalThresholdManagerTest, RepliesStoreTheirThresholdsOnlyAfterAnOkLine)
{
    struct Case
    {
        char const* name;
        char const* reply;
        int quality;
        int strength;
        QStringList logged;
    };
    // Each line is applied as it comes. In the last row the quality goes from 5 to 7 and back to
    // 5, so both changes are logged, while a value equal to the stored one logs nothing.
    Case const cases[] = {
        {"both", "OK\nSIGNAL_QUALITY=7\nSIGNAL_STRENGTH=-95\n", 7, -95,
         {"Updating Signal Quality Threshold to 7", "Updating Signal Strength Threshold to -95"}},
        {"CRLF and empty lines", "OK\r\n\r\nSIGNAL_STRENGTH=-95\r\n\r\nSIGNAL_QUALITY=7", 7, -95,
         {"Updating Signal Quality Threshold to 7", "Updating Signal Strength Threshold to -95"}},
        {"lower-case ok", "ok\nSIGNAL_QUALITY=7\n", 5, -100, {}},
        {"no OK line first", "SIGNAL_QUALITY=7\nOK\n", 5, -100, {}},
        {"OK alone", "OK anything\n", 5, -100, {}},
        {"equal values are left alone", "OK\nSIGNAL_QUALITY=5\nSIGNAL_STRENGTH=-100\n", 5, -100, {}},
        {"a leading blank is no key", "OK\n SIGNAL_QUALITY=7\n", 5, -100, {}},
        {"not an integer is ignored", "OK\nSIGNAL_QUALITY=abc\nSIGNAL_STRENGTH=-95\n", 5, -95,
         {"WARN  SignalThresholdManager: Ignored a threshold that is not an integer: SIGNAL_QUALITY=abc",
          "Updating Signal Strength Threshold to -95"}},
        {"the last line wins", "OK\nSIGNAL_QUALITY=7\nSIGNAL_QUALITY=5\n", 5, -100,
         {"Updating Signal Quality Threshold to 7", "Updating Signal Quality Threshold to 5"}},
    };
    for (Case const& c : cases)
    {
        ServiceSettings::SetSignalQualityThreshold(5, Key);
        ServiceSettings::SetSignalStrengthThreshold(-100, Key);
        LogCapture log;
        SignalThresholdManager::ProcessReply(c.reply, Key);
        Network::SignalThresholds const stored = thresholds_.GetSignalThresholds(Network::DEVICE_MODEL_Intel_5150);
        // The constructor takes the strength first, the reverse of the order in Case.
        EXPECT_EQ(stored, Network::SignalThresholds(c.strength, c.quality)) << c.name;
        QString const text = log.ReadAll();
        // The count catches lines beyond the expected ones; for an empty list it demands silence.
        EXPECT_EQ(text.count("SignalThresholdManager: "), c.logged.size()) << c.name << "\n" << text.toStdString();
        for (QString const& line : c.logged)
            EXPECT_TRUE(text.contains(line)) << c.name << ": " << line.toStdString();
    }
}

TEST_F(SignalThresholdManagerTest, TheRequestNamesTheModelsVendorAndModel)
{
    Start(HttpReply::Make(200, "OK\r\nSIGNAL_QUALITY=3\r\n"));
    thresholds_.DownloadSignalThresholds(Network::DEVICE_MODEL_Intel_5150);
    thresholds_.DownloadSignalThresholds(Network::DEVICE_MODEL_Beceem);
    QList<HttpRequest> const requests = server_->GetRequests();
    ASSERT_EQ(requests.size(), 2);
    // The vendor and model sent are the parts of the settings key: Intel and EP make IntelEP.
    // Beceem has no model, so its parameter is sent empty and its key is the vendor alone.
    EXPECT_EQ(requests.at(0).target, "/thresholds/?vendorName=Intel&modelName=EP");
    EXPECT_EQ(requests.at(1).target, "/thresholds/?vendorName=Beceem&modelName=");
    EXPECT_EQ(ServiceSettings::GetSignalQualityThreshold(Key), 3);
    EXPECT_EQ(ServiceSettings::GetSignalQualityThreshold("Beceem"), 3);
}

TEST_F(SignalThresholdManagerTest, AFailedDownloadChangesNothingAndLogsOnlyTheEntryLine)
{
    Start(HttpReply::Make(500, "OK\nSIGNAL_QUALITY=3\n"));
    LogCapture log;
    // Without a device manager there is no main device: nothing is asked.
    thresholds_.Update();
    // Waits out whatever Update may have begun, or the check for no requests could pass too early.
    thresholds_.WaitForDownloads();
    EXPECT_TRUE(server_->GetRequests().isEmpty());
    thresholds_.DownloadSignalThresholds(Network::DEVICE_MODEL_Intel_5150);
    EXPECT_EQ(server_->GetRequests().size(), 1);
    EXPECT_EQ(ServiceSettings::GetSignalQualityThreshold(Key), 5);
    // The one line is the entry line checked below, so the status 500 adds no warning and its
    // body, though well formed, is not taken.
    EXPECT_EQ(log.ReadAll().count("SignalThresholdManager"), 1) << log.ReadAll().toStdString();
    EXPECT_TRUE(log.ReadAll().contains("     SignalThresholdManager::DownloadSignalThresholds()"));
}

TEST_F(SignalThresholdManagerTest, AReplyPastItsCapIsRefusedWithAWarning)
{
    // A valid reply whose tail goes on: nothing of it is taken.
    Start(HttpReply::Make(200, "OK\nSIGNAL_QUALITY=3\n" + QByteArray(16 * 1024, '\n')));
    LogCapture log;
    // The body is 20 bytes of valid reply and 16384 line feeds, 16404 in all and so 20 past the
    // cap.
    thresholds_.DownloadSignalThresholds(Network::DEVICE_MODEL_Intel_5150);
    EXPECT_EQ(ServiceSettings::GetSignalQualityThreshold(Key), 5);
    EXPECT_TRUE(log.ReadAll().contains("WARN  SignalThresholdManager: Refused the thresholds reply of " +
                                       server_->Url("/") + ": Answer larger than 16384 bytes"))
        << log.ReadAll().toStdString();
}

TEST_F(SignalThresholdManagerTest, AnAnswerAfterTheServiceBeganToStopIsDropped)
{
    // The service begins to stop while the server prepares its answer.
    server_ = Serve([](HttpRequest const&) {
        // The flag is set once the request has arrived, so the request is still counted below and
        // only its answer is dropped. The flag is global, and the fixture's TearDown clears it for
        // the next test.
        ServiceFacade::SetStopping(true);
        return HttpReply::Make(200, "OK\nSIGNAL_QUALITY=3\n");
    });
    System::Settings::SetGlobalString("ThresholdServerUrl", server_->Url("/"));
    LogCapture log;
    thresholds_.DownloadSignalThresholds(Network::DEVICE_MODEL_Intel_5150);
    EXPECT_EQ(server_->GetRequests().size(), 1);
    EXPECT_EQ(ServiceSettings::GetSignalQualityThreshold(Key), 5);
    EXPECT_TRUE(
        log.ReadAll().contains("SignalThresholdManager: Signal thresholds check cancelled: service is stopping"));
}

TEST_F(SignalThresholdManagerTest, APlainHttpServerIsRefused)
{
    // No server is started: the address is refused for its scheme alone.
    System::Settings::SetGlobalString("ThresholdServerUrl", "http://127.0.0.1:1/");
    LogCapture log;
    thresholds_.DownloadSignalThresholds(Network::DEVICE_MODEL_Intel_5150);
    EXPECT_TRUE(log.ReadAll().contains(
        "ERROR SignalThresholdManager: Refused a threshold server address that is not https: http://127.0.0.1:1/"));
}

} // namespace SignalThresholdManagerTesting

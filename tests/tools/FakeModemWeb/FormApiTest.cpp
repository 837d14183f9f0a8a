// The fake modem web server's form API: queries of keys, commands, what the
// modem does after its delay, and replies made wrong on purpose.
#include "tests/support/FakeModemWebProcess.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QEventLoop>
#include <gtest/gtest.h>
#include <memory>

using Zorv::Testing::FakeModemWebProcess;

namespace {

// A test has to call Start before any other helper, since there is no fake process until then.
// Later changes go through ChangeModem, which keeps the count of steps in line with the journal.
class FakeFormApiTest : public testing::Test
{
protected:
    void Start(QStringList const& formSteps = {})
    {
        QStringList scenario{R"({"modem": {"form": {"delayMs": 20}}})"};
        // Each form step becomes a scenario line of its own after the one with the 20 ms delay, so
        // a test can override that delay with a later step.
        for (QString const& step : formSteps)
            scenario << R"({"modem": {"form": )" + step + "}}";
        // Keeps a proxy set for the application or the system from coming between the test and the
        // fake.
        network_.setProxy(QNetworkProxy::NoProxy);
        fake_ = std::make_unique<FakeModemWebProcess>(scenario);
        // A failed ASSERT leaves only this function; the test that called it runs on.
        ASSERT_TRUE(fake_->IsListening());
        // The journal gets one "# modem" line for each scenario line, and ChangeModem counts on
        // from here.
        steps_ = scenario.size();
    }

    QByteArray PostForm(char const* page, QByteArray const& body)
    {
        QNetworkRequest request(QUrl(fake_->Url(QString("/goform/") + page)));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
        QNetworkReply* reply = network_.post(request, body);
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        // Turns the asynchronous post into a blocking call. The loop has no time limit of its own
        // and ends only with the reply's finished signal.
        loop.exec();
        // The deletion waits for an event loop to run again, so the reply can still be read in the
        // next line.
        reply->deleteLater();
        return reply->readAll();
    }

    // A body that is not a JSON object gives an empty object here, not an error.
    QJsonObject Query(QByteArray const& body)
    {
        return QJsonDocument::fromJson(PostForm("goform_get_cmd_process", body)).object();
    }

    // A missing key and a value that is not a string both come back as an empty string; tests that
    // must tell them apart use Query.
    QString Value(QByteArray const& key) { return Query("cmd=" + key).value(key).toString(); }

    QString Command(QByteArray const& body)
    {
        return QJsonDocument::fromJson(PostForm("goform_set_cmd_process", body)).object().value("result").toString();
    }

    // Waits for the modem to show the value of the key (it changes after its delay).
    bool WaitForValue(QByteArray const& key, QString const& value)
    {
        return fake_->WaitUntil([&] { return Value(key) == value; }, 30000);
    }

    // Returns once the journal shows the step, so the next request already meets the changed
    // modem. The wait is for the total of steps, as the journal keeps the earlier lines.
    void ChangeModem(QString const& formStep)
    {
        fake_->Send(R"({"modem": {"form": )" + formStep + "}}");
        ++steps_;
        ASSERT_EQ(fake_->WaitForLines("# modem", steps_).size(), steps_);
    }

    std::unique_ptr<FakeModemWebProcess> fake_;
    QNetworkAccessManager network_;
    int steps_ = 0;
};

TEST_F(FakeFormApiTest, QueriesAnswerTheKeysTheModemHas)
{
    // A null takes the key away from the modem. The reply then leaves out rmcc just as it leaves
    // out nokey, which the modem never had, instead of giving them empty values.
    Start({R"({"values": {"network_type": "UMTS", "rmcc": null}})"});
    QJsonObject const reply = Query("cmd=network_type,rmcc,wan_csq,nokey&multi_data=1");
    EXPECT_EQ(reply, QJsonObject({{"network_type", "UMTS"}, {"wan_csq", "20"}}));
    // The key asked for is not the key that holds the answer, so Value would find nothing here.
    EXPECT_EQ(Query("cmd=sms_capacity_info").value("sms_nv_total").toString(), "100");
}

TEST_F(FakeFormApiTest, PinsLockTheSimAfterThreeWrongOnes)
{
    Start({R"({"values": {"modem_main_state": "modem_waitpin"}})"});
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Command("goformId=ENTER_PIN&PinNumber=0000"), "failure");
    EXPECT_EQ(Value("modem_main_state"), "modem_waitpuk");
    // The PUK command also sets a new PIN, 4321, which ENABLE_PIN below has to give as the old
    // one, and the tries are back at 3.
    EXPECT_EQ(Command("goformId=ENTER_PUK&PUKNumber=12345678&PinNumber=4321"), "success");
    EXPECT_EQ(Value("modem_main_state"), "modem_init_complete");
    EXPECT_EQ(Value("pinnumber"), "3");
    EXPECT_EQ(Command("goformId=ENABLE_PIN&OldPinNumber=4321"), "success");
    EXPECT_EQ(Value("pin_status"), "1");
}

TEST_F(FakeFormApiTest, SessionScanRegistrationAndUssdMoveAfterTheDelay)
{
    // A delay a loaded machine cannot pass between a command and the next read.
    Start({R"({"session": "dual", "ussd": {"*100#": "Ok"}})", R"({"delayMs": 1000})"});
    EXPECT_EQ(Command("goformId=CONNECT_NETWORK"), "success");
    EXPECT_TRUE(WaitForValue("ppp_status", "ipv4_ipv6_connected"));
    EXPECT_EQ(Value("ipv6_wan_ipaddr"), "2001:db8::2");
    EXPECT_EQ(Command("goformId=DISCONNECT_NETWORK"), "success");
    EXPECT_TRUE(WaitForValue("ppp_status", "ppp_disconnected"));

    EXPECT_EQ(Command("goformId=SCAN_NETWORK"), "success");
    EXPECT_TRUE(WaitForValue("m_netselect_status", "manual_selected"));
    EXPECT_EQ(Value("m_netselect_contents"), "2,Velanta,25099,7;1,Other,25001,2");
    // The scan listed 25099 and 25001, not 26201. The command still answers success, as it is only
    // accepted; the failure shows in the status after the delay.
    EXPECT_EQ(Command("goformId=SET_NETWORK&NetworkNumber=26201&Rat=7"), "success");
    EXPECT_TRUE(WaitForValue("m_netselect_result", "manual_fail"));

    // The number is percent-encoded: %2A100%23 is *100#, the key set in the scenario.
    EXPECT_EQ(Command("goformId=USSD_PROCESS&USSD_operator=ussd_send&USSD_send_number=%2A100%23"), "success");
    EXPECT_EQ(Value("ussd_write_flag"), "15");
    EXPECT_TRUE(WaitForValue("ussd_write_flag", "16"));
    // The text comes as four hex digits for each UTF-16 unit: "O" is 004F and "k" is 006B.
    EXPECT_EQ(Query("cmd=ussd_data_info").value("ussd_data").toString(), "004F006B");
}

TEST_F(FakeFormApiTest, MessagesListPerStoreAndBoxAndTheirCommandsEnd)
{
    // The "7" in smsCommands is a number of a command, as sms_cmd=7 below, and not the message
    // with the id 7.
    Start({R"({"messages": [{"id": 5, "store": "SIM", "text": "A"}, {"id": 6, "tag": 0}, {"id": 7, "tag": 2}],)"
           R"( "smsCommands": {"7": 2}})"});
    EXPECT_EQ(Value("sms_received_flag"), "1");
    auto ids = [&](QByteArray const& store, QByteArray const& tags) {
        QStringList found;
        QJsonObject const reply = Query("cmd=sms_data_total&page=0&data_per_page=500&mem_store=" + store + "&tags=" + tags);
        for (QJsonValue const& message : reply.value("messages").toArray())
            found << message.toObject().value("id").toString();
        return found;
    };
    // Store 0 holds the SIM's message and store 1 the ones without a store in the scenario. Tags
    // 12 lists message 6, whose tag is 0, but not message 7, whose tag is 2.
    EXPECT_EQ(ids("0", "12"), QStringList({"5"}));
    EXPECT_EQ(ids("1", "12"), QStringList({"6"}));
    EXPECT_EQ(ids("1", "2"), QStringList({"7"}));
    EXPECT_EQ(Command("goformId=DELETE_SMS&msg_id=6;7;"), "success");
    // The delete's success only means it was accepted. The list is read after the status has
    // become 3, or the messages could still be there.
    EXPECT_TRUE(fake_->WaitUntil([&] {
        return Query("cmd=sms_cmd_status_info&sms_cmd=6").value("sms_cmd_status_result").toString() == "3";
    }));
    EXPECT_TRUE(ids("1", "12").isEmpty());
    EXPECT_EQ(Command("goformId=SET_MSG_READ&msg_id=5;&tag=0"), "success");
    EXPECT_TRUE(fake_->WaitUntil([&] {
        return Query("cmd=sms_cmd_status_info&sms_cmd=7").value("sms_cmd_status_result").toString() == "2";
    }));
}

TEST_F(FakeFormApiTest, RepliesCanBeMadeWrong)
{
    Start();
    ChangeModem(R"({"replyFault": "noResult"})");
    // Compares the raw body, as Command would give an empty string for many different wrong
    // replies.
    EXPECT_EQ(PostForm("goform_set_cmd_process", "goformId=CONNECT_NETWORK"), "{}");
    ChangeModem(R"({"replyFault": "wrongTypes"})");
    EXPECT_TRUE(Query("cmd=wan_csq").value("wan_csq").isArray());
    ChangeModem(R"({"replyFault": "longStrings"})");
    EXPECT_GT(Value("wan_csq").size(), 10000);
    ChangeModem(R"({"replyFault": "notJson"})");
    EXPECT_TRUE(Query("cmd=wan_csq").isEmpty());
    ChangeModem(R"({"replyFault": "none"})");
    // The value from before the faults is back, so they spoil the replies and not the modem's
    // state.
    EXPECT_EQ(Value("wan_csq"), "20");
}

} // namespace

// The form API's requests against the real fake modem web server: what goes
// out on the wire and what each kind of answer gives.
#include "DongleKit/HttpAdapter/api_json/FormRequests.h"
#include "tests/DongleKit/KitTestFolder.h"
#include "tests/support/FakeModemWebProcess.h"

#include <gtest/gtest.h>
#include <memory>

namespace DongleKit {
namespace ApiForm {
namespace {

QString const kSetPath = "/goform/goform_set_cmd_process";
QString const kGetPath = "/goform/goform_get_cmd_process";

class FormRequestsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        modem_ = std::make_unique<Zorv::Testing::FakeModemWebProcess>();
        ASSERT_TRUE(modem_->IsListening());
        folder_ = std::make_unique<Zorv::Testing::KitTestFolder>("[HTTPSERVER]\nSERVER_URL=" +
                                                                 modem_->Url().toUtf8() + "\n");
        // Nothing here waits on the kit's clock: the transfers keep their real time-outs on a loaded machine.
        DongleKit::KitClock::SetSpeedUp(1);
    }

    // The path answers with this body from now on.
    void Answer(QString const& path, QString const& body)
    {
        modem_->Send(QString(R"({"path": "%1", "reply": "%2"})").arg(path, QString(body).replace("\"", "\\\"")));
        ASSERT_TRUE(modem_->WaitForLine("# reply " + path));
    }

    void Fault(QString const& path, QString const& fault)
    {
        modem_->Send(QString(R"({"path": "%1", "fault": "%2", "always": true})").arg(path, fault));
        ASSERT_TRUE(modem_->WaitForLine("# fault " + fault + " " + path));
    }

    // The bodies of the requests to the path so far: the kit's requests are
    // synchronous, so their lines come before the answer to a step sent now.
    QStringList Bodies(QString const& path)
    {
        modem_->Send(R"({"modem": {}})");
        EXPECT_TRUE(modem_->WaitForLine("# modem"));
        QStringList bodies;
        for (QString const& line : modem_->GetLines("request POST " + path + " "))
            bodies << line.mid(QString("request POST " + path + " ").size());
        return bodies;
    }

    std::unique_ptr<Zorv::Testing::FakeModemWebProcess> modem_;
    std::unique_ptr<Zorv::Testing::KitTestFolder> folder_;
};

TEST_F(FormRequestsTest, CommandsGiveTheResultOfTheirReply)
{
    Answer(kSetPath, R"({"result":"success"})");
    EXPECT_EQ(ja_sms_rr_delete_sms({5, 1234}), 0);
    EXPECT_EQ(ja_sms_rr_mark_sms_as_read({7}), 0);
    EXPECT_EQ(ja_net_rr_set_network("26201", 7), 0);
    EXPECT_EQ(ja_dev_rr_enter_pin("1234"), 0);

    Answer(kSetPath, R"({"result":"failure"})");
    EXPECT_EQ(ja_net_rr_connect_network(), 1001);
    Answer(kSetPath, R"({"other":"success"})");
    EXPECT_EQ(ja_net_rr_disconnect_network(true), 1001);

    // No JSON or no answer at all: not posted, except for the two operations
    // whose outcome the variant reads afterwards.
    Answer(kSetPath, "<html>");
    EXPECT_EQ(ja_net_rr_disconnect_network(false), 9999);
    Fault(kSetPath, "drop");
    EXPECT_EQ(ja_net_rr_set_network_mode(9), 9999);
    EXPECT_EQ(ja_net_rr_scan_network(), 0);
    EXPECT_EQ(ja_ussd_rr_ussd_operate(0, "*100#", ""), 0);

    QStringList const bodies = Bodies(kSetPath);
    ASSERT_EQ(bodies.size(), 10);
    EXPECT_EQ(bodies[0], "goformId=DELETE_SMS&msg_id=5;1234;");
    EXPECT_EQ(bodies[1], "goformId=SET_MSG_READ&msg_id=7;&tag=0");
    EXPECT_EQ(bodies[2], "goformId=SET_NETWORK&NetworkNumber=26201&Rat=7");
    EXPECT_EQ(bodies[3], "goformId=ENTER_PIN&PinNumber=***");
    EXPECT_EQ(bodies[4], "goformId=CONNECT_NETWORK");
    EXPECT_EQ(bodies[5], "goformId=DISCONNECT_NETWORK");
    EXPECT_EQ(bodies[6], "goformId=CANCEL_CONNECT_NETWORK");
    EXPECT_EQ(bodies[7], "goformId=SET_BEARER_PREFERENCE&BearerPreference=Only_LTE");
    EXPECT_EQ(bodies[8], "goformId=SCAN_NETWORK");
    EXPECT_TRUE(bodies[9].startsWith("goformId=USSD_PROCESS&USSD_operator=ussd_send&USSD_send_number="));
}

TEST_F(FormRequestsTest, OversizeBodiesAreNotSent)
{
    Answer(kSetPath, R"({"result":"success"})");
    Answer(kGetPath, R"({"result":"success"})");
    EXPECT_EQ(ja_sms_rr_send_sms(std::wstring(1100, L'a'), {L"+1"}, "01.01.2025 00:00:00 0", false), 1001);
    EXPECT_EQ(ja_dev_rr_set_unlock_network_code(std::string(kBodyCapacity, '1')), 1001);
    long state = -1;
    EXPECT_FALSE(ja_sms_rr_sms_operate_result(0, state));
    EXPECT_EQ(ja_sms_rr_send_sms(L"Hi", {L"+1"}, "01.01.2025 00:00:00 0", false), 0);
    QStringList const bodies = Bodies(kSetPath);
    ASSERT_EQ(bodies.size(), 1);
    EXPECT_TRUE(bodies[0].startsWith("goformId=SEND_SMS&Number=<")) << bodies[0].toStdString();
}

TEST_F(FormRequestsTest, QueriesReadTheirKeys)
{
    Answer(kGetPath, R"({"modem_main_state":"modem_waitpin","pinnumber":"2","pin_status":"1","puknumber":"10",)"
                     R"("new_version_state":"version_checking_failed","current_upgrade_state":"downloading",)"
                     R"("upgrade_result":"error","net_select_mode":"manual_select","dial_mode":"auto_dial",)"
                     R"("m_netselect_contents":"1,Op,26201,7;0,Other,26202,2","ussd_write_flag":"16",)"
                     R"("total_tx_bytes":"5000000000","total_rx_bytes":"7"})");
    int state = 0;
    EXPECT_TRUE(ja_dev_rr_get_modem_main_state(state));
    EXPECT_EQ(state, 2);
    PinCounters counters;
    EXPECT_TRUE(ja_dev_rr_get_pin_puk_info(counters));
    EXPECT_EQ(counters.pinTries, 2);
    EXPECT_EQ(counters.pukTries, 10);
    EXPECT_TRUE(ja_fota_rr_new_version_state(state));
    EXPECT_EQ(state, 5);
    EXPECT_TRUE(ja_fota_rr_current_upgrade_state(state));
    EXPECT_EQ(state, 1);
    EXPECT_TRUE(ja_fota_rr_update_result(state));
    EXPECT_EQ(state, 2);
    long mode = 0;
    EXPECT_TRUE(ja_net_rr_get_network_selection_mode(mode));
    EXPECT_EQ(mode, 5);
    EXPECT_TRUE(ja_net_rr_get_autoconnect_state(state));
    EXPECT_EQ(state, 1);
    std::vector<NetworkEntry> networks;
    EXPECT_TRUE(ja_net_rr_scan_network_result(networks));
    ASSERT_EQ(networks.size(), 2u);
    EXPECT_EQ(networks[1].name, "Other");
    long flag = 0;
    EXPECT_TRUE(ja_ussd_rr_ussd_operate_result(flag));
    EXPECT_EQ(flag, 16);
    TrafficInfo traffic;
    EXPECT_TRUE(ja_net_rr_get_connection_info(traffic));
    EXPECT_EQ(traffic.total_tx_bytes, 5000000000u);
    EXPECT_EQ(traffic.total_rx_bytes, 7u);

    // Keys that are missing fail the query; the record keeps what it had.
    PollingInfo polling;
    polling.signalbar = 9;
    EXPECT_FALSE(ja_get_polling(polling));
    SimInfo sim;
    EXPECT_FALSE(ja_dev_rr_get_sim_info(sim));
    UssdData ussd;
    EXPECT_FALSE(ja_ussd_rr_ussd_response(ussd));

    Fault(kGetPath, "drop");
    int untouched = 7;
    EXPECT_FALSE(ja_dev_rr_get_modem_main_state(untouched));
    EXPECT_EQ(untouched, 7);

    QStringList const bodies = Bodies(kGetPath);
    EXPECT_EQ(bodies[0], "cmd=modem_main_state&multi_data=1");
    EXPECT_EQ(bodies[1], "cmd=pinnumber,pin_status,puknumber&multi_data=1");
    EXPECT_EQ(bodies[2], "cmd=new_version_state");
    EXPECT_EQ(bodies[3], "cmd=current_upgrade_state&multi_data=1");
    EXPECT_TRUE(bodies.contains("cmd=signalbar,wan_csq,network_type,network_provider,ppp_status,modem_main_state,"
                                "rmcc,rmnc,domain_stat,cell_id,lac_code,rssi,rscp,lte_rssi,lte_rsrq,lte_rsrp,"
                                "lte_snr,ecio,sms_received_flag,sts_received_flag,simcard_roam,cbm_received_flag"
                                "&multi_data=1&sms_received_flag_flag=0&sts_received_flag_flag=0"
                                "&cbm_received_flag_flag=0"));
}

TEST_F(FormRequestsTest, SmsBoxesAndTheirBodies)
{
    Answer(kGetPath, R"({"messages":[{"id":"3","number":"+49","content":"0041","tag":"1",)"
                     R"("date":"25,01,02,03,04,05,+4"}]})");
    std::vector<SmsRecord> messages;
    EXPECT_TRUE(ja_sms_rr_inbox_sms_at_device(false, messages));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].content, "0041");
    EXPECT_TRUE(ja_sms_rr_unread_sms_at_sim(false, messages));
    EXPECT_EQ(messages.size(), 2u);
    EXPECT_TRUE(ja_sms_rr_sms_report(true, messages));
    QStringList const bodies = Bodies(kGetPath);
    ASSERT_EQ(bodies.size(), 3);
    EXPECT_EQ(bodies[0], "cmd=sms_data_total&page=0&data_per_page=500&mem_store=1&tags=12"
                         "&order_by=order%20by%20id%20desc");
    EXPECT_EQ(bodies[1], "cmd=sms_data_total&page=0&data_per_page=500&mem_store=0&tags=1"
                         "&order_by=order%20by%20id%20desc");
    EXPECT_EQ(bodies[2], "cmd=sms_status_rpt_data&page=0&data_per_page=20");
}

} // namespace
} // namespace ApiForm
} // namespace DongleKit

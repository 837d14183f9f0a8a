// The diagnostic report's upload against a real local HTTPS server whose
// certificate a root made for the test has issued, and the reading of the
// server's answer.
#include "Basis/System/HttpTimeouts.h"
#include "Basis/System/HttpUtils.h"
#include "Plugins/Summary/SummaryCore/Support/DiagnosticReportUpload.h"
#include "tests/Plugins/Summary/SummaryCore/Support/ReportTestTools.h"
#include "tests/support/LogCapture.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestPki.h"
#include "tools/ToolSupport/LocalHttpsServer.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using namespace Zorv;
using Zorv::Support::DiagnosticReportUpload;
using Zorv::System::HttpTimeouts;
using Zorv::System::HttpUtils;
using Zorv::Testing::HttpReply;
using Zorv::Testing::HttpRequest;
using Zorv::Testing::LocalHttpsServer;

using Zorv::Testing::ReportTestImsi;

namespace {

// Ends with its line end, as every report does.
QString const Report = QString::fromUtf8("Отчёт IMSI %1\nline two\n").arg(ReportTestImsi);

struct AnswerCase
{
    char const* text;
    bool accepted;
    char const* reportId;
};

void PrintTo(AnswerCase const& answer, std::ostream* out)
{
    *out << QString(answer.text).replace('\n', "\\n").replace('\r', "\\r").toStdString();
}

class DiagnosticReportAnswerTest : public testing::TestWithParam<AnswerCase>
{
};

TEST_P(DiagnosticReportAnswerTest, ReadsTheServersAnswer)
{
    DiagnosticReportUpload::Answer const answer = DiagnosticReportUpload::ReadAnswer(GetParam().text);
    EXPECT_EQ(answer.accepted, GetParam().accepted);
    EXPECT_EQ(answer.reportId, QString(GetParam().reportId));
}

INSTANTIATE_TEST_SUITE_P(Answers, DiagnosticReportAnswerTest,
                         testing::Values(AnswerCase{"OK\n12345\n", true, "12345"},
                                         AnswerCase{"OK\r\n12345\r\n", true, "12345"},
                                         AnswerCase{"OK\n12345\nSHOW_REPORT_ID=0", true, ""},
                                         AnswerCase{"OK\n12345\nshow_report_id=1", true, "12345"},
                                         AnswerCase{"OK\n1\nx\nshow_report_id=00\nShow_Report_Id=0\n", true, ""},
                                         AnswerCase{"OK\n\n", true, ""},
                                         AnswerCase{"OK", false, ""},
                                         AnswerCase{"ok\n12345", false, ""},
                                         AnswerCase{"OK \n12345", false, ""},
                                         AnswerCase{"", false, ""}));

TEST(DiagnosticReportUrlTest, SendsAllFiveTargetingValuesEncodedInKeyOrder)
{
    EXPECT_EQ(DiagnosticReportUpload::BuildUrl("https://diag.invalid/diag/", false, {}),
              "https://diag.invalid/diag/?report_type=short&cached_iccid=&cached_imei=&cached_imsi=&cached_mac="
              "&cached_short_device_id=");
    EXPECT_EQ(DiagnosticReportUpload::BuildUrl("https://diag.invalid/diag/", true,
                                               {{"cached_imsi", ReportTestImsi},
                                                {"cached_mac", "00:11:22:33:44:55"},
                                                {"cached_short_device_id", "a b&c=d"},
                                                {"unrelated", "x"}}),
              "https://diag.invalid/diag/?report_type=full&cached_iccid=&cached_imei=&cached_imsi=" + ReportTestImsi +
                  "&cached_mac=00%3A11%3A22%3A33%3A44%3A55&cached_short_device_id=a%20b%26c%3Dd");
}

// Exchanges run with the client's own time limits, but for the stall.
class DiagnosticReportUploadTest : public testing::Test
{
protected:
    DiagnosticReportUploadTest() : pki_(folder_.path())
    {
        pki_.CreateRoot("root");
        pki_.CreateIssued("server", "root", Zorv::Testing::CertificateUse::Server);
        pki_.CreateRoot("stranger");
        pki_.CreateIssued("impostor", "stranger", Zorv::Testing::CertificateUse::Server);
        HttpUtils::SetTrustedCertificateFile(pki_.CertificatePath("root"));
    }
    ~DiagnosticReportUploadTest() override
    {
        HttpUtils::SetTrustedCertificateFile(QString());
        HttpTimeouts::Default = savedTimeouts_;
    }

    std::unique_ptr<LocalHttpsServer> Serve(Testing::HttpScript const& script, QString const& name = "server") const
    {
        return Testing::ServeAs(pki_, name, script);
    }

    static QString UrlOf(LocalHttpsServer const& server)
    {
        return DiagnosticReportUpload::BuildUrl(server.Url("/diag/"), false, {{"cached_imsi", ReportTestImsi}});
    }

    // A failure's log line names the host and never the query or the report.
    void ExpectFailureLogged(char const* reason) const
    {
        QString const text = log_.ReadAll();
        EXPECT_TRUE(text.contains("WARN")) << qPrintable(text);
        EXPECT_TRUE(text.contains("the report was not taken by 127.0.0.1: " + QString(reason))) << qPrintable(text);
        EXPECT_FALSE(text.contains(ReportTestImsi)) << qPrintable(text);
        EXPECT_FALSE(text.contains("cached_")) << qPrintable(text);
    }

    QTemporaryDir folder_;
    Testing::TestPki pki_;
    Testing::LogCapture log_;
    HttpTimeouts const savedTimeouts_ = HttpTimeouts::Default;
};

TEST_F(DiagnosticReportUploadTest, PostsTheReportWithoutItsLastLineEndAndTakesTheId)
{
    auto server = Serve([](HttpRequest const&) { return HttpReply::Make(200, "OK\n12345\n"); });
    DiagnosticReportUpload::Answer const answer = DiagnosticReportUpload::Send(UrlOf(*server), Report);
    EXPECT_TRUE(answer.accepted);
    EXPECT_EQ(answer.reportId, "12345");

    ASSERT_EQ(server->GetRequests().size(), 1);
    HttpRequest const request = server->GetRequests()[0];
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.target, "/diag/?report_type=short&cached_iccid=&cached_imei=&cached_imsi=" +
                                  ReportTestImsi.toUtf8() + "&cached_mac=&cached_short_device_id=");
    QByteArray const encoded = Report.toUtf8();
    EXPECT_EQ(request.body, encoded.left(encoded.size() - 1));
    EXPECT_EQ(log_.ReadAll(), QString());
}

TEST_F(DiagnosticReportUploadTest, AServerErrorARefusalAndAStallAreFailures)
{
    auto failing = Serve([](HttpRequest const&) { return HttpReply::Make(500, "OK\n1\n"); });
    EXPECT_FALSE(DiagnosticReportUpload::Send(UrlOf(*failing), Report).accepted);
    ExpectFailureLogged("status 500");

    auto refusing = Serve([](HttpRequest const&) { return HttpReply::Make(200, "ERROR\n1\n"); });
    EXPECT_FALSE(DiagnosticReportUpload::Send(UrlOf(*refusing), Report).accepted);
    ExpectFailureLogged("the answer is not an acceptance");

    HttpTimeouts::Default = HttpTimeouts(300, 300, 300, 300);
    auto stalling = Serve([](HttpRequest const&) {
        HttpReply reply = HttpReply::Make(200, "OK\n1\n");
        reply.ending = HttpReply::StallBeforeAnswer;
        return reply;
    });
    EXPECT_FALSE(DiagnosticReportUpload::Send(UrlOf(*stalling), Report).accepted);
    ExpectFailureLogged("no answer");
}

TEST_F(DiagnosticReportUploadTest, NothingGoesToAServerTheTestRootDidNotCertifyNorOverHttp)
{
    auto impostor = Serve([](HttpRequest const&) { return HttpReply::Make(200, "OK\n1\n"); }, "impostor");
    EXPECT_FALSE(DiagnosticReportUpload::Send(UrlOf(*impostor), Report).accepted);
    EXPECT_TRUE(impostor->GetRequests().isEmpty());
    ExpectFailureLogged("no answer");

    auto server = Serve([](HttpRequest const&) { return HttpReply::Make(200, "OK\n1\n"); });
    QString plain = UrlOf(*server);
    plain.replace("https://", "http://");
    EXPECT_FALSE(DiagnosticReportUpload::Send(plain, Report).accepted);
    EXPECT_TRUE(server->GetRequests().isEmpty());
    ExpectFailureLogged("not an https address; nothing was sent");
}

} // namespace

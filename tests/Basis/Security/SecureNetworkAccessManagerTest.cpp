/*
 * Fetches local files and an HTTPS page through the network access manager and checks body, error,
 * signals and log as the security configuration changes. The fixture issues a certificate chain
 * and registers its configuration in a process-wide registry, the one link the tests set up
 * between configuration and manager. Each request then goes through a helper that waits for the
 * reply and hands back its results by value.
 */
#include "Basis/Security/SecureNetworkAccessManager.h"

#include "Basis/Plugin/InterfaceContainer.h"
#include "Basis/Security/SecurityConfiguration.h"
#include "tools/ToolSupport/LocalHttpsServer.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestPki.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestRoot.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <gtest/gtest.h>

using namespace Zorv::Security;
using namespace Zorv::Testing;

namespace {

// Copied out of the reply so that it outlives it. The underscore in signals_ keeps clear of Qt's
// "signals" macro.
struct Outcome
{
    QNetworkReply::NetworkError error;
    QString errorText;
    QByteArray body;
    QStringList signals_;
};

// Waits in a nested event loop until the reply finishes or 20 seconds pass. After a timeout the
// outcome describes an unfinished reply, recognisable by signals_ lacking "finished".
Outcome Fetch(QNetworkAccessManager& manager, QUrl const& url)
{
    QNetworkReply* reply = manager.get(QNetworkRequest(url));
    Outcome outcome{};
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::errorOccurred, [&](QNetworkReply::NetworkError) {
        outcome.signals_ << "error";
    });
    QObject::connect(reply, &QNetworkReply::finished, [&]() {
        outcome.signals_ << "finished";
        loop.quit();
    });
    // With the loop as receiver, a timer still pending when Fetch returns is dropped along with
    // it.
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    loop.exec();
    outcome.error = reply->error();
    outcome.errorText = reply->errorString();
    outcome.body = reply->readAll();
    // Deleting the reply also ends its connections, whose lambdas refer to locals of this
    // function.
    delete reply;
    return outcome;
}

class SecureNetworkAccessManagerTest : public testing::Test
{
protected:
    // The manager member is built before this body runs, so before the configuration is
    // registered. Issuers must exist before what they issue: root, then customer, then signer and
    // server.
    SecureNetworkAccessManagerTest() : pki(root.GetPath() + "/pki")
    {
        trustedRoot = pki.CreateRoot("root");
        customer = pki.CreateIssued("customer", "root", Zorv::Testing::CertificateUse::Authority);
        pki.CreateIssued("signer", "customer", Zorv::Testing::CertificateUse::Signer);
        pki.CreateIssued("server", "customer", Zorv::Testing::CertificateUse::Server);
        auto* registry = new Zorv::Plugin::InterfaceContainer;
        Zorv::Plugin::InterfaceProvider::SetInstance(registry);
        registry->AddInterface(&configuration);
        configuration.SetSecurityEnabled(true);
    }

    // Declared before pki, which takes its directory from here.
    TestRoot root;
    TestPki pki;
    QSslCertificate trustedRoot;
    QSslCertificate customer;
    SecurityConfiguration configuration;
    SecureNetworkAccessManager manager;
};

} // namespace

TEST_F(SecureNetworkAccessManagerTest, LocalFilesAreServedOnlyWhenTrusted)
{
    QString const content = root.GetPath() + "/Content";
    ASSERT_TRUE(WriteTestFile(content + "/page.html", "<p>signed</p>"));
    ASSERT_TRUE(pki.SignDirectory("signer", content));
    configuration.GetFileSystemConfiguration().SetCustomerCertificate(customer);
    configuration.GetFileSystemConfiguration().AddTrustedCertificates({trustedRoot, customer});
    configuration.GetFileSystemConfiguration().RegisterVerifiableDirectory(content);
    // Lies beside Content, so it is neither signed nor below the registered directory.
    QString const stray = root.GetPath() + "/stray.html";
    ASSERT_TRUE(WriteTestFile(stray, "<p>stray</p>"));

    EXPECT_EQ(Fetch(manager, QUrl::fromLocalFile(content + "/page.html")).body, "<p>signed</p>");

    LogCapture log;
    QUrl strayUrl = QUrl::fromLocalFile(stray);
    strayUrl.setScheme("FILE");
    Outcome const refused = Fetch(manager, strayUrl);
    EXPECT_EQ(refused.error, QNetworkReply::ContentOperationNotPermittedError);
    EXPECT_EQ(refused.errorText, "Non-trusted resource " + strayUrl.toString());
    // Comparing the whole list checks the order and that each signal came exactly once.
    EXPECT_EQ(refused.signals_, (QStringList{"error", "finished"}));
    EXPECT_TRUE(refused.body.isEmpty());
    EXPECT_TRUE(log.ReadAll().contains("WARN  SecureNetworkAccessManager: Non-trusted resource " + strayUrl.toString()))
        << log.ReadAll().toStdString();

    // The same file now loads, which shows that the refusal came from the security check and not
    // from a missing file.
    configuration.SetSecurityEnabled(false);
    EXPECT_EQ(Fetch(manager, QUrl::fromLocalFile(stray)).body, "<p>stray</p>");
}

TEST_F(SecureNetworkAccessManagerTest, HttpsIsTrustedOnlyWithTheConfiguredAuthority)
{
    QFile keyFile(pki.KeyPath("server"));
    ASSERT_TRUE(keyFile.open(QIODevice::ReadOnly));
    LocalHttpsServer server(pki.Certificate("server"), QSslKey(keyFile.readAll(), QSsl::Rsa), "hello");

    LogCapture log;
    Outcome const untrusted = Fetch(manager, QUrl(server.Url("/")));
    EXPECT_NE(untrusted.error, QNetworkReply::NoError);
    EXPECT_TRUE(log.ReadAll().contains("WARN  SecureNetworkAccessManager: ")) << log.ReadAll().toStdString();
    EXPECT_TRUE(log.ReadAll().contains("(" + server.Url("/") + ")"));

    HttpsHostConfiguration host;
    host.SetUseSystemCertificates(false);
    host.AddCaCertificates({trustedRoot, customer});
    // The key is the bare host without the server's port, since lookups match the host name
    // exactly.
    configuration.GetHttpsConfiguration().AddHostConfiguration("127.0.0.1", host);
    // A new manager: Qt keeps the connection to a host with the SSL settings it was opened with.
    SecureNetworkAccessManager fresh;
    Outcome const trusted = Fetch(fresh, QUrl(server.Url("/")));
    EXPECT_EQ(trusted.error, QNetworkReply::NoError) << trusted.errorText.toStdString();
    EXPECT_EQ(trusted.body, "hello");
}

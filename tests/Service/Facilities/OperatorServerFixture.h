#pragma once

#include "Basis/System/DateTime.h"
#include "Basis/System/HttpTimeouts.h"
#include "Basis/System/HttpUtils.h"
#include "Service/ServiceFacade.h"
#include "Service/ServiceSettings.h"
#include "tests/support/TestPki.h"
#include "tools/ToolSupport/LocalHttpsServer.h"

#include <QFile>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>

namespace Zorv {
namespace Testing {

// An operator server in a test: the extended LocalHttpsServer with a leaf for
// 127.0.0.1 issued by a root made for the test, which is the only certificate
// the HTTP client trusts. The clock is the test's.
class OperatorServerFixture : public ::testing::Test
{
protected:
    OperatorServerFixture() : pki_(QString::fromLocal8Bit(qgetenv("VELANTA_ROOT")) + "/pki") {}

    void SetUp() override
    {
        ServiceSettings::InitializeSettings();
        pki_.CreateRoot("root");
        pki_.CreateIssued("server", "root", Zorv::Testing::CertificateUse::Server);
        System::HttpUtils::SetTrustedCertificateFile(pki_.CertificatePath("root"));
        now_ = 1700000000;
        System::DateTime::SetNowSource(&Now);
    }

    void TearDown() override
    {
        System::DateTime::SetNowSource(nullptr);
        System::HttpUtils::SetTrustedCertificateFile(QString());
        System::HttpTimeouts::Default = savedTimeouts_;
        ServiceFacade::SetStopping(false);
    }

    std::unique_ptr<LocalHttpsServer> Serve(HttpScript const& script) const
    {
        QFile key(pki_.KeyPath("server"));
        key.open(QIODevice::ReadOnly);
        return std::make_unique<LocalHttpsServer>(pki_.Certificate("server"), QSslKey(key.readAll(), QSsl::Rsa),
                                                  script);
    }

    static void Advance(int seconds) { now_ += seconds; }

private:
    static qint64 Now() { return now_; }

    static std::atomic<qint64> now_;
    TestPki pki_;
    System::HttpTimeouts const savedTimeouts_ = System::HttpTimeouts::Default;
};

inline std::atomic<qint64> OperatorServerFixture::now_{0};

} // namespace Testing
} // namespace Zorv

#pragma once

#include "Basis/Plugin/InterfaceContainer.h"
#include "Basis/Security/SecurityConfiguration.h"
#include "Basis/System/IO/Directory.h"
#include "Basis/System/IO/File.h"
#include "Basis/System/Settings.h"
#include "Service/Update/Private/CatalogueCache.h"
#include "Service/Update/Private/UpdateDownloader.h"
#include "Service/Update/Private/UpdateHelper.h"
#include "tests/Service/Facilities/OperatorServerFixture.h"
#include "tests/Service/Update/RegistryDocuments.h"
#include "tests/support/TestFiles.h"
#include "tools/ToolSupport/UpdateFileRoutes.h"

#include <QCryptographicHash>
#include <functional>

namespace UpdateServerTesting {

using namespace Zorv;
using Testing::HttpRequest;
using Testing::UpdateFileRoutes;
using Update::Private::CatalogueCache;
using Update::Private::UpdateDownloader;
using Update::Private::UpdateHelper;
using Update::Private::UpdateItemsCount;

inline QString Md5Of(QByteArray const& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

// The update server of a test: the extended LocalHttpsServer serving a folder
// through the update routes, a catalogue signer authorised by the security
// configuration (customer certificate under a trusted root), an engine with a
// cancel query that answers true once a chosen condition holds, and the
// progress it reported. The engine asks at its own steps and at every tick of
// a transfer, so conditions name states, not counts of questions. The install location starts without update files.
class UpdateServerFixture : public Testing::OperatorServerFixture
{
protected:
    UpdateServerFixture()
        : root_(QString::fromLocal8Bit(qgetenv("VELANTA_ROOT"))),
          routes_(root_ + "/update-server"),
          signingPki_(SigningPki())
    {
    }

    // Made once per test program: key generation is the slow part of a test.
    static Testing::TestPki& SigningPki()
    {
        static Testing::TestPki* pki = [] {
            auto* made = new Testing::TestPki(QString::fromLocal8Bit(qgetenv("VELANTA_ROOT")) + "/update-pki");
            made->CreateRoot("root");
            made->CreateIssued("customer", "root", Zorv::Testing::CertificateUse::Authority);
            made->CreateIssued("signer", "customer", Zorv::Testing::CertificateUse::Signer);
            made->CreateIssued("customerServer", "customer", Zorv::Testing::CertificateUse::Server);
            made->CreateRoot("rogue");
            return made;
        }();
        return *pki;
    }

    void SetUp() override
    {
        OperatorServerFixture::SetUp();
        UpdateRegistryTesting::SetTestMachine();
        for (QString const& folder : {root_ + "/update-server", UpdateHelper::GetDownloadUpdatePath(),
                                      UpdateHelper::GetPendingInstallPath()})
            System::IO::Directory::Delete(folder, true);
        for (QString const& file : {UpdateHelper::GetLocalRegistryFilePath(), CatalogueCache::GetTextPath(),
                                    CatalogueCache::GetTagPath()})
            QFile::remove(file);
        for (char const* key : {"UpdatePathID", "DownloadFolderCleanAllowed", "UpdateFileName", "UpdateFileSet"})
            System::Settings::ResetGlobal(key);
        server_ = Serve([this](HttpRequest const& request) { return routes_.Answer(request); });
        System::Settings::SetGlobalString("UpdateServerUrl", server_->Url("/"));

        QSslCertificate const customer = signingPki_.Certificate("customer");
        QList<QSslCertificate> const trusted = {signingPki_.Certificate("root"), customer};
        security_.GetUpdateConfiguration().SetCustomerCertificate(customer);
        security_.GetUpdateConfiguration().AddTrustedCertificates(trusted);
        security_.GetFileSystemConfiguration().SetCustomerCertificate(customer);
        security_.GetFileSystemConfiguration().AddTrustedCertificates(trusted);
        security_.SetSecurityEnabled(true);
        auto* registry = new Plugin::InterfaceContainer;
        Plugin::InterfaceProvider::SetInstance(registry);
        registry->AddInterface(&security_);
    }

    void TearDown() override
    {
        Plugin::InterfaceProvider::SetInstance(nullptr);
        OperatorServerFixture::TearDown();
    }

    // A file of the server below the default update folder "VLT".
    void Publish(QString const& path, QByteArray const& bytes, QString const& folder = "VLT") const
    {
        ASSERT_TRUE(Testing::WriteTestFile(root_ + "/update-server/" + folder + "/" + path, bytes))
            << path.toStdString();
    }

    void PublishCatalogue(QString const& catalogue, QString const& meta) const
    {
        Publish("index2.xml", catalogue.toUtf8());
        Publish("index2.xml.meta", meta.toUtf8());
    }

    // "<Cert>" of the catalogue for a certificate made by the signing PKI.
    QString CertificateXml(QString const& name) const
    {
        QSslCertificate const certificate = signingPki_.Certificate(name);
        return "<Cert id=\"" + QString::fromLatin1(certificate.digest(QCryptographicHash::Sha1).toHex()) + "\">" +
               QString::fromLatin1(certificate.toDer().toBase64()) + "</Cert>";
    }

    // "<Signature>" of the published file, signed with openssl as the named certificate.
    QString SignatureXml(QString const& signer, QString const& path) const
    {
        QByteArray const signature = signingPki_.SignFile(signer, root_ + "/update-server/VLT/" + path);
        return "<Signature id=\"" +
               QString::fromLatin1(signingPki_.Certificate(signer).digest(QCryptographicHash::Sha1).toHex()) +
               "\">" + QString::fromLatin1(signature.toBase64()) + "</Signature>";
    }

    QList<QByteArray> Requests(QByteArray const& method = QByteArray()) const
    {
        QList<QByteArray> targets;
        for (HttpRequest const& request : server_->GetRequests())
        {
            if (method.isEmpty() || request.method == method)
                targets << request.target;
        }
        return targets;
    }

    // The Range header of each GET of the path; empty text for none.
    QList<QByteArray> RangesOf(QByteArray const& pathPrefix) const
    {
        QList<QByteArray> ranges;
        for (HttpRequest const& request : server_->GetRequests())
        {
            if (request.method == "GET" && request.target.startsWith(pathPrefix))
                ranges << request.headers.value("range");
        }
        return ranges;
    }

    static QString Downloaded(QString const& localPath)
    {
        return UpdateHelper::ConstructLocalPath(UpdateHelper::GetDownloadUpdatePath(), localPath);
    }

    QString root_;
    UpdateFileRoutes routes_;
    Testing::TestPki& signingPki_;
    Security::SecurityConfiguration security_;
    std::unique_ptr<Testing::LocalHttpsServer> server_;
    // Asked on the engine's thread, the test's own; empty: never cancel.
    std::function<bool()> cancelWhen_;
    QList<int> progress_;
    Update::Private::ConstraintConfiguration constraints_;
    UpdateDownloader downloader_{System::Delegate<bool()>([this] { return cancelWhen_ && cancelWhen_(); }),
                                 System::Delegate<void(int)>([this](int value) { progress_ << value; }), constraints_};
};

} // namespace UpdateServerTesting

/*
 * Routes each request by the scheme of its address. File requests go through the trust check of
 * SecureFile and end in a BadNetworkReply when it fails, HTTPS requests get the certificate
 * authorities of their host, and the rest pass to the base class. File and HTTPS replies are also
 * connected to slots that only log, so the caller still handles errors itself.
 */
#include "Basis/Security/SecureNetworkAccessManager.h"

#include "Basis/Plugin/InterfaceProvider.h"
#include "Basis/Security/BoundedCookieJar.h"
#include "Basis/Security/SecureFile.h"
#include "Basis/Security/SecurityConfiguration.h"
#include "Basis/System/Logger.h"
#include "Basis/System/Type.h"

#include <QMetaObject>
#include <QSslConfiguration>
#include <QSslSocket>

namespace Zorv {
namespace Security {

SecureNetworkAccessManager::SecureNetworkAccessManager(QObject* parent) : QNetworkAccessManager(parent)
{
    // Replaces the default jar; the manager owns the new one.
    setCookieJar(new BoundedCookieJar(this));
}

// Builds a reply that is finished from the start, because createRequest has to hand its caller a
// reply object even for a refusal.
SecureNetworkAccessManager::BadNetworkReply::BadNetworkReply(QObject* parent, QNetworkRequest const& request,
                                                             QNetworkAccessManager::Operation operation)
    : QNetworkReply(parent)
{
    setRequest(request);
    setUrl(request.url());
    setOperation(operation);
    // A queued call stores its argument by type name, which needs the type registered.
    qRegisterMetaType<QNetworkReply::NetworkError>("QNetworkReply::NetworkError");
    // Error, address and finished state are set before the signals are queued, so slots already
    // see the final values.
    setError(ContentOperationNotPermittedError, "Non-trusted resource " + request.url().toString());
    setOpenMode(ReadOnly);
    setFinished(true);
    // Queued, so that the caller has connected its own slots by then.
    QMetaObject::invokeMethod(this, "errorOccurred", Qt::QueuedConnection,
                              Q_ARG(QNetworkReply::NetworkError, ContentOperationNotPermittedError));
    // Queued second, so it arrives after errorOccurred.
    QMetaObject::invokeMethod(this, "finished", Qt::QueuedConnection);
}

QNetworkReply* SecureNetworkAccessManager::createRequest(Operation operation, QNetworkRequest const& request,
                                                         QIODevice* outgoingData)
{
    QString const scheme = request.url().scheme().toLower();
    // An address without a scheme, such as "/data/a.txt", counts as a file and must pass the trust
    // check too.
    if (scheme.isEmpty() || scheme == "file")
        return CreateFileRequest(operation, request, outgoingData);
    if (scheme == "https")
        return CreateHttpsRequest(operation, request, outgoingData);
    return QNetworkAccessManager::createRequest(operation, request, outgoingData);
}

QNetworkReply* SecureNetworkAccessManager::CreateFileRequest(Operation operation, QNetworkRequest const& request,
                                                             QIODevice* outgoingData)
{
    QUrl const url = request.url();
    QString const path = url.isLocalFile() ? url.toLocalFile() : url.path();
    QNetworkReply* reply = SecureFile::IsTrustedFile(path)
                               ? QNetworkAccessManager::createRequest(operation, request, outgoingData)
                               : new BadNetworkReply(this, request, operation);
    connect(reply, &QNetworkReply::errorOccurred, this, &SecureNetworkAccessManager::reply_error);
    return reply;
}

QNetworkReply* SecureNetworkAccessManager::CreateHttpsRequest(Operation operation, QNetworkRequest const& request,
                                                              QIODevice* outgoingData)
{
    QNetworkRequest secured(request);
    QList<QSslCertificate> authorities;
    auto* configuration = Plugin::InterfaceProvider::GetInterface<SecurityConfiguration>();
    if (configuration != nullptr)
    {
        // The host entry is a reference into the configuration, so it is used only under the lock.
        // The authorities are copied out, and the request is sent after the lock is released.
        System::CriticalSectionLock lock(*configuration);
        HttpsHostConfiguration const& host =
            configuration->GetHttpsConfiguration().GetHostConfiguration(request.url().host());
        // The system's authorities come in when security is switched off or the host asks for
        // them; the host's own are added in either case.
        if (!configuration->IsSecurityEnabled() || host.UseSystemCertificates())
            authorities = QSslConfiguration::systemCaCertificates();
        authorities += host.GetCaCertificates();
    }
    // With no authorities gathered, for instance when there is no configuration, the request keeps
    // the TLS settings it came with.
    if (!authorities.isEmpty())
    {
        QSslConfiguration ssl = secured.sslConfiguration();
        ssl.setCaCertificates(authorities);
        secured.setSslConfiguration(ssl);
    }
    QNetworkReply* reply = QNetworkAccessManager::createRequest(operation, secured, outgoingData);
    connect(reply, &QNetworkReply::errorOccurred, this, &SecureNetworkAccessManager::reply_error);
    // The slot does not call ignoreSslErrors, so logging an error does not let the connection go
    // on.
    connect(reply, &QNetworkReply::sslErrors, this, &SecureNetworkAccessManager::reply_sslErrors);
    return reply;
}

void SecureNetworkAccessManager::reply_error(QNetworkReply::NetworkError code)
{
    // sender() is set only while a signal is being delivered, hence the null test.
    auto* reply = qobject_cast<QNetworkReply*>(sender());
    if (code != QNetworkReply::NoError && reply != nullptr)
        LOG_WARN(System::Type::GetShortName(typeid(*this)) << ": " << reply->errorString());
}

void SecureNetworkAccessManager::reply_sslErrors(QList<QSslError> const& errors)
{
    auto* reply = qobject_cast<QNetworkReply*>(sender());
    for (QSslError const& error : errors)
        LOG_WARN(System::Type::GetShortName(typeid(*this))
                 << ": " << error.errorString() << " (" << (reply != nullptr ? reply->url().toString() : QString())
                 << ")");
}

} // namespace Security
} // namespace Zorv

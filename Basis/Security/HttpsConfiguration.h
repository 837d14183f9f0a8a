#pragma once

#include <QList>
#include <QMap>
#include <QSslCertificate>
#include <QString>

namespace Zorv {
namespace Security {

// The CA certificates that HTTPS requests to one host are verified against.
class HttpsHostConfiguration
{
public:
    HttpsHostConfiguration() : useSystemCertificates_(true) {}

    bool UseSystemCertificates() const { return useSystemCertificates_; }
    void SetUseSystemCertificates(bool use) { useSystemCertificates_ = use; }
    void AddCaCertificate(QSslCertificate const& certificate) { caCertificates_.append(certificate); }
    void AddCaCertificates(QList<QSslCertificate> const& certificates) { caCertificates_.append(certificates); }
    QList<QSslCertificate> const& GetCaCertificates() const { return caCertificates_; }

private:
    bool useSystemCertificates_;
    QList<QSslCertificate> caCertificates_;
};

// Per-host HTTPS trust with a default for every other host. Guarded by the
// security configuration that holds it.
class HttpsConfiguration
{
public:
    HttpsHostConfiguration& GetDefaultHostConfiguration() { return defaultHost_; }
    HttpsHostConfiguration const& GetDefaultHostConfiguration() const { return defaultHost_; }

    // Host names match exactly, without regard to case.
    void AddHostConfiguration(QString const& host, HttpsHostConfiguration const& configuration)
    {
        hosts_.insert(host.toLower(), configuration);
    }
    HttpsHostConfiguration const& GetHostConfiguration(QString const& host) const
    {
        auto const found = hosts_.constFind(host.toLower());
        return found == hosts_.constEnd() ? defaultHost_ : found.value();
    }
    QMap<QString, HttpsHostConfiguration> const& GetHostConfigurations() const { return hosts_; }

private:
    HttpsHostConfiguration defaultHost_;
    QMap<QString, HttpsHostConfiguration> hosts_;
};

} // namespace Security
} // namespace Zorv

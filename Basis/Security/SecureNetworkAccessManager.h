#pragma once

#include <QList>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslError>

namespace Zorv {
namespace Security {

// The network access manager handed to scripts and web content: local files
// only when the security configuration trusts them, HTTPS verified against the
// CA certificates configured for the host, cookies in a bounded jar,
// everything else unchanged.
class SecureNetworkAccessManager : public QNetworkAccessManager
{
    Q_OBJECT

public:
    explicit SecureNetworkAccessManager(QObject* parent = nullptr);

    // The reply to a refused file request: error 202, nothing to read.
    class BadNetworkReply : public QNetworkReply
    {
    public:
        BadNetworkReply(QObject* parent, QNetworkRequest const& request, QNetworkAccessManager::Operation operation);
        void abort() override {}

    protected:
        qint64 readData(char*, qint64) override { return -1; }
    };

protected:
    QNetworkReply* createRequest(Operation operation, QNetworkRequest const& request,
                                 QIODevice* outgoingData) override;

private slots:
    void reply_error(QNetworkReply::NetworkError code);
    void reply_sslErrors(QList<QSslError> const& errors);

private:
    QNetworkReply* CreateFileRequest(Operation operation, QNetworkRequest const& request, QIODevice* outgoingData);
    QNetworkReply* CreateHttpsRequest(Operation operation, QNetworkRequest const& request, QIODevice* outgoingData);
};

} // namespace Security
} // namespace Zorv

#pragma once

#include "Basis/System/Delegate.h"
#include "Basis/System/HttpTimeouts.h"
#include "Basis/System/Private/HttpDownloader.h"

#include <QByteArray>
#include <QMap>
#include <QMutex>
#include <QString>
#include <cstdint>
#include <exception>

typedef void CURL;
struct curl_slist;

namespace Zorv {
namespace System {
namespace Private {

// One HTTP/1.1 exchange on libcurl: sends the request under the stall limit,
// hands the answer to the downloader for its status check, then the body.
class HttpConnector
{
public:
    using ProgressDelegate = Delegate<bool(long long, long long)>;

    HttpConnector(QString const& url, QByteArray const& body, HttpTimeouts const& timeouts,
                  QMap<QString, QString> const& headers, QString const& method, ProgressDelegate const& progress);
    ~HttpConnector();
    HttpConnector(HttpConnector const&) = delete;
    HttpConnector& operator=(HttpConnector const&) = delete;

    // Not even a proxy that the environment names carries the exchange.
    void BypassProxy();

    // Runs the exchange to its end; every failure is thrown as an HttpException.
    void Run(HttpDownloader& downloader);

    static void SetUserAgent(QString const& userAgent);
    static QString GetUserAgent();
    static void SetTrustedCertificateFile(QString const& path);
    static QString GetTrustedCertificateFile();

private:
    static size_t HeaderCallback(char* data, size_t size, size_t count, void* self);
    static size_t WriteCallback(char* data, size_t size, size_t count, void* self);
    static int ProgressCallback(void* self, int64_t downloadTotal, int64_t downloaded, int64_t uploadTotal,
                                int64_t uploaded);

    void AddHeaderLine(QByteArray const& line);
    // The status check, once, when the answer's header is complete.
    void BeginAnswer();
    void CheckStall(int64_t moved);
    QString ErrorPrefix() const;

    QString url_;
    QByteArray body_;
    int sendTimeout_;
    ProgressDelegate progress_;
    CURL* curl_;
    curl_slist* headers_;
    HttpDownloader* downloader_;
    HttpAnswer answer_;
    bool answerBegun_;
    int64_t lastMoved_;
    uint32_t lastTick_;
    int64_t stalledFor_;
    std::exception_ptr failure_;

    static QString userAgent_;
    static QMutex trustedCertificateFileLock_;
    static QString trustedCertificateFile_;
};

} // namespace Private
} // namespace System
} // namespace Zorv

#pragma once

#include "Basis/System/Delegate.h"
#include "Basis/System/HttpLimits.h"
#include "Basis/System/HttpTimeouts.h"
#include "Basis/System/Private/HttpDownloader.h"
#include "Basis/System/Private/HttpWireCount.h"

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

// One HTTP/1.1 exchange on libcurl: connects within the connecting limit,
// sends the request under the stall limit, hands the answer to the downloader
// for its status check, then the body, under the answer's pace. Time is the
// environment's tick count, so tests drive every limit.
class HttpConnector
{
public:
    using ProgressDelegate = Delegate<bool(long long, long long)>;

    enum class Pace
    {
        Deadline,    // text: the whole answer within the time-outs' sum
        MinimumRate, // files: the limits' lowest average rate
    };

    HttpConnector(QString const& url, QByteArray const& body, HttpTimeouts const& timeouts,
                  QMap<QString, QString> const& headers, QString const& method, ProgressDelegate const& progress,
                  HttpLimits const& limits = HttpLimits(), Pace pace = Pace::Deadline);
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
    static int OpenSocketCallback(void* self, int purpose, void* address);
    static int CloseSocketCallback(void* self, int socket);

    // The transfer on curl's multi interface, its waits cut short to look at
    // the cancel query; the transfer's CURLcode.
    int Perform();
    void AddHeaderLine(QByteArray const& line);
    // The read budget counts what the connections have received since the last call.
    void CountRead();
    // The status check, once, when the answer's header is complete.
    void BeginAnswer();
    // Every limit, once per progress tick; throws the failure that ends the exchange.
    void CheckLimits(int64_t downloaded, int64_t uploaded);
    void CheckStall(int64_t moved, int64_t elapsed);
    void CheckPace(int64_t downloaded, int64_t uploaded, int64_t elapsed);
    bool IsConnected() const;
    QString ErrorPrefix() const;

    QString url_;
    QByteArray body_;
    HttpTimeouts timeouts_;
    HttpLimits limits_;
    Pace pace_;
    ProgressDelegate progress_;
    CURL* curl_;
    curl_slist* headers_;
    HttpDownloader* downloader_;
    HttpAnswer answer_;
    bool answerBegun_;
    int64_t lastMoved_;
    uint32_t lastTick_;
    int64_t stalledFor_;
    bool connected_;
    int64_t connectingFor_;
    // From the end of the request (deadline) or the answer's start (rate); -1 before.
    int64_t pacedFor_;
    std::exception_ptr failure_;
    HttpWireCount wire_;
    // The exchange's own, when its limits name no budget.
    HttpReadBudget ownBudget_;

    static QString userAgent_;
    static QMutex trustedCertificateFileLock_;
    static QString trustedCertificateFile_;
};

} // namespace Private
} // namespace System
} // namespace Zorv

#include "Basis/System/HttpUtils.h"

#include "Basis/System/Environment.h"
#include "Basis/System/Private/HttpConnector.h"
#include "Basis/System/Private/HttpResolver.h"
#include "Basis/System/StringBuilder.h"

#include <QUrl>
#include <limits>

namespace Zorv {
namespace System {

using Private::HttpConnector;
using Private::HttpDownloader;

HttpTimeouts HttpTimeouts::Default(10000, 10000, 10000, 10000);
HttpTimeouts HttpUtils::RetryTimeouts(5000, 5000, 15000, 15000);
QMap<QString, QString> const HttpUtils::EmptyHeaders;

namespace {

void AppendToBytes(void* bytes, char const* data, int length)
{
    static_cast<QByteArray*>(bytes)->append(data, length);
}

QByteArray ExchangeBytes(QString const& url, QByteArray const& body, HttpTimeouts const& timeouts,
                         QMap<QString, QString> const& headers, QString const& method,
                         HttpUtils::ProgressDelegate const& progress,
                         HttpUtils::ProgressDelegate const& answerProgress = HttpUtils::ProgressDelegate(),
                         HttpUtils::ProxyUse proxy = HttpUtils::ProxyUse::FromEnvironment,
                         HttpLimits const& limits = HttpLimits())
{
    HttpConnector connector(url, body, timeouts, headers, method, progress, limits);
    if (proxy == HttpUtils::ProxyUse::None)
        connector.BypassProxy();
    QByteArray answer;
    HttpDownloader downloader(&AppendToBytes, answerProgress, &answer, 0);
    connector.Run(downloader);
    return answer;
}

// The body is decoded once as a whole, so a character split between chunks stays whole.
QString Exchange(QString const& url, QByteArray const& body, HttpTimeouts const& timeouts,
                 QMap<QString, QString> const& headers, QString const& method,
                 HttpUtils::ProgressDelegate const& progress,
                 HttpUtils::ProgressDelegate const& answerProgress = HttpUtils::ProgressDelegate(),
                 HttpUtils::ProxyUse proxy = HttpUtils::ProxyUse::FromEnvironment,
                 HttpLimits const& limits = HttpLimits())
{
    return QString::fromUtf8(
        ExchangeBytes(url, body, timeouts, headers, method, progress, answerProgress, proxy, limits));
}

QByteArray Body(char const* data, long long length)
{
    if (length < 0 || length > std::numeric_limits<int>::max())
        throw HttpException(QString("Cannot send a body of %1 bytes").arg(length), -1);
    return data == nullptr ? QByteArray() : QByteArray(data, static_cast<int>(length));
}

} // namespace

QString HttpUtils::DownloadToString(QString const& url)
{
    return DownloadToString(url, HttpTimeouts::Default);
}

QString HttpUtils::DownloadToString(QString const& url, HttpTimeouts const& timeouts)
{
    return Exchange(url, QByteArray(), timeouts, EmptyHeaders, "GET", ProgressDelegate());
}

QString HttpUtils::DownloadToString(QString const& url, HttpTimeouts const& timeouts,
                                   ProgressDelegate const& answerProgress, ProxyUse proxy)
{
    return Exchange(url, QByteArray(), timeouts, EmptyHeaders, "GET", ProgressDelegate(), answerProgress, proxy);
}

QString HttpUtils::DownloadToString(QString const& url, HttpTimeouts const& timeouts, HttpLimits const& limits,
                                   ProxyUse proxy)
{
    return Exchange(url, QByteArray(), timeouts, EmptyHeaders, "GET", ProgressDelegate(), ProgressDelegate(), proxy,
                    limits);
}

QByteArray HttpUtils::DownloadToBytes(QString const& url, HttpTimeouts const& timeouts, HttpLimits const& limits)
{
    return ExchangeBytes(url, QByteArray(), timeouts, EmptyHeaders, "GET", ProgressDelegate(), ProgressDelegate(),
                         ProxyUse::FromEnvironment, limits);
}

long long HttpUtils::GetFileSize(QString const& url)
{
    return GetFileSize(url, HttpTimeouts::Default);
}

long long HttpUtils::GetFileSize(QString const& url, HttpTimeouts const& timeouts)
{
    // Only a file's length is asked, so the file's cap holds.
    return GetFileSize(url, timeouts, HttpLimits::File());
}

long long HttpUtils::GetFileSize(QString const& url, HttpTimeouts const& timeouts, HttpLimits const& limits)
{
    HttpConnector connector(url, QByteArray(), timeouts, EmptyHeaders, "HEAD", ProgressDelegate(), limits);
    HttpDownloader downloader;
    connector.Run(downloader);
    return downloader.GetTotal();
}

void HttpUtils::UploadBytes(QString const& url, char const* data, long long length, ProgressDelegate const& progress)
{
    UploadBytes(url, data, length, HttpTimeouts::Default, EmptyHeaders, progress);
}

void HttpUtils::UploadBytes(QString const& url, char const* data, long long length, HttpTimeouts const& timeouts,
                            QMap<QString, QString> const& headers, ProgressDelegate const& progress)
{
    HttpConnector connector(url, Body(data, length), timeouts, headers, "POST", progress);
    HttpDownloader downloader;
    downloader.SetAcceptAnySuccess(true);
    connector.Run(downloader);
}

void HttpUtils::UploadBytes(QString const& url, char const* data, long long length, HttpTimeouts const& timeouts,
                            ProgressDelegate const& progress)
{
    UploadBytes(url, data, length, timeouts, EmptyHeaders, progress);
}

void HttpUtils::UploadBytes(QString const& url, char const* data, long long length,
                            QMap<QString, QString> const& headers, ProgressDelegate const& progress)
{
    UploadBytes(url, data, length, HttpTimeouts::Default, headers, progress);
}

QString HttpUtils::UploadAndDownloadToString(QString const& url, char const* data, long long length,
                                             ProgressDelegate const& progress)
{
    return UploadAndDownloadToString(url, data, length, HttpTimeouts::Default, EmptyHeaders, progress);
}

QString HttpUtils::UploadAndDownloadToString(QString const& url, char const* data, long long length,
                                             HttpTimeouts const& timeouts, QMap<QString, QString> const& headers,
                                             ProgressDelegate const& progress)
{
    return Exchange(url, Body(data, length), timeouts, headers, "POST", progress);
}

QString HttpUtils::UploadAndDownloadToString(QString const& url, char const* data, long long length,
                                             HttpTimeouts const& timeouts, ProgressDelegate const& progress)
{
    return UploadAndDownloadToString(url, data, length, timeouts, EmptyHeaders, progress);
}

QString HttpUtils::UploadAndDownloadToString(QString const& url, char const* data, long long length,
                                             QMap<QString, QString> const& headers, ProgressDelegate const& progress)
{
    return UploadAndDownloadToString(url, data, length, HttpTimeouts::Default, headers, progress);
}

QString HttpUtils::UploadAndDownloadToString(QString const& url, char const* data, long long length,
                                             HttpTimeouts const& timeouts, ProgressDelegate const& answerProgress,
                                             ProxyUse proxy)
{
    return Exchange(url, Body(data, length), timeouts, EmptyHeaders, "POST", ProgressDelegate(), answerProgress,
                    proxy);
}

QString HttpUtils::UploadAndDownloadToString(QString const& url, char const* data, long long length,
                                             HttpTimeouts const& timeouts, HttpLimits const& limits, ProxyUse proxy)
{
    return Exchange(url, Body(data, length), timeouts, EmptyHeaders, "POST", ProgressDelegate(), ProgressDelegate(),
                    proxy, limits);
}

void HttpUtils::SetUserAgentVersion(QString const& name, QString const& version)
{
    HttpConnector::SetUserAgent(name + "/" + version + " (Linux " + Environment::GetOperatingSystemVersion().ToString() +
                                ")");
}

QString HttpUtils::GetUserAgent()
{
    return HttpConnector::GetUserAgent();
}

void HttpUtils::SetTrustedCertificateFile(QString const& path)
{
    HttpConnector::SetTrustedCertificateFile(path);
}

QString HttpUtils::GetTrustedCertificateFile()
{
    return HttpConnector::GetTrustedCertificateFile();
}

bool HttpUtils::IsHttpsUrl(QString const& url)
{
    QUrl const parsed(url, QUrl::StrictMode);
    return parsed.isValid() && parsed.scheme() == "https" && !parsed.host().isEmpty();
}

bool HttpUtils::IsResolvableHost(QString const& host)
{
    return Private::HttpResolver(host).GetAddressCount() > 0;
}

QString HttpUtils::ResolveHost(QString const& host)
{
    return Private::HttpResolver(host).GetAddress();
}

void HttpUtils::AppendToStringRoutine(void* builder, char const* data, int length)
{
    static_cast<StringBuilder*>(builder)->Append(data, length);
}

} // namespace System
} // namespace Zorv

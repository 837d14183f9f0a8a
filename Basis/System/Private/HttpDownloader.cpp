#include "Basis/System/Private/HttpDownloader.h"

#include "Basis/System/HttpException.h"
#include "Basis/System/HttpLimits.h"

#include <algorithm>

namespace Zorv {
namespace System {
namespace Private {

namespace {

// Chunks handed on are never larger than this.
long long const ChunkSize = 8192;

long long ReadDecimal(QString const& text)
{
    bool ok = false;
    long long const value = text.toLongLong(&ok);
    return ok && value >= 0 ? value : 0;
}

} // namespace

HttpDownloader::HttpDownloader() : HttpDownloader(WriteDelegate(), ProgressDelegate(), nullptr, 0)
{
}

HttpDownloader::HttpDownloader(WriteDelegate const& write, ProgressDelegate const& progress, void* context,
                               long long offset)
    : write_(write), progress_(progress), context_(context), offset_(offset), total_(0), done_(offset),
      acceptAnySuccess_(false), maxBytes_(HttpLimits::DefaultMaxTextBytes)
{
}

bool HttpAnswer::ReadHeaderLine(QByteArray const& rawLine)
{
    QByteArray const line = rawLine.trimmed();
    if (line.startsWith("HTTP/"))
    {
        *this = HttpAnswer();
        QList<QByteArray> const parts = line.split(' ');
        status = parts.size() > 1 ? parts.at(1).toInt() : 0;
        return false;
    }
    if (line.isEmpty())
        return status >= 200;
    int const colon = line.indexOf(':');
    if (colon > 0)
        headers.insert(line.left(colon).trimmed().toLower(), QString::fromLatin1(line.mid(colon + 1).trimmed()));
    return false;
}

QString HttpDownloader::QueryHeader(HttpAnswer const& answer, QString const& name)
{
    return answer.headers.value(name.toLatin1().toLower());
}

void HttpDownloader::InitTotalBytes(HttpAnswer const& answer)
{
    int const status = answer.status;
    if (status == 200 || status == 206 || (acceptAnySuccess_ && status >= 200 && status <= 299))
    {
        total_ = ReadDecimal(QueryHeader(answer, "Content-Length"));
        if (status == 200 && offset_ > 0)
        {
            // The server ignored the range: start over instead of appending the whole resource.
            if (restart_)
                restart_();
            done_ = 0;
        }
        // A declared length past the cap is refused before any of the body is read.
        if (total_ > maxBytes_ - done_)
            throw HttpTooLargeException(maxBytes_);
        ReportProgress();
        return;
    }
    if (status >= 301 && status <= 399)
    {
        QString const location = QueryHeader(answer, "Location");
        throw HttpRedirectException(QString("Request must be redirected to another url. Response status code: %1. "
                                            "New url: %2")
                                        .arg(status)
                                        .arg(location),
                                    status, location);
    }
    if (status == 401)
    {
        QString const retryAfterText = QueryHeader(answer, "Retry-After");
        bool ok = false;
        int retryAfter = retryAfterText.toInt(&ok);
        if (!ok)
            retryAfter = 0;
        throw HttpUnauthorizedException(
            QString("Server can not immediately authenticate the client. Retry request after %1 sec").arg(retryAfter),
            retryAfter);
    }
    throw HttpException(QString("Cannot connect to the server. Response status code: %1").arg(status), status);
}

void HttpDownloader::ReceiveBody(char const* data, long long length)
{
    while (length > 0)
    {
        int const count = static_cast<int>(std::min(length, ChunkSize));
        if (count > maxBytes_ - done_)
            throw HttpTooLargeException(maxBytes_);
        done_ += count;
        if (!write_.IsEmpty())
            write_(context_, data, count);
        ReportProgress();
        data += count;
        length -= count;
    }
}

void HttpDownloader::ReportProgress() const
{
    if (!progress_.IsEmpty() && !progress_(total_, done_))
        throw HttpCanceledException();
}

} // namespace Private
} // namespace System
} // namespace Zorv

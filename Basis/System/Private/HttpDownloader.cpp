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
// A refused header value is quoted in the error up to this many characters: enough to tell what was sent.
int const MaxQuotedLength = 40;

bool IsDecimal(QString const& text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= '0' && c <= '9'; });
}

} // namespace

HttpDownloader::HttpDownloader() : HttpDownloader(WriteDelegate(), ProgressDelegate(), nullptr, 0)
{
}

HttpDownloader::HttpDownloader(WriteDelegate const& write, ProgressDelegate const& progress, void* context,
                               long long offset)
    : write_(write), progress_(progress), context_(context), offset_(offset), total_(0), done_(offset),
      bodyLeft_(-1), acceptAnySuccess_(false), maxBytes_(HttpLimits::DefaultMaxTextBytes)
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
    if (colon <= 0)
        return false;
    QByteArray const name = line.left(colon).trimmed().toLower();
    QString const value = QString::fromLatin1(line.mid(colon + 1).trimmed());
    if (name == "content-length" && headers.contains(name) && headers.value(name) != value)
        lengthsDiffer = true;
    headers.insert(name, value);
    return false;
}

QString HttpDownloader::QueryHeader(HttpAnswer const& answer, QString const& name)
{
    return answer.headers.value(name.toLatin1().toLower());
}

long long HttpDownloader::ReadDeclaredLength(HttpAnswer const& answer)
{
    QString const length = QueryHeader(answer, "Content-Length");
    bool const declared = answer.headers.contains("content-length");
    // A length beside a transfer coding lets two readers cut the body in two places.
    if (declared && answer.headers.contains("transfer-encoding"))
        throw HttpFramingException("both Transfer-Encoding and Content-Length");
    if (answer.lengthsDiffer)
        throw HttpFramingException("two different Content-Length values");
    if (!declared)
        return -1;
    bool ok = false;
    long long const value = length.toLongLong(&ok);
    if (!IsDecimal(length) || !ok)
        throw HttpFramingException("Content-Length \"" + length.left(MaxQuotedLength) + "\" is no length");
    return value;
}

void HttpDownloader::InitTotalBytes(HttpAnswer const& answer)
{
    long long const declared = ReadDeclaredLength(answer);
    int const status = answer.status;
    if (status == 200 || status == 206 || (acceptAnySuccess_ && status >= 200 && status <= 299))
    {
        total_ = std::max(0LL, declared);
        bodyLeft_ = declared;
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
        if (bodyLeft_ >= 0 && count > bodyLeft_)
            throw HttpFramingException("a body longer than its Content-Length");
        if (bodyLeft_ >= 0)
            bodyLeft_ -= count;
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

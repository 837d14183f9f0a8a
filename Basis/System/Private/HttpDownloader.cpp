/*
 * Reads an answer's header line by line, decides by its status whether the body may be taken, and
 * passes the body on in small chunks under several caps. ReadHeaderLine fills an HttpAnswer;
 * InitTotalBytes must then run before ReceiveBody, because it sets the counters that ReceiveBody
 * counts down. done_ starts at the offset of a resumed download and takes part in both the size
 * cap and the progress. Refusals are thrown as exceptions, before the chunk in question reaches
 * the write delegate.
 */
#include "Basis/System/Private/HttpDownloader.h"

#include "Basis/System/HttpException.h"
#include "Basis/System/HttpLimits.h"

#include <algorithm>
#include <limits>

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
    // toLongLong alone would also take a sign or surrounding blanks, which a header's number must
    // not have.
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= '0' && c <= '9'; });
}

// A decimal number of the header's text, or -1.
long long ReadNumber(QString const& text)
{
    bool ok = false;
    long long const value = text.toLongLong(&ok);
    return IsDecimal(text) && ok ? value : -1;
}

// "bytes first-last/total" (total "*": unknown, read as 0); false for any other form.
bool ReadContentRange(QString const& text, long long& first, long long& last, long long& total)
{
    QString const prefix = QStringLiteral("bytes ");
    if (!text.startsWith(prefix))
        return false;
    QString const range = text.mid(prefix.size());
    int const dash = range.indexOf('-');
    int const slash = range.indexOf('/');
    if (dash < 0 || slash < dash)
        return false;
    first = ReadNumber(range.left(dash));
    last = ReadNumber(range.mid(dash + 1, slash - dash - 1));
    QString const totalText = range.mid(slash + 1);
    total = totalText == "*" ? 0 : ReadNumber(totalText);
    // The range's length, last - first + 1, must be a number too.
    bool const countable = last < std::numeric_limits<long long>::max();
    return first >= 0 && last >= first && countable && total >= 0 && (total == 0 || last < total);
}

} // namespace

HttpDownloader::HttpDownloader() : HttpDownloader(WriteDelegate(), ProgressDelegate(), nullptr, 0)
{
}

HttpDownloader::HttpDownloader(WriteDelegate const& write, ProgressDelegate const& progress, void* context,
                               long long offset)
    : write_(write), progress_(progress), context_(context), offset_(offset), total_(0), done_(offset),
      bodyLeft_(-1), acceptAnySuccess_(false), maxBytes_(HttpLimits::DefaultMaxTextBytes), knownSize_(0), rangeLeft_(-1)
{
}

bool HttpAnswer::ReadHeaderLine(QByteArray const& rawLine)
{
    QByteArray const line = rawLine.trimmed();
    if (line.startsWith("HTTP/"))
    {
        *this = HttpAnswer();
        QList<QByteArray> const parts = line.split(' ');
        // "HTTP/1.1 200 OK" gives 200; a missing or unreadable code gives 0.
        status = parts.size() > 1 ? parts.at(1).toInt() : 0;
        return false;
    }
    // The blank line after an interim answer such as 100 returns false, so that the reader waits
    // for the final one.
    if (line.isEmpty())
        return status >= 200;
    int const colon = line.indexOf(':');
    if (colon <= 0)
        return false;
    QByteArray const name = line.left(colon).trimmed().toLower();
    QString const value = QString::fromLatin1(line.mid(colon + 1).trimmed());
    // Compared before insert overwrites the earlier value: "5" twice is accepted, "5" and then "6"
    // sets the flag, which stays until the next status line.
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
    // Presence is asked separately, because a field with an empty value gives the same text as a
    // missing one, yet must be refused below.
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

void HttpDownloader::CheckContentRange(HttpAnswer const& answer, long long declared)
{
    QString const text = QueryHeader(answer, "Content-Range");
    long long first = 0;
    long long last = 0;
    long long total = 0;
    QString fault;
    // Resuming at byte 100, "bytes 100-199/200" with a declared length of 100 passes: end is 200,
    // last is 199, and 199 - 100 + 1 is 100.
    bool const read = ReadContentRange(text, first, last, total);
    // Where the resource ends by the answer, else by what was known; 0: nobody said.
    long long const end = total > 0 ? total : knownSize_;
    if (!read)
        fault = "no range of bytes";
    else if (first != offset_)
        fault = QString("not the rest after byte %1").arg(offset_);
    else if (total > 0 && knownSize_ > 0 && total != knownSize_)
        fault = QString("not of %1 bytes").arg(knownSize_);
    else if (end > 0 && last != end - 1)
        fault = "not the rest up to the end";
    else if (declared >= 0 && declared != last - first + 1)
        fault = "not as long as its Content-Length";
    if (!fault.isEmpty())
        throw HttpException("Refused a partial answer: Content-Range \"" + text.left(MaxQuotedLength) + "\" is " +
                                fault,
                            answer.status);
    // Reached only by an accepted range, so a refusal leaves the known size and the counters as
    // they were.
    if (total > 0)
        knownSize_ = total;
    endChecked_ = end > 0;
    // Without a length the range bounds the body: nothing past it reaches the part.
    rangeLeft_ = last - first + 1;
}

void HttpDownloader::InitTotalBytes(HttpAnswer const& answer)
{
    // Framing faults come first, whatever the status: even a 404 with two different lengths is
    // reported as a framing error.
    long long const declared = ReadDeclaredLength(answer);
    int const status = answer.status;
    if (status == 200 || status == 206 || (acceptAnySuccess_ && status >= 200 && status <= 299))
    {
        if (status == 206 && !acceptAnySuccess_)
            CheckContentRange(answer, declared);
        // total_ shows an unknown length as 0, while bodyLeft_ keeps -1, so a declared empty body
        // is still told from an undeclared one.
        total_ = std::max(0LL, declared);
        bodyLeft_ = declared;
        if (status == 200 && offset_ > 0)
        {
            // The server ignored the range: start over instead of appending the whole resource.
            if (restart_)
                restart_();
            // The cap below is measured from here: with a cap of 1000 and an offset of 400, a
            // restarted 200 may declare 1000 bytes, a 206 only 600.
            done_ = 0;
        }
        if (status == 200 && declared >= 0)
            knownSize_ = declared;
        // A whole answer without a length ends where the connection closes, which no size bounds.
        if (status == 200 && declared < 0)
            endChecked_ = false;
        // A declared length past the cap is refused before any of the body is read.
        if (total_ > maxBytes_ - done_)
            throw HttpTooLargeException(maxBytes_);
        ReportProgress();
        return;
    }
    // Status 300 is left to the general error at the end. No redirect is followed here; the caller
    // gets the Location, empty if the answer had none.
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
        // Retry-After may also hold a date, which is no number and counts as 0.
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
        // The three caps are tested before a counter moves or a byte of the chunk is written. With
        // a declared length of 10000, a first chunk of 8192 leaves 1808, so a second full chunk is
        // refused whole.
        if (count > maxBytes_ - done_)
            throw HttpTooLargeException(maxBytes_);
        if (bodyLeft_ >= 0 && count > bodyLeft_)
            throw HttpFramingException("a body longer than its Content-Length");
        if (rangeLeft_ >= 0 && count > rangeLeft_)
            throw HttpException("Refused a partial answer: a body longer than its Content-Range", 206);
        if (bodyLeft_ >= 0)
            bodyLeft_ -= count;
        if (rangeLeft_ >= 0)
            rangeLeft_ -= count;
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
    // During the body, done_ already includes the chunk just written, so a cancel leaves that
    // chunk with the write delegate.
    if (!progress_.IsEmpty() && !progress_(total_, done_))
        throw HttpCanceledException();
}

} // namespace Private
} // namespace System
} // namespace Zorv

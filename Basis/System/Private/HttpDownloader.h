#pragma once

#include "Basis/System/Delegate.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <functional>

namespace Zorv {
namespace System {
namespace Private {

// The answer's status line and header fields (names in lower case).
struct HttpAnswer
{
    int status = 0;
    QMap<QByteArray, QString> headers;
    // Two Content-Length fields that differ: no reader can tell where the body ends.
    bool lengthsDiffer = false;

    // Takes one header line as it arrives (a status line starts a new answer,
    // after an interim one). True on the blank line that ends a final answer's header.
    bool ReadHeaderLine(QByteArray const& line);
};

// Checks an answer's status and takes its body chunk by chunk.
class HttpDownloader
{
public:
    using WriteDelegate = Delegate<void(void*, char const*, int)>;
    using ProgressDelegate = Delegate<bool(long long, long long)>;

    // Checks the answer only; the body is dropped.
    HttpDownloader();
    HttpDownloader(WriteDelegate const& write, ProgressDelegate const& progress, void* context, long long offset);

    // Called when a ranged request is answered with the whole resource: what
    // the context holds must be dropped before the body is written.
    void SetRestartHandler(std::function<void()> const& restart) { restart_ = restart; }
    // Uploads take every 2xx answer as delivered; downloads only 200 and 206.
    void SetAcceptAnySuccess(bool accept) { acceptAnySuccess_ = accept; }
    // The most bytes the context may hold, the offset included: HttpTooLargeException beyond.
    void SetMaxBytes(long long maxBytes) { maxBytes_ = maxBytes; }
    // The whole resource's size as far as it is known (0: unknown): a partial
    // answer must name it. An answer that names the size makes it known.
    void SetKnownSize(long long size) { knownSize_ = size; }
    long long GetKnownSize() const { return knownSize_; }
    // False once a partial answer was taken whose end nobody named, or a
    // whole one whose body no length bounded.
    bool IsEndChecked() const { return endChecked_; }

    // Throws the exception that the status calls for.
    void InitTotalBytes(HttpAnswer const& answer);
    void ReceiveBody(char const* data, long long length);

    long long GetTotal() const { return total_; }
    long long GetDone() const { return done_; }

    static QString QueryHeader(HttpAnswer const& answer, QString const& name);

private:
    void ReportProgress() const;
    // The body's declared length (-1: none); throws on a framing HTTP forbids.
    static long long ReadDeclaredLength(HttpAnswer const& answer);
    // A 206 must continue the context where it ends and name the known size;
    // a plain HttpException otherwise, so that the part stays as it is.
    void CheckContentRange(HttpAnswer const& answer, long long declared);

    WriteDelegate write_;
    ProgressDelegate progress_;
    void* context_;
    long long offset_;
    long long total_;
    long long done_;
    // Body bytes still allowed by the declared length; -1: none declared.
    long long bodyLeft_;
    std::function<void()> restart_;
    bool acceptAnySuccess_;
    long long maxBytes_;
    long long knownSize_;
    // Body bytes still within an accepted Content-Range; -1: no range.
    long long rangeLeft_;
    bool endChecked_ = true;
};

} // namespace Private
} // namespace System
} // namespace Zorv

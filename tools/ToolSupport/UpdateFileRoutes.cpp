#include "tools/ToolSupport/UpdateFileRoutes.h"

#include <QFile>
#include <QMutexLocker>

namespace Zorv {
namespace Testing {

namespace {

QByteArray PathOfTarget(QByteArray const& target)
{
    int const query = target.indexOf('?');
    return query < 0 ? target : target.left(query);
}

// The first byte asked for by "bytes=N-"; 0 without a range.
long long RangeStart(HttpRequest const& request)
{
    QByteArray const range = request.headers.value("range");
    if (!range.startsWith("bytes=") || !range.endsWith("-"))
        return 0;
    return range.mid(6, range.size() - 7).toLongLong();
}

} // namespace

UpdateFileRoutes::UpdateFileRoutes(QString const& folder) : folder_(folder) {}

void UpdateFileRoutes::SetFault(QByteArray const& path, Fault const& fault)
{
    QMutexLocker guard(&mutex_);
    faults_.insert(path, fault);
}

void UpdateFileRoutes::ClearFaults()
{
    QMutexLocker guard(&mutex_);
    faults_.clear();
    junkSent_.clear();
}

HttpReply UpdateFileRoutes::Answer(HttpRequest const& request) const
{
    QByteArray const path = PathOfTarget(request.target);
    Fault fault;
    bool junk = false;
    {
        QMutexLocker guard(&mutex_);
        fault = faults_.value(path);
        junk = fault.junkBytes > 0 && request.method == "GET" &&
               (fault.junkAnswers <= 0 || junkSent_.value(path) < fault.junkAnswers);
        if (junk)
            ++junkSent_[path];
    }
    if (junk)
    {
        HttpReply reply = HttpReply::Make(200, QByteArray(), {}, false);
        reply.zeroBytes = fault.junkBytes;
        return reply;
    }
    if (fault.status != 0)
        return HttpReply::Make(fault.status, QByteArray(),
                               fault.status / 100 == 3 ? QList<QByteArray>{"Location: /moved"} : QList<QByteArray>());
    // Only files below the folder: no segment may climb out of it.
    if (!path.startsWith('/') || path.split('/').contains(".."))
        return HttpReply::Make(404);
    QFile file(folder_ + QString::fromUtf8(path));
    if (!file.open(QIODevice::ReadOnly))
        return HttpReply::Make(404);
    if (request.method == "HEAD")
    {
        long long const length = fault.headLength >= 0 ? fault.headLength : file.size();
        HttpReply reply = HttpReply::Make(200, QByteArray(), {"Content-Length: " + QByteArray::number(length)}, false);
        // A server that never answers holds the HEAD as well.
        if (fault.ending == HttpReply::StallBeforeAnswer)
            reply.ending = fault.ending;
        return reply;
    }
    if (request.method != "GET")
        return HttpReply::Make(405);
    long long const start = RangeStart(request);
    if (start > file.size())
        return HttpReply::Make(416);
    int const shortWhole = start > 0 ? fault.shortWholeBytes : fault.shortFreshBytes;
    if (shortWhole > 0)
        return HttpReply::Make(200, file.read(shortWhole), {}, false);
    file.seek(start);
    bool const cut = start > 0 && fault.shortRangeBytes > 0;
    QByteArray const rest = cut ? file.read(fault.shortRangeBytes) : file.readAll();
    QByteArray const total = cut ? QByteArray("*") : QByteArray::number(file.size());
    HttpReply reply = start > 0 ? HttpReply::Make(206, rest,
                                                  {"Content-Range: bytes " + QByteArray::number(start) + "-" +
                                                   QByteArray::number(start + rest.size() - 1) + "/" + total})
                                : HttpReply::Make(200, rest);
    reply.ending = fault.ending;
    reply.partBytes = fault.partBytes;
    return reply;
}

} // namespace Testing
} // namespace Zorv

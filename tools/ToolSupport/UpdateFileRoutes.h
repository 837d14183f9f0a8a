#pragma once

#include "tools/ToolSupport/HttpScript.h"

#include <QMap>
#include <QMutex>
#include <QString>

namespace Zorv {
namespace Testing {

// The update server's routes: the files below a folder by their request path
// (query ignored). GET sends a whole file, or with "Range: bytes=N-" its rest
// as 206; HEAD sends the length alone. Faults are set per path, from any thread.
class UpdateFileRoutes
{
public:
    struct Fault
    {
        int status = 0;                             // answered instead of the file, with an empty body
        // After partBytes of a GET's body; StallBeforeAnswer holds HEAD as well.
        HttpReply::Ending ending = HttpReply::Complete;
        int partBytes = 0;
        long long headLength = -1; // the length HEAD announces instead of the file's
        // Above 0: a ranged GET sends only this many bytes of the rest, its total unnamed ("/*").
        int shortRangeBytes = 0;
        // Above 0: a ranged GET is answered 200 with only this many of the file's first bytes and no length.
        int shortWholeBytes = 0;
        // Above 0: a GET without a range is answered so.
        int shortFreshBytes = 0;
        // Above 0: a GET, ranged or not, is answered 200 without a length with
        // this many zero bytes, then the connection closes; only the first
        // junkAnswers GETs of the path when that is above 0, later ones in full.
        long long junkBytes = 0;
        int junkAnswers = 0;
    };

    explicit UpdateFileRoutes(QString const& folder);

    // The path as requested, such as "/VLT/item.zip".
    void SetFault(QByteArray const& path, Fault const& fault);
    void ClearFaults();
    HttpReply Answer(HttpRequest const& request) const;

private:
    QString folder_;
    mutable QMutex mutex_;
    QMap<QByteArray, Fault> faults_;
    // The junk answers each path has had.
    mutable QMap<QByteArray, int> junkSent_;
};

} // namespace Testing
} // namespace Zorv

/*
 * Recognises uploads of statistics reports, checks their headers, keeps them and answers in the
 * way chosen on the command line. TakeOption sets the folder and the answer without the lock, so
 * the options must be read before the first request is served. After that Answer handles the
 * requests that IsUpload has picked out. Headers come first: a report refused with 400 is neither
 * stored nor numbered, and the chosen answer goes only to reports that passed.
 */
#include "tools/FakeOperatorServer/StatisticsEndpoint.h"

#include "Service/Statistics/StatisticsChecksum.h"

#include <QDir>
#include <QFile>
#include <QMutexLocker>
#include <QRegularExpression>
#include <cstdio>
#include <cstdlib>

namespace Zorv {
namespace Testing {

namespace {

// "200" has no branch of its own in Answer; a new word here needs one, or it acts like "200".
QStringList const Answers = {"200", "500", "stall", "drop"};
// Enough of a body to show that the answer began.
int const DroppedAfterBytes = 2;

// Checks the form alone: the fraction must be exactly seven zeros and the zone "Z".
bool IsSendingTime(QByteArray const& value)
{
    return QRegularExpression("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.0000000Z$").match(value).hasMatch();
}

} // namespace

bool StatisticsEndpoint::IsUpload(HttpRequest const& request)
{
    // Cuts the query, so "/a/PushReport/?x=1" still counts as an upload.
    QByteArray const path = request.target.left(request.target.indexOf('?') < 0 ? request.target.size()
                                                                                 : request.target.indexOf('?'));
    return request.method == "POST" && path.endsWith("/PushReport/");
}

bool StatisticsEndpoint::TakeOption(QString const& option, QString const& value)
{
    if (option == "--statistics-folder")
    {
        folder_ = value;
        return true;
    }
    if (option != "--statistics-answer")
        return false;
    if (!Answers.contains(value))
    {
        std::fprintf(stderr, "FakeOperatorServer: --statistics-answer takes one of %s\n",
                     qPrintable(Answers.join(", ")));
        std::exit(2);
    }
    answer_ = value;
    return true;
}

HttpReply StatisticsEndpoint::Answer(HttpRequest const& request)
{
    QByteArray const checksum =
        QByteArray::number(Statistics::StatisticsChecksum::Compute(request.body));
    if (request.headers.value("trelka_report_service") != "cm" ||
        request.headers.value("trelka_report_checksum") != checksum ||
        !IsSendingTime(request.headers.value("trelka_report_sending_time_utc")))
    {
        std::printf("FakeOperatorServer: report refused: wrong TRELKA_ headers\n");
        std::fflush(stdout);
        return HttpReply::Make(400);
    }
    // Two uploads at once must not draw the same report number.
    QMutexLocker guard(&mutex_);
    if (!folder_.isEmpty())
    {
        QDir().mkpath(folder_);
        QFile report(QDir(folder_).filePath(QString("report-%1.xml").arg(++stored_)));
        // Reports hold machine and device identities.
        if (report.open(QIODevice::WriteOnly | QIODevice::NewOnly) &&
            report.setPermissions(QFile::ReadOwner | QFile::WriteOwner))
            report.write(request.body);
        std::printf("FakeOperatorServer: report kept as %s\n", qPrintable(report.fileName()));
        std::fflush(stdout);
    }
    // The report is already stored here, so a client that tries again after a 500 leaves a second
    // copy under the next number.
    if (answer_ == "500")
        return HttpReply::Make(500);
    HttpReply reply = HttpReply::Make(200, "OK\n");
    if (answer_ == "stall")
        reply.ending = HttpReply::StallBeforeAnswer;
    else if (answer_ == "drop")
    {
        reply.ending = HttpReply::DropAfterPart;
        reply.partBytes = DroppedAfterBytes;
    }
    return reply;
}

} // namespace Testing
} // namespace Zorv

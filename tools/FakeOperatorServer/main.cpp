// The operator's servers for tests and scripts/run: HTTPS on 127.0.0.1 with a
// certificate of the development root, answering from reply files.
#include "tools/FakeOperatorServer/StatisticsEndpoint.h"
#include "tools/ToolSupport/LocalHttpsServer.h"
#include "tools/ToolSupport/UpdateFileRoutes.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <algorithm>
#include <atomic>
#include <csignal>
#include <limits>
#include <cstdlib>
#include <pthread.h>
#include <cstdio>

using Zorv::Testing::HttpReply;
using Zorv::Testing::HttpRequest;
using Zorv::Testing::LocalHttpsServer;
using Zorv::Testing::UpdateFileRoutes;
using Zorv::Testing::StatisticsEndpoint;

namespace {

// The text for --help. Its exit code and the defaults for junk answers repeat values set in the
// code below and have to be changed together with them. As in any raw string of this form, a
// closing parenthesis directly before a double quote would end it.
char const Usage[] = R"(usage: FakeOperatorServer [OPTION FILE]...

Serves HTTPS on 127.0.0.1 at a free port and prints
    FakeOperatorServer: listening on https://127.0.0.1:PORT/
then one line "FakeOperatorServer: METHOD TARGET" per request (followed by
" RANGE" when the request asks for one, such as " bytes=1301-"), until SIGTERM
or SIGINT. Endpoints, each answered from its file, read at every request (a
missing file answers 200 with an empty body):
    GET .../bs_status?action=set_device_status...   the network-status server:
        key=value lines such as bs_status=2, cinr_min_dl=12, update_interval=60
    GET .../thresholds/?vendorName=V&modelName=M      the threshold server:
        lines "OK", "SIGNAL_QUALITY=5", "SIGNAL_STRENGTH=-80"
    POST .../PushReport/                             the statistics server:
        checks the headers TRELKA_REPORT_SENDING_TIME_UTC, TRELKA_REPORT_CHECKSUM
        and TRELKA_REPORT_SERVICE (400 when one is wrong), keeps the report as
        report-N.xml (mode 0600) in its folder, then answers
Anything else gets 404; a request whose Host, Origin or Referer is not the
server's own address gets 403.
Options:
    --certificate PEM --key KEY   the server's identity (default: the build's
                                  development server certificate)
    --status-reply FILE           the network-status reply
    --thresholds-reply FILE       the threshold reply
    --update-folder DIR           the update server: GET and HEAD of the files
                                  below DIR by request path ("Range: bytes=N-"
                                  answered with 206), for anything else; the
                                  build's bin/DemoUpdateCatalogue is a catalogue
                                  of one hidden content item and one setup,
                                  signed by the build's content signer
    --silent-path PATH            requests of the update file PATH (such as
                                  /VLT/content/DemoContent.zip) are read and
                                  never answered, HEAD included
    --stalled-path PATH           the first GET of the update file PATH gets
                                  its head and half of its body, then silence;
                                  later requests of it are answered in full
    --held-retry-path PATH        the first GET of the update file PATH gets its
                                  head and half of its body, then the
                                  connection closes; later GETs of it are read
                                  and never answered
    --short-range-path PATH       HEAD of the update file PATH names no length
                                  (Content-Length: 0), and a ranged GET of it
                                  gets 100 bytes of the rest as 206 with its
                                  total unnamed ("/*"); a GET of the whole
                                  file is answered in full
    --short-fresh-path PATH       a GET of the update file PATH without a range
                                  gets 100 bytes of the file as 200 without a
                                  length, then the connection closes; HEAD and
                                  ranged GETs are answered in full
    --junk-path PATH              a GET of the update file PATH, ranged or not,
                                  gets 200 without a length and --junk-bytes
                                  zero bytes, then the connection closes
    --junk-bytes N                the junk answer's bytes (default 1073741823,
                                  one less than an update file's cap)
    --junk-answers N              only the first N GETs of each junk path get
                                  junk, later ones the file (default 0: every
                                  GET)
    --statistics-folder DIR       where the reports are kept (default: none kept)
    --statistics-answer ANSWER    200 (default), 500, stall (never answers) or
                                  drop (closes after a part of the answer)
A bad argument is reported (exit code 2).
)";

// What a short answer holds: less than any update file, so that the file ends short.
int const ShortAnswerBytes = 100;
// A junk answer by default: the most that the service takes for one file.
long long const DefaultJunkBytes = 1024LL * 1024 * 1024 - 1;

// One reply that comes from a file. Requests are matched by the last path segment alone, so the
// client may put any prefix before it.
struct Endpoint
{
    QByteArray path; // the last segment of the request's path
    QString replyFile;
};

// Opened anew for each request, so a test can rewrite the file while the server runs and the next
// request sees the new text. No file name, or a file that can't be opened, gives an empty body,
// which the caller still sends with 200.
QByteArray ReadReply(QString const& file)
{
    QFile reply(file);
    return !file.isEmpty() && reply.open(QIODevice::ReadOnly) ? reply.readAll() : QByteArray();
}

// Finds the name that an endpoint is matched by. "/a/bs_status?action=x" gives "bs_status", and
// "/a/thresholds/?vendorName=V" gives "thresholds". For "/" both segments are empty and so is the
// result, which matches no endpoint.
QByteArray PathOf(QByteArray const& target)
{
    QByteArray const path = target.left(target.indexOf('?') < 0 ? target.size() : target.indexOf('?'));
    QList<QByteArray> const segments = path.split('/');
    // "thresholds/" ends in an empty segment: the one before names it.
    return segments.last().isEmpty() && segments.size() > 1 ? segments.at(segments.size() - 2) : segments.last();
}

// No web page a browser shows may read or drive the server: a foreign Host,
// Origin or Referer gets 403.
bool IsFromOwnOrigin(HttpRequest const& request, int port)
{
    QByteArray const suffix = ":" + QByteArray::number(port);
    QList<QByteArray> const origins = {"https://127.0.0.1" + suffix, "https://localhost" + suffix};
    QByteArray const host = request.headers.value("host");
    if (host != "127.0.0.1" + suffix && host != "localhost" + suffix)
        return false;
    // A missing Origin is fine, as clients other than browsers seldom send one. One that is
    // present must match exactly, so an empty Origin or "null" is refused.
    QByteArray const origin = request.headers.value("origin");
    if (request.headers.contains("origin") && !origins.contains(origin))
        return false;
    QByteArray const referer = request.headers.value("referer");
    return !request.headers.contains("referer") ||
           std::any_of(origins.begin(), origins.end(),
                       [&referer](QByteArray const& own) { return referer == own || referer.startsWith(own + "/"); });
}

// A count of an option; exits with the usage's code when it is none.
long long ReadCount(QString const& option, QString const& value)
{
    bool ok = false;
    long long const count = value.toLongLong(&ok);
    // The conversion fails for text that is no number and for numbers beyond the range of long
    // long. Zero passes, because for --junk-answers it means every GET.
    if (!ok || count < 0)
    {
        std::fprintf(stderr, "FakeOperatorServer: %s needs a count, not %s\n", qPrintable(option), qPrintable(value));
        std::exit(2);
    }
    return count;
}

// For files the server can't start without. Unlike ReadReply, it ends the program with code 2 when
// the file can't be opened, instead of going on with nothing.
QByteArray ReadFileOrFail(QString const& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
    {
        std::fprintf(stderr, "FakeOperatorServer: cannot read %s\n", qPrintable(path));
        std::exit(2);
    }
    return file.readAll();
}

} // namespace

// Collects the options, blocks the stop signals, prepares the update faults, starts the server and
// then sleeps until a signal comes. The order of these steps matters, because the request handler
// works with references to the locals set up here. Returns 0 after the help or a stop signal, and
// 2 for bad arguments or files.
int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QStringList const arguments = application.arguments().mid(1);
    // Looked for in the whole list before any option is read, so the help wins even over a bad
    // argument in front of it.
    if (arguments.contains("--help") || arguments.contains("-h"))
    {
        std::fputs(Usage, stdout);
        return 0;
    }
    // The build supplies both defaults. Certificate and key belong together, so replacing one by
    // option normally means replacing the other too.
    QString certificate = VELANTA_DEVELOPMENT_SERVER_CERTIFICATE;
    QString key = VELANTA_DEVELOPMENT_SERVER_KEY;
    // The order is fixed: --status-reply writes to entry 0 and --thresholds-reply to entry 1.
    QList<Endpoint> endpoints = {{"bs_status", QString()}, {"thresholds", QString()}};
    QString updateFolder;
    QList<QByteArray> silentPaths;
    QList<QByteArray> stalledPaths;
    QList<QByteArray> heldRetryPaths;
    QList<QByteArray> shortRangePaths;
    QList<QByteArray> shortFreshPaths;
    QList<QByteArray> junkPaths;
    long long junkBytes = DefaultJunkBytes;
    // Given as a long long and capped at the largest int before the cast, so 3000000000 becomes
    // 2147483647 rather than wrapping to a negative number.
    int junkAnswers = 0;
    StatisticsEndpoint statistics;
    // Options and values come in pairs, so the index moves by two. A path option may be repeated
    // and adds to its list; for the other options handled here the last value counts.
    for (int i = 0; i < arguments.size(); i += 2)
    {
        QString const option = arguments.at(i);
        // True only for the last argument of an odd number of them, which has no partner.
        if (i + 1 >= arguments.size())
        {
            std::fprintf(stderr, "FakeOperatorServer: %s is no option or lacks its value (--help tells them)\n",
                         qPrintable(option));
            return 2;
        }
        QString const value = arguments.at(i + 1);
        if (option == "--certificate")
            certificate = value;
        else if (option == "--key")
            key = value;
        else if (option == "--status-reply")
            endpoints[0].replyFile = value;
        else if (option == "--thresholds-reply")
            endpoints[1].replyFile = value;
        else if (option == "--update-folder")
            updateFolder = value;
        else if (option == "--silent-path")
            silentPaths << value.toUtf8();
        else if (option == "--stalled-path")
            stalledPaths << value.toUtf8();
        else if (option == "--held-retry-path")
            heldRetryPaths << value.toUtf8();
        else if (option == "--short-range-path")
            shortRangePaths << value.toUtf8();
        else if (option == "--short-fresh-path")
            shortFreshPaths << value.toUtf8();
        else if (option == "--junk-path")
            junkPaths << value.toUtf8();
        else if (option == "--junk-bytes")
            junkBytes = ReadCount(option, value);
        else if (option == "--junk-answers")
            junkAnswers =
                static_cast<int>(std::min<long long>(ReadCount(option, value), std::numeric_limits<int>::max()));
        else if (statistics.TakeOption(option, value))
            continue;
        else
        {
            // Reached only after the statistics endpoint has declined the option too, since it is
            // asked last.
            std::fprintf(stderr, "FakeOperatorServer: unknown option %s (--help tells the options)\n",
                         qPrintable(option));
            return 2;
        }
    }

    // Stopped by a signal taken here, so that the server thread ends cleanly.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    // Has to come before the server is made: a new thread inherits the signal mask. A thread that
    // left these signals unblocked could receive SIGTERM itself, and the default action would end
    // the process at once instead of waking sigwait below.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    QSslKey const privateKey(ReadFileOrFail(key), QSsl::Rsa);
    // The handler needs the port, but it is handed over before the server has one. It therefore
    // reads this variable by reference. It is atomic because the main thread writes it while the
    // server's thread may already be reading it.
    std::atomic<int> port{0};
    UpdateFileRoutes updateRoutes(updateFolder);
    // The faults are set only after all arguments are read, so the order of options on the command
    // line makes no difference.
    for (QByteArray const& path : silentPaths)
    {
        UpdateFileRoutes::Fault silent;
        silent.ending = HttpReply::StallBeforeAnswer;
        updateRoutes.SetFault(path, silent);
    }
    for (QByteArray const& path : shortRangePaths)
    {
        UpdateFileRoutes::Fault shortRange;
        // The two settings work on different requests: a HEAD names a length of 0, and a ranged
        // GET gets 100 bytes, while a GET of the whole file is left alone.
        shortRange.headLength = 0;
        shortRange.shortRangeBytes = ShortAnswerBytes;
        updateRoutes.SetFault(path, shortRange);
    }
    for (QByteArray const& path : shortFreshPaths)
    {
        UpdateFileRoutes::Fault shortFresh;
        // The counterpart of the short range: only a GET without a range is cut, so a client that
        // resumes can still get the rest.
        shortFresh.shortFreshBytes = ShortAnswerBytes;
        updateRoutes.SetFault(path, shortFresh);
    }
    for (QByteArray const& path : junkPaths)
    {
        UpdateFileRoutes::Fault junk;
        // Byte count and number of answers are shared by all junk paths, even by a path given
        // before --junk-bytes.
        junk.junkBytes = junkBytes;
        junk.junkAnswers = junkAnswers;
        updateRoutes.SetFault(path, junk);
    }
    // The held-retry paths whose first GET was dropped.
    QList<QByteArray> droppedPaths;
    // Answers each request; the first match decides. Origin comes first, then uploads, the two
    // reply files and at last the update folder. The handler refers to the locals above, so they
    // must stay declared before the server, which is then destroyed before them.
    LocalHttpsServer server(QSslCertificate(ReadFileOrFail(certificate)), privateKey, [&](HttpRequest const& request) {
        QByteArray const range = request.headers.value("range");
        // Logged before any check, so refused requests show up as well. A ranged request prints as
        // "GET /a.zip bytes=100-".
        std::printf("FakeOperatorServer: %s %s%s%s\n", request.method.constData(), request.target.constData(),
                    range.isEmpty() ? "" : " ", range.constData());
        std::fflush(stdout);
        if (!IsFromOwnOrigin(request, port))
            return HttpReply::Make(403);
        if (StatisticsEndpoint::IsUpload(request))
            return statistics.Answer(request);
        for (Endpoint const& endpoint : endpoints)
        {
            // Another method on these paths isn't refused here but falls through to the update
            // folder.
            if (request.method == "GET" && PathOf(request.target) == endpoint.path)
                return HttpReply::Make(200, ReadReply(endpoint.replyFile));
        }
        // Without an update folder nothing is left that could answer. The stalled and held-retry
        // paths below then have no effect either.
        if (updateFolder.isEmpty())
            return HttpReply::Make(404);
        // The regular answer is built first; the two faults below only change how it is sent.
        HttpReply reply = updateRoutes.Answer(request);
        // The path options name files without a query, so the query is cut before comparing.
        QByteArray const path = request.target.split('?').first();
        // Removing the path makes the fault strike once: the first GET finds it, later ones don't.
        // A path given twice stalls two GETs. HEAD requests leave the list untouched.
        if (request.method == "GET" && stalledPaths.removeOne(path))
        {
            reply.ending = HttpReply::StallAfterPart;
            // Whole-number division: of a body of 1001 bytes 500 are sent.
            reply.partBytes = reply.body.size() / 2;
        }
        if (request.method == "GET" && heldRetryPaths.contains(path))
        {
            // Has to be asked before the path is added, or no GET would count as the first. The
            // first is dropped halfway, and every later one stalls. For a path that is also in the
            // stalled list, the ending set here replaces the other.
            bool const first = !droppedPaths.contains(path);
            droppedPaths << path;
            reply.ending = first ? HttpReply::DropAfterPart : HttpReply::StallBeforeAnswer;
            reply.partBytes = reply.body.size() / 2;
        }
        return reply;
    });
    // Until this store the handler compares with port 0 and answers 403 to a request naming the
    // real port. The line printed next comes after it, so a client that waits for that line isn't
    // refused for this reason.
    port = server.GetPort();
    std::printf("FakeOperatorServer: listening on %s\n", qPrintable(server.Url("/")));
    std::fflush(stdout);
    int received = 0;
    // The main thread runs no event loop; it only waits here. The signals stay blocked, so one
    // sent during the start is held and taken now.
    sigwait(&stopSignals, &received);
    // Leaving main destroys the server first and then the state its handler uses.
    return 0;
}

#include "Basis/System/HttpUtils.h"

#include "Basis/System/IO/Directory.h"
#include "Basis/System/IO/File.h"
#include "Basis/System/IO/IOException.h"
#include "Basis/System/IO/Path.h"
#include "Basis/System/Private/HttpConnector.h"

#include <QFile>
#include <fcntl.h>

namespace Zorv {
namespace System {

using Private::HttpConnector;
using Private::HttpDownloader;

namespace {

int const Attempts = 3;

// Asked of a part the server no longer has: its bytes are no part of the file.
int const RangeNotSatisfiable = 416;

// A file's written bytes go to the disk in steps of this size as they come,
// the step before the last one waited for: no more than two steps are ever
// dirty, so the check's reads of the file and a stop's synced writes never
// queue behind a whole file that the kernel has yet to write back.
qint64 const WriteBehindBytes = 8 * 1024 * 1024;

void WriteBehind(QFile& file, qint64 before, qint64 after)
{
    if (after <= before || before / WriteBehindBytes == after / WriteBehindBytes)
        return;
    qint64 const stepEnd = after / WriteBehindBytes * WriteBehindBytes;
    int const descriptor = file.handle();
    ::sync_file_range(descriptor, stepEnd - WriteBehindBytes, WriteBehindBytes, SYNC_FILE_RANGE_WRITE);
    if (stepEnd >= 2 * WriteBehindBytes)
        ::sync_file_range(descriptor, stepEnd - 2 * WriteBehindBytes, WriteBehindBytes,
                          SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER);
}

// Returns false when the local file is already complete. The HEAD's size
// becomes the known size; 0 there says nothing (no length, or none given),
// so the part stays and the GET asks for the rest.
bool PrepareResume(QString const& url, QString const& path, HttpUtils::ProgressDelegate const& progress,
                   HttpLimits const& limits, long long& knownSize)
{
    if (!QFile::exists(path))
        return true;
    long long const remote = HttpUtils::GetFileSize(url, HttpTimeouts::Default, limits);
    long long const local = IO::File::GetLength(path);
    if (remote > limits.maxBytes)
        throw HttpTooLargeException(limits.maxBytes);
    knownSize = remote;
    if (remote == 0)
        return true;
    if (local == remote)
    {
        if (!progress.IsEmpty())
            progress(local, local);
        return false;
    }
    if (local > remote)
        IO::File::Delete(path, false);
    return true;
}

void Restart(QFile& file)
{
    if (!file.resize(0) || !file.seek(0))
        throw HttpException("Cannot write to file \"" + file.fileName() + "\"", -1);
}

// Returns whether the answer's end was checked against the file's size.
bool DownloadAttempt(QString const& url, QFile& file, HttpTimeouts const& timeouts,
                     HttpUtils::ProgressDelegate const& progress, HttpLimits const& limits, long long& knownSize)
{
    long long const offset = file.size();
    QMap<QString, QString> headers;
    if (offset > 0)
        headers.insert("Range", QString("bytes=%1-").arg(offset));
    HttpConnector connector(url, QByteArray(), timeouts, headers, "GET", HttpUtils::ProgressDelegate(), limits,
                            HttpConnector::Pace::MinimumRate);
    HttpDownloader downloader(&HttpUtils::AppendToFileRoutine, progress, &file, offset);
    downloader.SetRestartHandler([&file]() { Restart(file); });
    downloader.SetKnownSize(knownSize);
    try
    {
        connector.Run(downloader);
    }
    catch (HttpException const&)
    {
        // What an answer named holds for the next attempt's answer too.
        knownSize = downloader.GetKnownSize();
        throw;
    }
    return downloader.IsEndChecked();
}

} // namespace

bool HttpUtils::DownloadToFile(QString const& url, QString const& path, ProgressDelegate const& progress, bool)
{
    return DownloadFile(url, path, progress, false, HttpLimits::File());
}

bool HttpUtils::ResumeDownloadToFile(QString const& url, QString const& path, ProgressDelegate const& progress, bool)
{
    return DownloadFile(url, path, progress, true, HttpLimits::File());
}

bool HttpUtils::DownloadToFile(QString const& url, QString const& path, ProgressDelegate const& progress,
                               HttpLimits const& limits, bool* endChecked)
{
    return DownloadFile(url, path, progress, false, limits, endChecked);
}

bool HttpUtils::ResumeDownloadToFile(QString const& url, QString const& path, ProgressDelegate const& progress,
                                     HttpLimits const& limits, bool* endChecked)
{
    return DownloadFile(url, path, progress, true, limits, endChecked);
}

bool HttpUtils::DownloadFile(QString const& url, QString const& path, ProgressDelegate const& progress, bool resume,
                             HttpLimits const& limits, bool* endChecked)
{
    if (endChecked)
        *endChecked = true;
    try
    {
        long long knownSize = 0;
        if (resume && !PrepareResume(url, path, progress, limits, knownSize))
            return false;
        QString const folder = IO::Path::GetDirectoryName(path);
        if (!folder.isEmpty() && !IO::Directory::Exists(folder))
            IO::Directory::Create(folder, false);

        QFile file(path);
        QIODevice::OpenMode const mode = resume ? QIODevice::WriteOnly | QIODevice::Append
                                                : QIODevice::WriteOnly | QIODevice::Truncate;
        if (!file.open(mode))
            throw HttpException("Cannot open file \"" + path + "\"", -1);
        bool restarted = false;
        for (int attempt = 1;; ++attempt)
        {
            try
            {
                bool const checked = DownloadAttempt(url, file, attempt == 1 ? HttpTimeouts::Default : RetryTimeouts,
                                                     progress, limits, knownSize);
                if (endChecked)
                    *endChecked = checked;
                return true;
            }
            catch (HttpRedirectException const&)
            {
                throw;
            }
            catch (HttpCanceledException const&)
            {
                // The caller asked to stop: no further attempt.
                throw;
            }
            catch (HttpTooLargeException const&)
            {
                // The same server sends the same file again.
                throw;
            }
            catch (HttpFramingException const&)
            {
                throw;
            }
            catch (HttpBudgetException const&)
            {
                // An attempt more would read past what the whole run may read.
                throw;
            }
            catch (HttpException const& error)
            {
                // A part past the server's end, whose size was not known: the file starts over from its
                // first byte, once, and that takes none of the attempts.
                if (error.GetStatusCode() == RangeNotSatisfiable && file.size() > 0 && !restarted)
                {
                    Restart(file);
                    restarted = true;
                    --attempt;
                    continue;
                }
                if (attempt == Attempts)
                    throw;
            }
        }
    }
    catch (IO::IOException const& error)
    {
        throw HttpException(error.GetMessage(), -1);
    }
}

void HttpUtils::AppendToFileRoutine(void* file, char const* data, int length)
{
    auto* target = static_cast<QFile*>(file);
    qint64 const before = target->pos();
    if (target->write(data, length) != length)
        throw HttpException("Cannot write to file \"" + target->fileName() + "\"", -1);
    WriteBehind(*target, before, target->pos());
}

} // namespace System
} // namespace Zorv

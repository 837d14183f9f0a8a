#pragma once

#include "Basis/System/Delegate.h"
#include "Basis/System/HttpException.h"
#include "Basis/System/HttpLimits.h"
#include "Basis/System/HttpTimeouts.h"

#include <QByteArray>
#include <QMap>
#include <QString>

namespace Zorv {
namespace System {

// The blocking HTTP client. Every call runs on the calling thread and ends
// when the exchange is over; failures are thrown as HttpException (or one of
// its subclasses). Redirects are not followed. The client logs nothing.
// Calls without limits take HttpLimits' defaults: text answers up to
// DefaultMaxTextBytes, files up to DefaultMaxFileBytes.
class HttpUtils
{
public:
    using ProgressDelegate = Delegate<bool(long long, long long)>;

    // Whether a proxy that the environment names (http_proxy and its kin)
    // carries the exchange; a device on the local link is reached directly.
    enum class ProxyUse
    {
        FromEnvironment,
        None,
    };

    // Used by the second and third attempts of a file download; assignable for tests.
    static HttpTimeouts RetryTimeouts;
    static QMap<QString, QString> const EmptyHeaders;

    static QString DownloadToString(QString const& url);
    static QString DownloadToString(QString const& url, HttpTimeouts const& timeouts);
    // answerProgress sees the answer's bytes as they come; false cancels (HttpCanceledException).
    static QString DownloadToString(QString const& url, HttpTimeouts const& timeouts,
                                    ProgressDelegate const& answerProgress, ProxyUse proxy);
    static QString DownloadToString(QString const& url, HttpTimeouts const& timeouts, HttpLimits const& limits,
                                    ProxyUse proxy = ProxyUse::FromEnvironment);
    // The body's bytes as they came, for a caller that keeps them.
    static QByteArray DownloadToBytes(QString const& url, HttpTimeouts const& timeouts, HttpLimits const& limits);

    // The flag is accepted for compatibility; the client never opens up a
    // file's permissions.
    static bool DownloadToFile(QString const& url, QString const& path, ProgressDelegate const& progress, bool);
    // False when the file was already complete.
    static bool ResumeDownloadToFile(QString const& url, QString const& path, ProgressDelegate const& progress, bool);
    // Under the caller's cap, rate and cancel check (HttpLimits::File() for
    // the defaults). endChecked, when given, tells whether the file's end was
    // checked: false when a part was resumed and no answer named the file's
    // size (no HEAD length, no Content-Range total) or a whole answer came
    // without a length, so that a short answer may have been taken for the
    // file's end.
    static bool DownloadToFile(QString const& url, QString const& path, ProgressDelegate const& progress,
                               HttpLimits const& limits, bool* endChecked = nullptr);
    static bool ResumeDownloadToFile(QString const& url, QString const& path, ProgressDelegate const& progress,
                                     HttpLimits const& limits, bool* endChecked = nullptr);

    static long long GetFileSize(QString const& url);
    static long long GetFileSize(QString const& url, HttpTimeouts const& timeouts);
    // The limits' cancel query ends a HEAD the server leaves unanswered.
    static long long GetFileSize(QString const& url, HttpTimeouts const& timeouts, HttpLimits const& limits);

    // Any answer but 2xx is an HttpException: the data was not taken.
    static void UploadBytes(QString const& url, char const* data, long long length, ProgressDelegate const& progress);
    static void UploadBytes(QString const& url, char const* data, long long length, HttpTimeouts const& timeouts,
                            QMap<QString, QString> const& headers, ProgressDelegate const& progress);
    static void UploadBytes(QString const& url, char const* data, long long length, HttpTimeouts const& timeouts,
                            ProgressDelegate const& progress);
    static void UploadBytes(QString const& url, char const* data, long long length,
                            QMap<QString, QString> const& headers, ProgressDelegate const& progress);

    static QString UploadAndDownloadToString(QString const& url, char const* data, long long length,
                                             ProgressDelegate const& progress);
    static QString UploadAndDownloadToString(QString const& url, char const* data, long long length,
                                             HttpTimeouts const& timeouts, QMap<QString, QString> const& headers,
                                             ProgressDelegate const& progress);
    static QString UploadAndDownloadToString(QString const& url, char const* data, long long length,
                                             HttpTimeouts const& timeouts, ProgressDelegate const& progress);
    static QString UploadAndDownloadToString(QString const& url, char const* data, long long length,
                                             QMap<QString, QString> const& headers, ProgressDelegate const& progress);
    static QString UploadAndDownloadToString(QString const& url, char const* data, long long length,
                                             HttpTimeouts const& timeouts, ProgressDelegate const& answerProgress,
                                             ProxyUse proxy);
    static QString UploadAndDownloadToString(QString const& url, char const* data, long long length,
                                             HttpTimeouts const& timeouts, HttpLimits const& limits,
                                             ProxyUse proxy = ProxyUse::FromEnvironment);

    // "name/version (Linux <os version>)".
    static void SetUserAgentVersion(QString const& name, QString const& version);
    static QString GetUserAgent();

    // A PEM file of the certificates that https servers are checked against,
    // in place of the system's store; empty text: the system's store. The
    // check itself is never switched off.
    static void SetTrustedCertificateFile(QString const& path);
    static QString GetTrustedCertificateFile();

    // An absolute https address: the only kind that may carry identities or reports.
    static bool IsHttpsUrl(QString const& url);

    static bool IsResolvableHost(QString const& host);
    // False as soon as isStopped answers true: a name server that never
    // answers then holds only the lookup's own thread, never the caller.
    static bool IsResolvableHost(QString const& host, Delegate<bool()> const& isStopped);
    // The first IPv4 address, or empty text.
    static QString ResolveHost(QString const& host);

    // Write routines: the context is a StringBuilder* or an open QFile*.
    static void AppendToStringRoutine(void* builder, char const* data, int length);
    static void AppendToFileRoutine(void* file, char const* data, int length);

private:
    static bool DownloadFile(QString const& url, QString const& path, ProgressDelegate const& progress, bool resume,
                             HttpLimits const& limits, bool* endChecked = nullptr);
};

} // namespace System
} // namespace Zorv

/*
 * Carries out one HTTP request with libcurl and turns what stops it into an exception. The
 * constructor prepares the handle, Run drives it, and curl calls back with header lines, body
 * pieces and progress ticks, which go to the answer parser, the downloader and the limit checks.
 * No exception may unwind through curl's C code, so these callbacks park it in failure_ and make
 * curl abort, and Run rethrows it. Sockets are opened through wire_, so that received bytes can be
 * charged to the read budget.
 */
#include "Basis/System/Private/HttpConnector.h"

#include "Basis/System/Environment.h"
#include "Basis/System/HttpException.h"

#include <curl/curl.h>
#include <limits>
#include <memory>

namespace Zorv {
namespace System {
namespace Private {

QString HttpConnector::userAgent_;
QMutex HttpConnector::trustedCertificateFileLock_;
QString HttpConnector::trustedCertificateFile_;

namespace {

void InitializeCurlOnce()
{
    static bool const initialized = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)initialized;
}

// The longest wait for the connection between two looks at the cancel query:
// curl's own loop waits up to a second while nothing moves, which a stop
// would wait out.
int const WaitSliceMilliseconds = 50;

// What an exchange under no budget of a run may receive over its body's cap:
// an honest answer's header, chunk lines and TLS records stay far below,
// while chunk lines padded without end would cost the link all the same.
long long OwnBudgetBytes(long long maxBytes)
{
    long long const slack = 1024 * 1024;
    // Compared before the doubling, so the sum cannot overflow. A cap of 10 MiB gives 2 * 10 + 1 =
    // 21 MiB.
    return maxBytes > (std::numeric_limits<long long>::max() - slack) / 2 ? std::numeric_limits<long long>::max()
                                                                         : 2 * maxBytes + slack;
}

bool IsValidUrl(QByteArray const& url)
{
    CURLU* handle = curl_url();
    bool const valid = handle != nullptr && curl_url_set(handle, CURLUPART_URL, url.constData(), 0) == CURLUE_OK;
    curl_url_cleanup(handle);
    return valid;
}

} // namespace

HttpConnector::HttpConnector(QString const& url, QByteArray const& body, HttpTimeouts const& timeouts,
                             QMap<QString, QString> const& headers, QString const& method,
                             ProgressDelegate const& progress, HttpLimits const& limits, Pace pace)
    : url_(url), body_(body), timeouts_(timeouts), limits_(limits), pace_(pace), progress_(progress),
      curl_(nullptr), headers_(nullptr), downloader_(nullptr), answerBegun_(false), lastMoved_(0), lastTick_(0),
      stalledFor_(0), connected_(false), connectingFor_(0), pacedFor_(-1), ownBudget_(OwnBudgetBytes(limits.maxBytes))
{
    if (limits_.readBudget == nullptr)
        limits_.readBudget = &ownBudget_;
    InitializeCurlOnce();
    QByteArray const encodedUrl = url.toUtf8();
    // Both throws come while curl_ and headers_ are still null: a constructor that throws runs no
    // destructor, so nothing may be held yet.
    if (!IsValidUrl(encodedUrl))
        throw HttpException(ErrorPrefix() + ". Invalid url", -1);
    curl_ = curl_easy_init();
    if (curl_ == nullptr)
        throw HttpException(ErrorPrefix() + ". Cannot connect to the server. curl_easy_init failed", -1);

    for (auto it = headers.constBegin(); it != headers.constEnd(); ++it)
    {
        // The caller's own agent field, in any letter case, gives way to the shared one added
        // below.
        if (it.key().compare("User-Agent", Qt::CaseInsensitive) != 0)
            AddHeaderLine(it.key().toUtf8() + ": " + it.value().toUtf8());
    }
    // An empty agent is still sent, as an empty field.
    AddHeaderLine(userAgent_.isEmpty() ? QByteArray("User-Agent;") : "User-Agent: " + userAgent_.toUtf8());
    // A field without a value removes curl's own: otherwise a larger POST may first wait for a
    // "100 Continue".
    AddHeaderLine("Expect:");

    curl_easy_setopt(curl_, CURLOPT_URL, encodedUrl.constData());
    curl_easy_setopt(curl_, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_1);
    curl_easy_setopt(curl_, CURLOPT_NOSIGNAL, 1L);
    // A cancel must not wait for a name server that never answers: the
    // resolver's thread is then left to end on its own instead of joined.
    curl_easy_setopt(curl_, CURLOPT_QUICK_EXIT, 1L);
    // A redirect stays an ordinary answer, which InitTotalBytes turns into an
    // HttpRedirectException with the new location.
    curl_easy_setopt(curl_, CURLOPT_FOLLOWLOCATION, 0L);
    // Never a local file or another scheme curl knows, not even by a redirect.
    curl_easy_setopt(curl_, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl_, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    QByteArray const trusted = GetTrustedCertificateFile().toLocal8Bit();
    if (!trusted.isEmpty())
    {
        // Only the named certificates: the system's folder of authorities is not consulted.
        curl_easy_setopt(curl_, CURLOPT_CAINFO, trusted.constData());
        curl_easy_setopt(curl_, CURLOPT_CAPATH, nullptr);
    }
    curl_easy_setopt(curl_, CURLOPT_HTTPHEADER, headers_);
    curl_easy_setopt(curl_, CURLOPT_BUFFERSIZE, 8192L);
    curl_easy_setopt(curl_, CURLOPT_HEADERFUNCTION, &HeaderCallback);
    curl_easy_setopt(curl_, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(curl_, CURLOPT_WRITEFUNCTION, &WriteCallback);
    curl_easy_setopt(curl_, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(curl_, CURLOPT_XFERINFOFUNCTION, &ProgressCallback);
    curl_easy_setopt(curl_, CURLOPT_XFERINFODATA, this);
    // Progress calls are off by default; without them no time or pace limit would be checked.
    curl_easy_setopt(curl_, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl_, CURLOPT_OPENSOCKETFUNCTION, &OpenSocketCallback);
    curl_easy_setopt(curl_, CURLOPT_OPENSOCKETDATA, this);
    curl_easy_setopt(curl_, CURLOPT_CLOSESOCKETFUNCTION, &CloseSocketCallback);
    curl_easy_setopt(curl_, CURLOPT_CLOSESOCKETDATA, this);
    if (method == "HEAD")
        curl_easy_setopt(curl_, CURLOPT_NOBODY, 1L);
    else if (method == "POST")
    {
        // The whole body, zero bytes included.
        curl_easy_setopt(curl_, CURLOPT_POST, 1L);
        // curl keeps the pointer, not a copy, as it does with the header list; both are members
        // and so stay alive through Run.
        curl_easy_setopt(curl_, CURLOPT_POSTFIELDS, body_.constData());
        curl_easy_setopt(curl_, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body_.size()));
    }
    else if (method != "GET")
        curl_easy_setopt(curl_, CURLOPT_CUSTOMREQUEST, method.toLatin1().constData());
}

HttpConnector::~HttpConnector()
{
    // The handle goes first, since it still refers to the header list. Freeing a null list does
    // nothing.
    if (curl_ != nullptr)
        curl_easy_cleanup(curl_);
    curl_slist_free_all(headers_);
}

void HttpConnector::BypassProxy()
{
    // "*" matches every host, the environment's proxies included.
    curl_easy_setopt(curl_, CURLOPT_NOPROXY, "*");
}

void HttpConnector::SetUserAgent(QString const& userAgent)
{
    // Read when a connector is built, so a change reaches only connectors made afterwards.
    userAgent_ = userAgent;
}

QString HttpConnector::GetUserAgent()
{
    return userAgent_;
}

void HttpConnector::SetTrustedCertificateFile(QString const& path)
{
    QMutexLocker lock(&trustedCertificateFileLock_);
    trustedCertificateFile_ = path;
}

QString HttpConnector::GetTrustedCertificateFile()
{
    QMutexLocker lock(&trustedCertificateFileLock_);
    return trustedCertificateFile_;
}

void HttpConnector::AddHeaderLine(QByteArray const& line)
{
    headers_ = curl_slist_append(headers_, line.constData());
}

QString HttpConnector::ErrorPrefix() const
{
    return "Error when downloading \"" + url_ + "\"";
}

void HttpConnector::Run(HttpDownloader& downloader)
{
    downloader_ = &downloader;
    downloader_->SetMaxBytes(limits_.maxBytes);
    lastTick_ = Environment::GetTickCount();
    CURLcode const result = static_cast<CURLcode>(Perform());
    try
    {
        // What the closed connections received last, a HEAD's unread body included.
        CountRead();
    }
    catch (...)
    {
        // An earlier failure is the cause and must not be replaced by one found in this last
        // count.
        if (!failure_)
            failure_ = std::current_exception();
    }
    // Comes ahead of the curl code, which for a failure in a callback would tell only that the
    // transfer was aborted.
    if (failure_)
        std::rethrow_exception(failure_);
    if (result != CURLE_OK)
    {
        if (!answerBegun_)
            throw HttpException(ErrorPrefix() + ". Cannot connect to the server. " + curl_easy_strerror(result), -1);
        throw HttpException(ErrorPrefix() + ".", -1);
    }
    // Does nothing if a callback has already checked the answer. Otherwise the status read so far,
    // 0 if none came, is checked now, so that Run cannot return normally on an unchecked answer.
    BeginAnswer();
}

int HttpConnector::Perform()
{
    // The connections belong to this handle and are closed with it on return, through
    // CloseSocketCallback, before Run counts for the last time.
    std::unique_ptr<CURLM, decltype(&curl_multi_cleanup)> const multi(curl_multi_init(), &curl_multi_cleanup);
    if (!multi || curl_multi_add_handle(multi.get(), curl_) != CURLM_OK)
        return CURLE_OUT_OF_MEMORY;
    CURLcode result = CURLE_OK;
    int running = 1;
    while (running > 0)
    {
        if (curl_multi_perform(multi.get(), &running) != CURLM_OK)
        {
            result = CURLE_FAILED_INIT;
            break;
        }
        if (running == 0)
            break;
        try
        {
                // A chunk's line may go on without end, and no callback sees it.
            CountRead();
        }
        catch (...)
        {
            failure_ = std::current_exception();
            result = CURLE_ABORTED_BY_CALLBACK;
            break;
        }
        if (!limits_.isCanceled.IsEmpty() && limits_.isCanceled())
        {
            failure_ = std::make_exception_ptr(HttpCanceledException());
            result = CURLE_ABORTED_BY_CALLBACK;
            break;
        }
        // Returns early when a socket is ready. While idle it bounds the delay of a cancel to
        // about 50 ms and leads to the next curl_multi_perform, which drives the progress
        // callback.
        curl_multi_poll(multi.get(), nullptr, 0, WaitSliceMilliseconds, nullptr);
    }
    int queued = 0;
    while (CURLMsg const* message = curl_multi_info_read(multi.get(), &queued))
    {
        // A finished transfer leaves this message; after a cancel or a failed count, result keeps
        // the code set in the loop.
        if (message->msg == CURLMSG_DONE && message->easy_handle == curl_)
            result = message->data.result;
    }
    curl_multi_remove_handle(multi.get(), curl_);
    return result;
}

size_t HttpConnector::HeaderCallback(char* data, size_t size, size_t count, void* self)
{
    auto* connector = static_cast<HttpConnector*>(self);
    try
    {
        connector->CountRead();
        if (connector->answer_.ReadHeaderLine(QByteArray(data, static_cast<int>(size * count))))
            connector->BeginAnswer();
        return size * count;
    }
    catch (...)
    {
        connector->failure_ = std::current_exception();
        // A count other than the one offered makes curl end the transfer.
        return 0;
    }
}

size_t HttpConnector::WriteCallback(char* data, size_t size, size_t count, void* self)
{
    auto* connector = static_cast<HttpConnector*>(self);
    try
    {
        connector->CountRead();
        // The status check must precede the first body byte: it sets the counters that ReceiveBody
        // counts down.
        connector->BeginAnswer();
        connector->downloader_->ReceiveBody(data, static_cast<long long>(size * count));
        return size * count;
    }
    catch (...)
    {
        connector->failure_ = std::current_exception();
        return 0;
    }
}

void HttpConnector::CountRead()
{
    limits_.readBudget->Take(static_cast<long long>(wire_.TakeNew()));
}

int HttpConnector::OpenSocketCallback(void* self, int, void* address)
{
    auto const* socket = static_cast<curl_sockaddr const*>(address);
    return static_cast<HttpConnector*>(self)->wire_.Open(socket->family, socket->socktype, socket->protocol);
}

int HttpConnector::CloseSocketCallback(void* self, int socket)
{
    static_cast<HttpConnector*>(self)->wire_.Close(socket);
    return 0;
}

void HttpConnector::BeginAnswer()
{
    if (answerBegun_)
        return;
    // Set first, so a check that throws is not run a second time. The stall clock restarts, which
    // gives receiving a full time-out of its own.
    answerBegun_ = true;
    stalledFor_ = 0;
    downloader_->InitTotalBytes(answer_);
}

int HttpConnector::ProgressCallback(void* self, int64_t, int64_t downloaded, int64_t, int64_t uploaded)
{
    auto* connector = static_cast<HttpConnector*>(self);
    try
    {
        // Reports the upload only: once the answer has begun, the downloader reports the body's
        // progress itself.
        if (!connector->answerBegun_ && !connector->progress_.IsEmpty() &&
            !connector->progress_(connector->body_.size(), uploaded))
            throw HttpCanceledException();
        connector->CountRead();
        connector->CheckLimits(downloaded, uploaded);
        return 0;
    }
    catch (...)
    {
        connector->failure_ = std::current_exception();
        return 1;
    }
}

void HttpConnector::CheckLimits(int64_t downloaded, int64_t uploaded)
{
    if (!limits_.isCanceled.IsEmpty() && limits_.isCanceled())
        throw HttpCanceledException();
    uint32_t const now = Environment::GetTickCount();
    // Unsigned subtraction survives the wrap of the tick count: from 4294967290 to 10 gives 16.
    int64_t const elapsed = static_cast<uint32_t>(now - lastTick_);
    lastTick_ = now;
    if (!connected_)
    {
        connectingFor_ += elapsed;
        // The limit is tested only if the connection is still missing, so one found on a late tick
        // passes, and that tick goes straight on to the checks below.
        connected_ = IsConnected();
        if (!connected_)
        {
            if (connectingFor_ >= timeouts_.GetConnectingLimit())
                throw HttpException(ErrorPrefix() + ". Cannot connect to the server. Connecting timeout exceeded", -1);
            return;
        }
    }
    CheckStall(downloaded + uploaded, elapsed);
    CheckPace(downloaded, uploaded, elapsed);
}

bool HttpConnector::IsConnected() const
{
    // Zero until the connection (to the server or its proxy) is made.
    curl_off_t connectTime = 0;
    // For https this time is set before the TLS handshake, which therefore falls under the stall
    // limit.
    return curl_easy_getinfo(curl_, CURLINFO_CONNECT_TIME_T, &connectTime) == CURLE_OK && connectTime > 0;
}

void HttpConnector::CheckStall(int64_t moved, int64_t elapsed)
{
    // One byte in either direction resets the clock, so a trickle passes here and is left to
    // CheckPace. With a time-out of 30000 and ticks of 50, the 600th silent tick in a row throws.
    if (moved != lastMoved_)
    {
        lastMoved_ = moved;
        stalledFor_ = 0;
        return;
    }
    stalledFor_ += elapsed;
    if (stalledFor_ >= timeouts_.GetSendTimeout())
        throw HttpException(answerBegun_ ? "Receiving timeout exceeded" : "Sending timeout exceeded", -1);
}

void HttpConnector::CheckPace(int64_t downloaded, int64_t uploaded, int64_t elapsed)
{
    if (pace_ == Pace::Deadline)
    {
        // The deadline clock waits until the request is sent or an answer comes sooner; an empty
        // body starts it on the first tick after connecting. Once it runs, arriving bytes neither
        // stop nor reset it.
        if (pacedFor_ < 0 && !answerBegun_ && uploaded < body_.size())
            return;
        pacedFor_ = pacedFor_ < 0 ? 0 : pacedFor_ + elapsed;
        if (pacedFor_ >= timeouts_.GetAnswerLimit())
            throw HttpException("Answer timeout exceeded", -1);
        return;
    }
    if (!answerBegun_)
        return;
    pacedFor_ = pacedFor_ < 0 ? 0 : pacedFor_ + elapsed;
    // Bytes against milliseconds: both products stay far inside 64 bits.
    int64_t const paced = pacedFor_ - timeouts_.GetSendTimeout();
    // The send time-out serves as a grace period. With 30000 for it and a minimum rate of 1000, an
    // answer that has run for 50000 ms is judged on 20000 ms and must have brought at least 20000
    // bytes. This is an average since the start, so an early burst makes up for a later lull.
    if (paced > 0 && downloaded * 1000 < limits_.minimumRate * paced)
        throw HttpException(QString("Receiving rate below %1 bytes per second").arg(limits_.minimumRate), -1);
}

} // namespace Private
} // namespace System
} // namespace Zorv

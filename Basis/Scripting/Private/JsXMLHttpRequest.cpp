#include "Basis/Scripting/Private/JsXMLHttpRequest.h"

#include "Basis/Scripting/Private/JsDOMException.h"
#include "Basis/Scripting/Private/JsDocument.h"
#include "Basis/Scripting/Private/JsEvent.h"
#include "Basis/System/Logger.h"
#include "Basis/System/LoggerText.h"
#include "Basis/System/XmlDocumentReader.h"

#include <QNetworkAccessManager>
#include <QScriptContext>
#include <QScriptEngine>

namespace Zorv {
namespace Scripting {
namespace Private {

namespace {

int const MaximumReplies = 15;

bool IsForbiddenHeader(QString const& upperName)
{
    static QStringList const forbidden{
        "ACCEPT-CHARSET", "ACCEPT-ENCODING", "CONNECTION", "CONTENT-LENGTH", "COOKIE", "COOKIE2",
        "CONTENT-TRANSFER-ENCODING", "DATE", "EXPECT", "HOST", "KEEP-ALIVE", "REFERER", "TE", "TRAILER",
        "TRANSFER-ENCODING", "UPGRADE", "USER-AGENT", "VIA"};
    return forbidden.contains(upperName) || upperName.startsWith(QLatin1String("PROXY-")) ||
           upperName.startsWith(QLatin1String("SEC-"));
}

// The body's character set is always UTF-8, whatever the script declared.
QByteArray ContentTypeWithUtf8(QByteArray contentType)
{
    QByteArray const parameter("charset=");
    int const start = contentType.indexOf(parameter);
    if (start >= 0)
    {
        int const valueStart = start + parameter.size();
        int end = contentType.indexOf(';', valueStart);
        if (end < 0)
            end = contentType.size();
        return contentType.replace(valueStart, end - valueStart, "UTF-8");
    }
    if (contentType.isEmpty())
        return "charset=UTF-8";
    return contentType + ";charset=UTF-8";
}

bool IsXmlMediaType(QByteArray const& mimeType)
{
    return mimeType.isEmpty() || mimeType == "text/xml" || mimeType == "application/xml" ||
           mimeType.endsWith("+xml");
}

// At least the nodes a DOM builder makes of the text: an element, comment,
// instruction or section opens with '<', a text node ends at one or at the
// end, an attribute has its '=' and an unexpanded reference its '&'. A
// document may declare no entity that would expand to more. Counted on the
// text the builder decodes: a declared encoding may spell '<' in other bytes.
int BuildableNodes(QString const& text)
{
    return 2 * text.count('<') + text.count('=') + text.count('&') + 1;
}

} // namespace

int JsXMLHttpRequest::StalledReplyMilliseconds = 60 * 1000;

JsXMLHttpRequest::JsXMLHttpRequest(QNetworkAccessManager* networkAccessManager)
    : JsEventTarget(nullptr),
      networkAccessManager_(networkAccessManager),
      readyState_(UNSENT),
      sendFlag_(false),
      redirectCount_(0),
      xmlResponse_(false),
      xmlNodesBuilt_(0),
      xmlCharactersBuilt_(0),
      status_(0),
      reply_(nullptr)
{
}

JsXMLHttpRequest::~JsXMLHttpRequest()
{
    DropReply();
}

void JsXMLHttpRequest::ChangeState(int state)
{
    readyState_ = state;
    if (!thisObject_.isObject())
        return;
    QScriptEngine* const scriptEngine = thisObject_.engine();
    auto* event = new JsEvent();
    event->initEvent(QStringLiteral("readystatechange"), false, false);
    QScriptValue const eventObject = scriptEngine->newQObject(event, QScriptEngine::ScriptOwnership);
    QScriptValue dispatch = thisObject_.property(QStringLiteral("dispatchEvent"));
    dispatch.call(thisObject_, QScriptValueList{eventObject});
}

void JsXMLHttpRequest::ReachDone()
{
    ChangeState(DONE);
    ReleaseUnlessInFlight();
}

bool JsXMLHttpRequest::IsInFlight() const
{
    return (readyState_ == OPENED && sendFlag_) || readyState_ == HEADERS_RECEIVED || readyState_ == LOADING;
}

// The object holds its own script object only while a request is on its way:
// held longer, it would keep the object and its wrapper alive for the engine's
// life once the script has dropped them. A listener may have sent it again.
void JsXMLHttpRequest::ReleaseUnlessInFlight()
{
    if (!IsInFlight())
        thisObject_ = QScriptValue();
}

void JsXMLHttpRequest::ThrowInvalidState()
{
    if (context() != nullptr)
        JsDOMException::throwError(context(), JsDOMException::INVALID_STATE_ERR, QStringLiteral("Invalid state"));
}

void JsXMLHttpRequest::open(QString const& method, QString const& url, bool async)
{
    static QStringList const methods{"GET", "PUT", "HEAD", "POST"};
    if (!methods.contains(method))
    {
        JsDOMException::throwError(context(), JsDOMException::SYNTAX_ERR,
                                   QStringLiteral("Unsupported HTTP method type"));
        return;
    }
    if (!async)
    {
        JsDOMException::throwError(context(), JsDOMException::NOT_SUPPORTED_ERR,
                                   QStringLiteral("Synchronous XMLHttpRequest calls are not supported"));
        return;
    }
    QUrl parsed = QUrl::fromEncoded(url.toUtf8());
    parsed.setFragment(QString());
    DropReply();
    sendFlag_ = false;
    responseBody_.clear();
    xmlNodesBuilt_ = 0;
    xmlCharactersBuilt_ = 0;
    method_ = method;
    url_ = parsed;
    thisObject_ = thisObject();
    ChangeState(OPENED);
    ReleaseUnlessInFlight();
}

void JsXMLHttpRequest::setRequestHeader(QString const& name, QString const& value)
{
    if (readyState_ != OPENED || sendFlag_)
    {
        ThrowInvalidState();
        return;
    }
    if (IsForbiddenHeader(name.toUpper()))
        return;
    QByteArray const rawName = name.toUtf8();
    QByteArray rawValue = value.toUtf8();
    if (request_.hasRawHeader(rawName))
        rawValue = request_.rawHeader(rawName) + ',' + rawValue;
    request_.setRawHeader(rawName, rawValue);
}

void JsXMLHttpRequest::send(QString const& data)
{
    if (readyState_ != OPENED || sendFlag_)
    {
        ThrowInvalidState();
        return;
    }
    sendFlag_ = true;
    redirectCount_ = 0;
    requestBody_ = data.toUtf8();
    thisObject_ = thisObject();
    Issue(url_);
}

void JsXMLHttpRequest::Issue(QUrl const& url)
{
    QUrl target = url;
    if (target.isRelative() && thisObject_.isObject())
    {
        QScriptValue const location = thisObject_.engine()->globalObject().property(QStringLiteral("location"));
        QScriptValue const href = location.property(QStringLiteral("href"));
        if (href.isValid() && !href.isUndefined())
            target = QUrl(href.toString()).resolved(url);
    }
    QNetworkRequest request(request_);
    request.setUrl(target);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // A reply that stops moving ends as a network error: some malformed
    // answers leave Qt waiting for good, with the request never DONE.
    request.setTransferTimeout(StalledReplyMilliseconds);
    // Qt inflates a compressed body into the reply's buffer before any read
    // can stop it (256 KB became 267 MB): ask for none, so that Qt inflates
    // nothing. Scripts cannot set this header.
    request.setRawHeader("Accept-Encoding", "identity");
    bool const withBody = method_ == QLatin1String("POST") || method_ == QLatin1String("PUT");
    if (withBody)
    {
        QByteArray const contentTypeName("Content-Type");
        request.setRawHeader(contentTypeName, request.hasRawHeader(contentTypeName)
                                                  ? ContentTypeWithUtf8(request.rawHeader(contentTypeName))
                                                  : QByteArray("text/plain;charset=UTF-8"));
    }
    if (networkAccessManager_ == nullptr)
    {
        LOG_ERROR("JsXMLHttpRequest: No network access manager for " << target.toString());
        networkReply_error(QNetworkReply::UnknownNetworkError);
        return;
    }
    if (method_ == QLatin1String("GET"))
        reply_ = networkAccessManager_->get(request);
    else if (method_ == QLatin1String("HEAD"))
        reply_ = networkAccessManager_->head(request);
    else if (method_ == QLatin1String("POST"))
        reply_ = networkAccessManager_->post(request, requestBody_);
    else
        reply_ = networkAccessManager_->put(request, requestBody_);
    // Qt reads ahead of the slots into the reply's buffer: no further than the cap.
    reply_->setReadBufferSize(MaxResponseBytes + 1);
    connect(reply_, &QNetworkReply::downloadProgress, this, &JsXMLHttpRequest::networkReply_downloadProgress);
    connect(reply_, &QNetworkReply::errorOccurred, this, &JsXMLHttpRequest::networkReply_error);
    connect(reply_, &QNetworkReply::finished, this, &JsXMLHttpRequest::networkReply_finished);
}

void JsXMLHttpRequest::DropReply()
{
    if (reply_ == nullptr)
        return;
    QNetworkReply* const reply = reply_;
    reply_ = nullptr;
    reply->disconnect(this);
    reply->close();
    reply->deleteLater();
}

void JsXMLHttpRequest::ReadStatus()
{
    // Qt reports 200 for local files too; only HTTP replies carry a status.
    if (reply_ == nullptr || !reply_->url().scheme().startsWith(QLatin1String("http")))
    {
        status_ = 0;
        statusText_.clear();
        return;
    }
    status_ = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    statusText_ = QString::fromUtf8(reply_->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray());
}

void JsXMLHttpRequest::FillResponseHeaders()
{
    responseHeaders_.clear();
    for (QNetworkReply::RawHeaderPair const& header : reply_->rawHeaderPairs())
    {
        QByteArray const name = header.first.toLower();
        if (name != "set-cookie" && name != "set-cookie2")
            responseHeaders_.append(qMakePair(name, header.second));
    }
}

void JsXMLHttpRequest::ReachHeadersReceived()
{
    if (readyState_ >= HEADERS_RECEIVED)
        return;
    FillResponseHeaders();
    ChangeState(HEADERS_RECEIVED);
}

bool JsXMLHttpRequest::IsFollowedRedirect() const
{
    return redirectCount_ + 1 < MaximumReplies &&
           reply_->attribute(QNetworkRequest::RedirectionTargetAttribute).isValid();
}

void JsXMLHttpRequest::networkReply_downloadProgress()
{
    // A reply that is only a step towards the response shows nothing: its
    // headers and bytes would be mixed into those of the final reply.
    if (IsFollowedRedirect())
        return;
    ReadStatus();
    ReachHeadersReceived();
    // A listener may have aborted or reopened the request meanwhile.
    if (reply_ == nullptr)
        return;
    bool const wasEmpty = responseBody_.isEmpty();
    if (!ReadBody())
        return;
    if (wasEmpty && !responseBody_.isEmpty())
        ChangeState(LOADING);
}

void JsXMLHttpRequest::networkReply_finished()
{
    if (IsFollowedRedirect())
    {
        ++redirectCount_;
        QUrl const target =
            reply_->url().resolved(reply_->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl());
        DropReply();
        Issue(target);
        return;
    }
    ++redirectCount_;
    ReadStatus();
    ReachHeadersReceived();
    if (reply_ == nullptr || !ReadBody())
        return;
    DetermineMediaType();
    requestBody_.clear();
    DropReply();
    if (readyState_ < LOADING)
        ChangeState(LOADING);
    ReachDone();
}

// False when the body passed its cap: the reply then ended as a network error.
bool JsXMLHttpRequest::ReadBody()
{
    responseBody_ += reply_->read(MaxResponseBytes + 1 - responseBody_.size());
    if (responseBody_.size() <= MaxResponseBytes)
        return true;
    LOG_WARN("JsXMLHttpRequest: The reply of " << System::CutForLog(reply_->url().toString()) << " passes "
                                               << MaxResponseBytes << " bytes: taken as a network error");
    networkReply_error(QNetworkReply::UnknownContentError);
    return false;
}

void JsXMLHttpRequest::DetermineMediaType()
{
    for (auto const& header : responseHeaders_)
    {
        if (header.first == "content-type")
        {
            int const end = header.second.indexOf(';');
            mimeType_ = end < 0 ? header.second : header.second.left(end);
            break;
        }
    }
    if (IsXmlMediaType(mimeType_))
        xmlResponse_ = true;
}

void JsXMLHttpRequest::networkReply_error(QNetworkReply::NetworkError error)
{
    ReadStatus();
    responseBody_.clear();
    request_ = QNetworkRequest();
    requestBody_.clear();
    DropReply();
    if (error >= QNetworkReply::ContentAccessDenied && error <= QNetworkReply::ContentReSendError)
        ChangeState(LOADING);
    ReachDone();
}

void JsXMLHttpRequest::abort()
{
    DropReply();
    responseBody_.clear();
    request_ = QNetworkRequest();
    if (IsInFlight())
    {
        sendFlag_ = false;
        ReachDone();
        return;
    }
    readyState_ = UNSENT;
    thisObject_ = QScriptValue();
}

int JsXMLHttpRequest::status()
{
    if (!HasResponseState())
        ThrowInvalidState();
    return status_;
}

QString JsXMLHttpRequest::statusText()
{
    if (!HasResponseState())
    {
        ThrowInvalidState();
        return QString();
    }
    return statusText_;
}

QString JsXMLHttpRequest::responseText() const
{
    if (readyState_ != LOADING && readyState_ != DONE)
        return QString();
    return QString::fromUtf8(responseBody_);
}

QScriptValue JsXMLHttpRequest::responseXML() const
{
    if (!xmlResponse_ || (readyState_ != LOADING && readyState_ != DONE))
        return QScriptValue(QScriptValue::NullValue);
    QString const text = System::XmlDocumentReader::TextTheBuilderReads(responseBody_);
    int const nodes = BuildableNodes(text);
    if (nodes <= MaxResponseXmlNodes - xmlNodesBuilt_ && text.size() <= MaxResponseXmlCharacters - xmlCharactersBuilt_)
    {
        xmlNodesBuilt_ += nodes;
        xmlCharactersBuilt_ += text.size();
        return JsDocument::load(engine(), responseBody_);
    }
    // Logged once a response: the first refused read spends what is left.
    if (xmlNodesBuilt_ < MaxResponseXmlNodes)
        LOG_WARN("JsXMLHttpRequest: The response's documents could make more than "
                 << MaxResponseXmlNodes << " nodes or " << MaxResponseXmlCharacters
                 << " characters: its document is empty");
    xmlNodesBuilt_ = MaxResponseXmlNodes;
    return JsDocument::load(engine(), QByteArray());
}

QString JsXMLHttpRequest::getResponseHeader(QString const& headerName)
{
    if (!HasResponseState())
    {
        ThrowInvalidState();
        return QString();
    }
    QByteArray const name = headerName.toLower().toUtf8();
    for (auto const& header : responseHeaders_)
    {
        if (header.first == name)
            return QString::fromUtf8(header.second);
    }
    return QString();
}

QString JsXMLHttpRequest::getAllResponseHeaders()
{
    if (!HasResponseState())
    {
        ThrowInvalidState();
        return QString();
    }
    QStringList lines;
    for (auto const& header : responseHeaders_)
        lines << QString::fromUtf8(header.first + ": " + header.second);
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace Private
} // namespace Scripting
} // namespace Zorv

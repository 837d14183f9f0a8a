#pragma once

#include "Basis/System/EventHandle.h"
#include "Basis/System/HttpTimeouts.h"

#include <QSet>
#include <QString>
#include <functional>

namespace Zorv {
namespace System {
class PlainTextProperties;
}
namespace Network {
namespace Private {
namespace Facilities {

class HttpBasedCommandController;

// The requests every HiLink operation rests on: a GET whose XML answer becomes
// properties, and a POST of a "request" document that some modems take only
// after a login. Requests go to the owner's host address and are traced
// through its polling log; HTTP failures never leave as exceptions. An answer
// is read on the thread that asked (the device's worker for the polls) before
// the request returns; the rule on outside XML keeps that read linear in the
// answer's 1 MiB at most.
class HilinkRequests
{
public:
    explicit HilinkRequests(HttpBasedCommandController& owner) : owner_(owner) {}

    // "http://<host address>/api/<path>".
    QString Url(QString const& path) const;

    // GET; content receives the answer, traced in the polling log, and stays
    // as it was when the request fails or the answer is refused.
    bool TryDownload(QString const& url, System::HttpTimeouts const& timeouts, bool reportFailures, QString& content);
    // TryDownload, then the answer's leaf values.
    bool TryFetchPropertiesFromUrl(QString const& url, System::HttpTimeouts const& timeouts, bool reportFailures,
                                   QString& content, System::PlainTextProperties& properties);
    // Merges the leaf values; true only when the whole text parsed. Pairs
    // merged before an error stay.
    static bool Xml2PlainTextProperties(QString const& xml, System::PlainTextProperties& properties);
    // Streams the XML text and at every end tag calls endTag with the element
    // last opened, the element closed and its text (trimmed; empty when the
    // element has none of its own). Names are local: a prefix is read past,
    // never resolved, as no answer needs it. False when the text is not
    // well-formed, or breaks the rule on outside XML
    // (System::XmlDocumentReader::StreamingFault), which it reads none of.
    using EndTagHandler = std::function<void(QString const& opened, QString const& closed, QString const& text)>;
    static bool ForEachEndTag(QString const& xml, EndTagHandler const& endTag);

    // "<name>text</name>" with the text escaped, for a request body.
    static QString Element(QString const& name, QString const& text);

    // The answer text; empty when the request failed or the answer is refused.
    QString DoHttpCmdGetContent(System::HttpTimeouts const& timeouts, QString const& url, QString const& body,
                                QString const& name);
    // True when the answer's "response" is "OK". With withLogin, a modem that
    // asks for a login gets one before the command and a logout after it.
    bool DoHttpCmd(System::HttpTimeouts const& timeouts, QString const& url, QString const& body,
                   QString const& name, bool withLogin);

    bool IsLoginNeeded(System::HttpTimeouts const& timeouts);
    bool TryLogin(System::HttpTimeouts const& timeouts);
    void Logout(System::HttpTimeouts const& timeouts);

    // The owner's class name, which begins every log line of its requests.
    QString GetOwnerName() const;

    // One titled text, line by line, into the log.
    void LogContent(QString const& title, QString const& content) const;

private:
    // Whether the answer to url may be read as XML. The device asks again
    // every few seconds, so a refusal is logged once per path until that path
    // gives an answer that may be read. The device's threads share it.
    bool IsReadable(QString const& url, QString const& answer);

    HttpBasedCommandController& owner_;
    System::CriticalSection refusedLock_;
    QSet<QString> refusedPaths_;
};

} // namespace Facilities
} // namespace Private
} // namespace Network
} // namespace Zorv

#pragma once

#include <QDomDocument>
#include <QJsonObject>
#include <QString>

namespace Zorv {
namespace Tools {

// The documents of the HiLink pages and the modem's error codes for the cases it models.
namespace HilinkDocuments {

constexpr int kNoRightsError = 100003;
constexpr int kWrongPasswordError = 108006;
constexpr int kFormatError = 125003;
constexpr int kWrongPinError = 103002;
constexpr int kWrongPukError = 103003;

inline QString Document(QString const& content)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + content;
}

inline QString Error(int code)
{
    return Document("<error><code>" + QString::number(code) + "</code><message></message></error>");
}

inline QString Ok()
{
    return Document("<response>OK</response>");
}

// The text of the first element of the name in a "request" document, at any depth.
inline QString Child(QString const& body, char const* name)
{
    QDomDocument document;
    document.setContent(body);
    return document.elementsByTagName(name).item(0).toElement().text();
}

// "<name>text</name>", the text escaped.
inline QString Element(QString const& name, QString const& text)
{
    return "<" + name + ">" + text.toHtmlEscaped() + "</" + name + ">";
}

// The members of a JSON object as elements of their names, in the object's order.
inline QString Elements(QJsonObject const& elements)
{
    QString content;
    for (auto element = elements.constBegin(); element != elements.constEnd(); ++element)
        content += Element(element.key(), element.value().toString());
    return content;
}

} // namespace HilinkDocuments
} // namespace Tools
} // namespace Zorv

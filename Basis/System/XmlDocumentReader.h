#pragma once

#include <QByteArray>
#include <QDomDocument>
#include <QString>

namespace Zorv {
namespace System {

// Builds a DOM from outside XML. Qt's DOM builder recurses once per element,
// so a document nested some ten thousand levels deep ends the program: a
// streaming pass refuses anything nested deeper than MaxDepth first.
class XmlDocumentReader
{
public:
    static int const MaxDepth = 256;

    // As QDomDocument::setContent; a document nested too deeply is refused
    // with a WARN line naming the reader and leaves the document untouched.
    static bool SetContent(QDomDocument& document, QByteArray const& content, QString const& reader,
                           bool namespaceProcessing = false);
    static bool SetContent(QDomDocument& document, QString const& content, QString const& reader);

    // False when the document opens more than MaxDepth elements inside each
    // other; other faults are left to the DOM builder.
    static bool IsDepthAcceptable(QByteArray const& content);
    static bool IsDepthAcceptable(QString const& content);
};

} // namespace System
} // namespace Zorv

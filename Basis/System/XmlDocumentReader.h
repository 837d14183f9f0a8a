#pragma once

#include "Basis/System/Delegate.h"

#include <QByteArray>
#include <QDomDocument>
#include <QString>

namespace Zorv {
namespace System {

// Builds a DOM from outside XML. Qt's DOM builder recurses once per element,
// so a document nested some ten thousand levels deep ends the program: the
// text the builder reads is counted first and anything nested deeper than
// MaxDepth is refused.
class XmlDocumentReader
{
public:
    static int const MaxDepth = 256;
    // The streaming count's time grows with the square of a tag's attributes.
    static int const MaxAttributes = 64;

    // As QDomDocument::setContent; a refused document leaves the document
    // untouched and a WARN line naming the reader and the reason.
    static bool SetContent(QDomDocument& document, QByteArray const& content, QString const& reader,
                           bool namespaceProcessing = false);
    static bool SetContent(QDomDocument& document, QString const& content, QString const& reader);

    // The text QDomDocument::setContent reads from the bytes: decoded by its
    // own input source, as its byte order mark or declared encoding says,
    // else as UTF-8. A declared encoding may spell markup in other bytes.
    static QString TextTheBuilderReads(QByteArray const& content);

    // Empty when a streaming parser reads the text at a cost that grows with
    // its length alone: it declares nothing (XmlDocumentType's rule) and no
    // tag holds more than MaxAttributes attributes; otherwise why not. Every
    // reader of outside XML checks this first; DepthFault does.
    static QString StreamingFault(QString const& text);

    // Empty when the document passes StreamingFault and opens at most
    // MaxDepth elements inside each other; otherwise why it is refused. A
    // streaming parser counts; the builder reads past many errors that parser
    // stops at (an undeclared prefix or entity, a control character, a byte
    // that is not of the encoding), so past one the markup of the whole text
    // is counted, and a document whose markup cannot be counted is refused.
    // Other faults are left to the builder.
    static QString DepthFault(QByteArray const& content);
    static QString DepthFault(QString const& content);
    // The same count, asking the cancel between its passes and, in its
    // stream pass, as CancelableXmlStream does: when the cancel ends it,
    // *canceled is true and the fault empty.
    static QString DepthFault(QString const& content, Delegate<bool()> const& isCanceled, bool* canceled);
};

} // namespace System
} // namespace Zorv

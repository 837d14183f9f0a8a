#include "Basis/System/XmlDocumentReader.h"

#include "Basis/System/CancelableXmlStream.h"
#include "Basis/System/Logger.h"
#include "Basis/System/LoggerText.h"
#include "Basis/System/XmlDocumentType.h"
#include "Basis/System/XmlMarkupDepth.h"

#include <QBuffer>
#include <QXmlInputSource>
#include <QXmlStreamReader>

namespace Zorv {
namespace System {

namespace {

QString NestedTooDeeply()
{
    return "elements nested deeper than " + QString::number(XmlDocumentReader::MaxDepth);
}

bool IsCanceled(Delegate<bool()> const& isCanceled, bool* canceled)
{
    *canceled = !isCanceled.IsEmpty() && isCanceled();
    return *canceled;
}

QString StreamedDepthFault(QString const& text, Delegate<bool()> const& isCanceled, bool* canceled)
{
    QString const streamingFault = XmlDocumentReader::StreamingFault(text);
    if (!streamingFault.isEmpty() || IsCanceled(isCanceled, canceled))
        return streamingFault;
    CancelableXmlStream reading(text, isCanceled);
    QXmlStreamReader const& stream = reading.Reader();
    int depth = 0;
    while (reading.ReadNext())
    {
        QXmlStreamReader::TokenType const token = stream.tokenType();
        if (token == QXmlStreamReader::StartElement && ++depth > XmlDocumentReader::MaxDepth)
            return NestedTooDeeply();
        if (token == QXmlStreamReader::EndElement)
            --depth;
    }
    *canceled = reading.IsCanceled();
    if (!stream.hasError() || *canceled || IsCanceled(isCanceled, canceled))
        return QString();
    QString const fault = XmlMarkupDepth::Fault(text, XmlDocumentReader::MaxDepth);
    if (fault.isEmpty())
        return QString();
    return fault + ", counted from the markup past a parse error at line " + QString::number(stream.lineNumber()) +
           ", column " + QString::number(stream.columnNumber()) + ": " + CutForLog(stream.errorString());
}

template <typename Content>
bool Refused(Content const& content, QString const& reader)
{
    QString const fault = XmlDocumentReader::DepthFault(content);
    if (fault.isEmpty())
        return false;
    LOG_WARN(reader << ": XML document refused: " << fault);
    return true;
}

} // namespace

QString XmlDocumentReader::TextTheBuilderReads(QByteArray const& content)
{
    QBuffer buffer;
    buffer.setData(content);
    QString text;
    text.reserve(content.size());
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    QXmlInputSource source(&buffer);
    // The builder's reader ends the document at the first chunk that decodes to nothing.
    for (QString chunk = source.data(); !chunk.isEmpty(); chunk = source.data())
    {
        text += chunk;
        source.fetchData();
    }
    QT_WARNING_POP
    return text;
}

QString XmlDocumentReader::StreamingFault(QString const& text)
{
    QString const declarationFault = XmlDocumentType::Fault(text);
    if (!declarationFault.isEmpty())
        return declarationFault;
    return XmlMarkupDepth::AttributeFault(text, MaxAttributes);
}

QString XmlDocumentReader::DepthFault(QByteArray const& content)
{
    bool canceled = false;
    return StreamedDepthFault(TextTheBuilderReads(content), Delegate<bool()>(), &canceled);
}

QString XmlDocumentReader::DepthFault(QString const& content)
{
    bool canceled = false;
    return StreamedDepthFault(content, Delegate<bool()>(), &canceled);
}

QString XmlDocumentReader::DepthFault(QString const& content, Delegate<bool()> const& isCanceled, bool* canceled)
{
    return StreamedDepthFault(content, isCanceled, canceled);
}

bool XmlDocumentReader::SetContent(QDomDocument& document, QByteArray const& content, QString const& reader,
                                   bool namespaceProcessing)
{
    return !Refused(content, reader) && document.setContent(content, namespaceProcessing);
}

bool XmlDocumentReader::SetContent(QDomDocument& document, QString const& content, QString const& reader)
{
    return !Refused(content, reader) && document.setContent(content);
}

} // namespace System
} // namespace Zorv

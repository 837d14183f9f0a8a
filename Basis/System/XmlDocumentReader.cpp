#include "Basis/System/XmlDocumentReader.h"

#include "Basis/System/Logger.h"

#include <QXmlStreamReader>

namespace Zorv {
namespace System {

namespace {

bool DepthAcceptable(QXmlStreamReader& stream)
{
    int depth = 0;
    while (!stream.atEnd())
    {
        QXmlStreamReader::TokenType const token = stream.readNext();
        if (token == QXmlStreamReader::StartElement && ++depth > XmlDocumentReader::MaxDepth)
            return false;
        if (token == QXmlStreamReader::EndElement)
            --depth;
    }
    return true;
}

template <typename Content>
bool Refused(Content const& content, QString const& reader)
{
    if (XmlDocumentReader::IsDepthAcceptable(content))
        return false;
    LOG_WARN(reader << ": XML document refused: elements nested deeper than " << XmlDocumentReader::MaxDepth);
    return true;
}

} // namespace

bool XmlDocumentReader::IsDepthAcceptable(QByteArray const& content)
{
    QXmlStreamReader stream(content);
    return DepthAcceptable(stream);
}

bool XmlDocumentReader::IsDepthAcceptable(QString const& content)
{
    QXmlStreamReader stream(content);
    return DepthAcceptable(stream);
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

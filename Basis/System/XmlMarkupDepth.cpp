#include "Basis/System/XmlMarkupDepth.h"

#include "Basis/System/XmlDocumentType.h"
#include "Basis/System/XmlTextScan.h"

namespace Zorv {
namespace System {

namespace {

using namespace XmlTextScan;

// The position after the quoted value whose quote is at from.
int AfterQuoted(QString const& text, int from)
{
    int const at = text.indexOf(text.at(from), from + 1);
    return at < 0 ? NoEnd : at + 1;
}

bool IsQuote(QChar character)
{
    return character == '"' || character == '\'';
}

// The position after the '>' of the tag whose name starts at from; quoted
// values may hold '<' and '>'. Each '=' outside them gives an attribute.
int AfterTag(QString const& text, int from, bool& closesItself, int& attributes)
{
    for (int i = from; i != NoEnd && i < text.size();)
    {
        QChar const character = text.at(i);
        if (IsQuote(character))
        {
            i = AfterQuoted(text, i);
        }
        else if (character == '>')
        {
            closesItself = text.at(i - 1) == '/';
            return i + 1;
        }
        else
        {
            attributes += character == '=';
            ++i;
        }
    }
    return NoEnd;
}

// The position after the comment, CDATA section or processing instruction
// at open; open itself when none is there.
int AfterSkipped(QString const& text, int open)
{
    if (MarkAt(text, open, QLatin1String("<!--")))
        return AfterMark(text, open + 4, QLatin1String("-->"));
    if (MarkAt(text, open, QLatin1String("<![CDATA[")))
        return AfterMark(text, open + 9, QLatin1String("]]>"));
    if (MarkAt(text, open, QLatin1String("<?")))
        return AfterMark(text, open + 2, QLatin1String("?>"));
    return open;
}

} // namespace

QString XmlMarkupDepth::Fault(QString const& text, int maxDepth)
{
    int depth = 0;
    // A construct without its end holds the rest of the text, where no element opens.
    for (int open = text.indexOf('<'); open != NoEnd; open = open == NoEnd ? NoEnd : text.indexOf('<', open))
    {
        int attributes = 0;
        int const skipped = AfterSkipped(text, open);
        if (skipped != open)
        {
            open = skipped;
        }
        else if (MarkAt(text, open, QLatin1String("<!DOCTYPE")))
        {
            open = XmlDocumentType::End(text, open);
        }
        else if (MarkAt(text, open, QLatin1String("<!")))
        {
            return "a declaration a count of the markup does not know" + AtLineOf(text, open);
        }
        else if (MarkAt(text, open, QLatin1String("</")))
        {
            bool closesItself = false;
            open = AfterTag(text, open + 2, closesItself, attributes);
            // More end tags than start tags end the reader's document; the count stays whole.
            depth = qMax(0, depth - 1);
        }
        else
        {
            bool closesItself = false;
            int const next = AfterTag(text, open + 1, closesItself, attributes);
            // An empty element is a level too, as the builder makes it.
            if (next != NoEnd && depth + 1 > maxDepth)
                return "elements nested deeper than " + QString::number(maxDepth) + AtLineOf(text, open);
            depth += next != NoEnd && !closesItself;
            open = next;
        }
    }
    return QString();
}

QString XmlMarkupDepth::AttributeFault(QString const& text, int maxAttributes)
{
    for (int open = text.indexOf('<'); open != NoEnd; open = open == NoEnd ? NoEnd : text.indexOf('<', open))
    {
        int const skipped = AfterSkipped(text, open);
        if (skipped != open)
        {
            open = skipped;
            continue;
        }
        bool closesItself = false;
        int attributes = 0;
        int const next = AfterTag(text, open + 1, closesItself, attributes);
        if (attributes > maxAttributes)
            return "a tag of more than " + QString::number(maxAttributes) + " attributes" + AtLineOf(text, open);
        open = next;
    }
    return QString();
}

} // namespace System
} // namespace Zorv

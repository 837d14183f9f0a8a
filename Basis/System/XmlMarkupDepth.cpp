#include "Basis/System/XmlMarkupDepth.h"

namespace Zorv {
namespace System {

namespace {

int const NoEnd = -1;

bool MarkAt(QString const& text, int position, QLatin1String mark)
{
    return text.midRef(position, mark.size()) == mark;
}

// The position after the first end mark at or after from.
int AfterMark(QString const& text, int from, QLatin1String end)
{
    int const at = text.indexOf(end, from);
    return at < 0 ? NoEnd : at + end.size();
}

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

// The position after the document type whose name starts at from: quoted
// identifiers, then the internal subset in brackets, whose comments,
// processing instructions and quoted values may hold ']' and '>'.
int AfterDocumentType(QString const& text, int from, bool& declaresEntities)
{
    bool inSubset = false;
    for (int i = from; i != NoEnd && i < text.size();)
    {
        QChar const character = text.at(i);
        if (IsQuote(character))
            i = AfterQuoted(text, i);
        else if (inSubset && MarkAt(text, i, QLatin1String("<!--")))
            i = AfterMark(text, i + 4, QLatin1String("-->"));
        else if (inSubset && MarkAt(text, i, QLatin1String("<?")))
            i = AfterMark(text, i + 2, QLatin1String("?>"));
        else if (!inSubset && character == '>')
            return i + 1;
        else
        {
            declaresEntities = declaresEntities || (inSubset && MarkAt(text, i, QLatin1String("<!ENTITY")));
            inSubset = (inSubset || character == '[') && character != ']';
            ++i;
        }
    }
    return NoEnd;
}

QString AtLineOf(QString const& text, int position)
{
    return " at line " + QString::number(text.leftRef(position).count('\n') + 1);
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
            bool declaresEntities = false;
            int const next = AfterDocumentType(text, open + 9, declaresEntities);
            if (declaresEntities)
                return "entities declared, whose text a count of the markup does not expand" + AtLineOf(text, open);
            open = next;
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
            if (next != NoEnd && !closesItself && ++depth > maxDepth)
                return "elements nested deeper than " + QString::number(maxDepth) + AtLineOf(text, open);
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

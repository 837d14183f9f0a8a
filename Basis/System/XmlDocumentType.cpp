#include "Basis/System/XmlDocumentType.h"

#include "Basis/System/XmlTextScan.h"

namespace Zorv {
namespace System {

namespace {

using namespace XmlTextScan;

QLatin1String const Mark("<!DOCTYPE");

bool IsXmlSpace(QChar character)
{
    return character == ' ' || character == '\t' || character == '\n' || character == '\r';
}

int AfterSpace(QString const& text, int from)
{
    while (from < text.size() && IsXmlSpace(text.at(from)))
        ++from;
    return from;
}

// Past at least one white space character; NoEnd where there is none.
int AfterRequiredSpace(QString const& text, int from)
{
    int const after = AfterSpace(text, from);
    return after == from ? NoEnd : after;
}

// Past the quoted literal at from; NoEnd where none is there or it has no end.
int AfterLiteral(QString const& text, int from)
{
    if (from == NoEnd || from >= text.size() || (text.at(from) != '"' && text.at(from) != '\''))
        return NoEnd;
    int const end = text.indexOf(text.at(from), from + 1);
    return end < 0 ? NoEnd : end + 1;
}

// Past the external id at from: its keyword and quoted literals, which may
// hold '[' and '>'; from itself when none is there.
int AfterExternalId(QString const& text, int from)
{
    if (MarkAt(text, from, QLatin1String("SYSTEM")))
        return AfterLiteral(text, AfterRequiredSpace(text, from + 6));
    if (!MarkAt(text, from, QLatin1String("PUBLIC")))
        return from;
    int const publicId = AfterLiteral(text, AfterRequiredSpace(text, from + 6));
    return publicId == NoEnd ? NoEnd : AfterLiteral(text, AfterRequiredSpace(text, publicId));
}

// Where the prolog's document type declaration starts: past a byte order
// mark, white space, processing instructions (the XML declaration one of
// them) and comments; NoEnd where the prolog holds none.
int DeclarationInProlog(QString const& text)
{
    int i = AfterSpace(text, text.startsWith(QChar(0xfeff)) ? 1 : 0);
    while (!MarkAt(text, i, Mark))
    {
        int const end = MarkAt(text, i, QLatin1String("<?"))     ? AfterMark(text, i + 2, QLatin1String("?>"))
                        : MarkAt(text, i, QLatin1String("<!--")) ? AfterMark(text, i + 4, QLatin1String("-->"))
                                                                 : NoEnd;
        if (end == NoEnd)
            return NoEnd;
        i = AfterSpace(text, end);
    }
    return i;
}

// The declaration's name, then its external id: past them an internal
// subset or the end.
int AfterNameAndId(QString const& text, int from)
{
    int i = AfterRequiredSpace(text, from + Mark.size());
    int const name = i;
    while (i != NoEnd && i < text.size() && !IsXmlSpace(text.at(i)) && text.at(i) != '[' && text.at(i) != '>' &&
           text.at(i) != '"' && text.at(i) != '\'')
        ++i;
    if (i == NoEnd || i == name)
        return NoEnd;
    int const afterName = AfterSpace(text, i);
    // A keyword follows white space only; a name running into it is part of the name.
    int const afterId = afterName == i ? i : AfterExternalId(text, afterName);
    return afterId == NoEnd ? NoEnd : AfterSpace(text, afterId);
}

QString Misplaced(QString const& text, int at)
{
    return "\"<!DOCTYPE\" other than the prolog's document type declaration" + AtLineOf(text, at);
}

} // namespace

int XmlDocumentType::End(QString const& text, int from)
{
    int const end = AfterNameAndId(text, from);
    return end != NoEnd && end < text.size() && text.at(end) == '>' ? end + 1 : NoEnd;
}

QString XmlDocumentType::Fault(QString const& text)
{
    int const first = text.indexOf(Mark);
    if (first < 0)
        return QString();
    if (DeclarationInProlog(text) != first)
        return Misplaced(text, first);
    int const afterId = AfterNameAndId(text, first);
    if (afterId != NoEnd && afterId < text.size() && text.at(afterId) == '[')
        return "a document type declaration with an internal subset" + AtLineOf(text, first);
    if (End(text, first) == NoEnd)
        return "a document type declaration that cannot be read" + AtLineOf(text, first);
    // Its literals included: the one declaration is the only place the mark may stand.
    int const other = text.indexOf(Mark, first + 1);
    return other < 0 ? QString() : Misplaced(text, other);
}

} // namespace System
} // namespace Zorv

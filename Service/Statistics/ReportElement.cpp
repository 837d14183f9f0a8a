/*
 * Builds indented XML in a string builder, where constructing an element writes its opening tag
 * and destroying it writes the closing one. The nesting level lives in the shared document, so
 * elements must end in the reverse order of their creation, as nested scopes make them do. The
 * Write helpers open a Value element, append its text and let the scope close it.
 */
#include "Service/Statistics/ReportElement.h"

#include <QVector>

namespace Zorv {
namespace Statistics {

namespace {

bool IsXmlCharacter(char32_t code)
{
    if (code < 0x20)
        return code == 0x09 || code == 0x0A || code == 0x0D;
    return code < 0xD800 || (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
}

} // namespace

ReportElement::ReportElement(ReportDocument& document, QString const& name, Kind kind)
    : document_(document), name_(name), kind_(kind)
{
    Indent();
    document_.text << "<" << name_;
    afterName_ = document_.text.GetLength();
    document_.text << ">";
    if (kind_ == Container)
    {
        document_.text.WriteLine();
        ++document_.level;
    }
    afterOpening_ = document_.text.GetLength();
}

ReportElement::~ReportElement()
{
    System::StringBuilder& text = document_.text;
    if (kind_ == Container)
        --document_.level;
    // Nothing was appended since the opening. For the name "A" at level 0 the two lengths are 2
    // and 3, so one character is cut; a container loses its line break too.
    if (text.GetLength() == afterOpening_)
    {
        text.Remove(afterName_, afterOpening_ - afterName_) << "/>";
    }
    else
    {
        if (kind_ == Container)
            Indent();
        text << "</" << name_ << ">";
    }
    text.WriteLine();
}

void ReportElement::Indent()
{
    for (int i = 0; i < document_.level; ++i)
        document_.text << document_.indentationUnit;
}

QString ReportElement::Escape(QString const& text)
{
    QString kept;
    kept.reserve(text.size());
    for (char32_t const code : text.toUcs4())
    {
        if (IsXmlCharacter(code))
            kept += QString::fromUcs4(&code, 1);
    }
    // "&" goes first, or the "&" of a fresh "&lt;" would be escaped again.
    return kept.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;");
}

void ReportElement::WriteText(ReportDocument& document, QString const& name, QString const& text)
{
    WriteVerbatim(document, name, Escape(text));
}

void ReportElement::WriteVerbatim(ReportDocument& document, QString const& name, QString const& text)
{
    ReportElement element(document, name, Value);
    document.text << text;
}

void ReportElement::WriteNumber(ReportDocument& document, QString const& name, long long value)
{
    ReportElement element(document, name, Value);
    document.text << value;
}

} // namespace Statistics
} // namespace Zorv

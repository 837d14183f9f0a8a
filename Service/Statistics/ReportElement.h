#pragma once

#include "Basis/System/StringBuilder.h"

#include <QString>

namespace Zorv {
namespace Statistics {

// The text of a report being written: each element on a line of its own, its
// line indented by the unit once per level of nesting.
struct ReportDocument
{
    System::StringBuilder& text;
    QString const indentationUnit;
    int level = 0;
};

// One element of a report, open for its lifetime: its value or children are
// written meanwhile, and the closing follows even when a failure leaves the
// scope. An element that received nothing collapses to "<Name/>".
class ReportElement
{
public:
    enum Kind
    {
        Value,     // opening, value and closing on one line
        Container, // children on the lines between, one level deeper
    };

    ReportElement(ReportDocument& document, QString const& name, Kind kind);
    ~ReportElement();
    ReportElement(ReportElement const&) = delete;
    ReportElement& operator=(ReportElement const&) = delete;

    // "&", "<" and ">" escaped, and the characters XML 1.0 cannot hold
    // dropped, so that no value can break the document.
    static QString Escape(QString const& text);

    static void WriteText(ReportDocument& document, QString const& name, QString const& text);
    // Dates and other texts of the report's own making, never escaped.
    static void WriteVerbatim(ReportDocument& document, QString const& name, QString const& text);
    static void WriteNumber(ReportDocument& document, QString const& name, long long value);

private:
    void Indent();

    ReportDocument& document_;
    QString const name_;
    Kind const kind_;
    int afterName_;
    int afterOpening_;
};

} // namespace Statistics
} // namespace Zorv

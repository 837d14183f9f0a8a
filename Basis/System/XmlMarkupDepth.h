#pragma once

#include <QString>

namespace Zorv {
namespace System {

// How deeply a text's elements nest, counted from its markup alone, so that a
// count goes on where a strict parser stops at an error a lenient reader reads
// past: tags opened minus tags closed, an empty element a level of its own,
// skipping comments, CDATA sections, processing instructions, the document
// type and the quoted values of attributes. It reads text that keeps
// XmlDocumentType's rule, so no declaration adds elements. One pass, nothing
// allocated but the fault.
class XmlMarkupDepth
{
public:
    // Empty when no element opens deeper than maxDepth; otherwise why the
    // count refuses: nesting past the bound, or markup it cannot count past
    // (a declaration it does not know). A construct without its end holds the
    // rest of the text.
    static QString Fault(QString const& text, int maxDepth);

    // Empty when no tag holds more than maxAttributes attributes, counted as
    // the '=' outside its quoted values; otherwise why not. A streaming
    // parser compares each attribute of a tag with every other.
    static QString AttributeFault(QString const& text, int maxAttributes);
};

} // namespace System
} // namespace Zorv

#pragma once

#include <QString>

namespace Zorv {
namespace System {

// The one rule for XML from outside the program: a document declares
// nothing. Whatever a count of declarations allowed, a reader found another
// form that makes it read far more than the document holds, and no honest
// peer sends an internal subset. So a document may hold at most one document
// type declaration, in its prolog, with no internal subset, and the text
// "<!DOCTYPE" nowhere else (comments and CDATA sections included); where the
// declaration cannot be read, the document is refused.
class XmlDocumentType
{
public:
    // Empty when the text keeps the rule; otherwise why not. One pass.
    static QString Fault(QString const& text);

    // The position after the declaration that starts at from, which passed
    // Fault; -1 when it cannot be read.
    static int End(QString const& text, int from);
};

} // namespace System
} // namespace Zorv

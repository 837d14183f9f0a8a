#pragma once

#include <QString>

namespace Zorv {
namespace System {

// What a document's declarations make its readers do. Each reference to an
// entity reads the entity's text again, through every entity that text refers
// to, the DOM builder compares every entity's text with every other's, and the
// streaming parser looks through every declared attribute at each element, so
// a small document can make its parsers read gigabytes: its declarations are
// bounded before any parser reads it. Counted from the text alone, where a
// count too high (a declaration in a comment) only makes the bound stricter.
class XmlDeclarationCost
{
public:
    static int const MaxEntities = 64;
    static int const MaxAttributeDeclarations = 64;
    // Characters the references may add: references times the longest entity
    // text; and looks at declared attributes: those times the tags.
    static int const MaxExpansion = 1 << 20;

    // Empty when the document declares no entities or its entities are
    // within the bounds and refer to no other entity, and it declares at most
    // MaxAttributeDeclarations attributes, within MaxExpansion looks; otherwise why not.
    static QString Fault(QString const& text);
};

} // namespace System
} // namespace Zorv

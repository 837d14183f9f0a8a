#pragma once

#include <QString>

namespace Zorv {
namespace System {

// What a document's entities make its readers do. Each reference to an entity
// reads the entity's text again, through every entity that text refers to, and
// the DOM builder compares every entity's text with every other's, so a small
// document can make its parsers read gigabytes: its declarations are bounded
// before any parser reads it. Counted from the text alone, where a count too
// high (a declaration in a comment) only makes the bound stricter.
class XmlEntityCost
{
public:
    static int const MaxEntities = 64;
    // Characters the references may add: references times the longest entity text.
    static int const MaxExpansion = 1 << 20;

    // Empty when the document declares no entities or its entities are
    // within the bounds and refer to no other entity; otherwise why not.
    static QString Fault(QString const& text);
};

} // namespace System
} // namespace Zorv

#pragma once

#include "TextTable.h"

// Code names text keys through the generated functions and members; a key
// written as a literal would miss a renamed or removed key without a compile
// error. This finds such literals that no table holds, and table keys that
// are looked up as literals.
class SourceKeyCheck
{
public:
    // Every string literal of the .cpp and .h files under folder that looks
    // like a key (a capitalised word, "_", more) and is no key of the tables,
    // and every key of the tables written as a literal in a LookupValue call.
    static void Check(QString const& folder, QList<TextTable> const& tables, QStringList& faults);
};

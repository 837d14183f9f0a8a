#pragma once

#include "Basis/System/Delegate.h"
#include "Service/Update/Private/CatalogueReader.h"

#include <QString>

namespace Zorv {
namespace Update {
namespace Private {

// What the registry copies out of a catalogue reader's kept text. Members
// nested in members hold each other's text, so copying each member's fields
// would copy the kept text once per enclosing member: in all the copies may
// come to the kept text's length, which members side by side never pass,
// and the cancel is asked before each copy that passes another
// CharactersPerCancelCheck characters, each copy counting one more.
class CatalogueCopies
{
public:
    static int const CharactersPerCancelCheck = 65536;

    CatalogueCopies(CatalogueReader const& document, System::Delegate<bool()> const& isCanceled);

    CatalogueReader const& Document() const { return document_; }
    // The span's text; false, and nothing copied, past the bound or at the
    // cancel.
    bool Copy(KeptSpan span, QString& text);
    bool IsPastBound() const { return isPastBound_; }
    bool IsCanceled() const { return isCanceled_; }

private:
    CatalogueReader const& document_;
    System::Delegate<bool()> const& cancel_;
    qint64 copied_ = 0;
    qint64 work_ = 0;
    bool isPastBound_ = false;
    bool isCanceled_ = false;
};

} // namespace Private
} // namespace Update
} // namespace Zorv

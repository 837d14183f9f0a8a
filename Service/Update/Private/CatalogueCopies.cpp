#include "Service/Update/Private/CatalogueCopies.h"

namespace Zorv {
namespace Update {
namespace Private {

CatalogueCopies::CatalogueCopies(CatalogueReader const& document, System::Delegate<bool()> const& isCanceled)
    : document_(document), cancel_(isCanceled)
{
}

bool CatalogueCopies::Copy(KeptSpan span, QString& text)
{
    qint64 const length = span.end - span.begin;
    if (copied_ + length > document_.GetKeptLength())
    {
        isPastBound_ = true;
        return false;
    }
    // A copy costs a character more than its text: many empty ones are work too.
    qint64 const work = work_ + length + 1;
    if (work / CharactersPerCancelCheck > work_ / CharactersPerCancelCheck && !cancel_.IsEmpty() && cancel_())
    {
        isCanceled_ = true;
        return false;
    }
    work_ = work;
    copied_ += length;
    text = document_.Text(span);
    return true;
}

} // namespace Private
} // namespace Update
} // namespace Zorv

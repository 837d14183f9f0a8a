#include "Basis/System/HttpReadBudget.h"

#include "Basis/System/HttpException.h"

namespace Zorv {
namespace System {

void HttpReadBudget::Take(long long bytes)
{
    if (bytes > bytes_ - read_)
    {
        // The connection received them all the same: the budget is spent.
        read_ = bytes_;
        throw HttpBudgetException(bytes_);
    }
    read_ += bytes;
}

} // namespace System
} // namespace Zorv

#include "Basis/System/HttpReadBudget.h"

#include "Basis/System/HttpException.h"

namespace Zorv {
namespace System {

void HttpReadBudget::Take(long long bytes)
{
    if (bytes > bytes_ - read_)
        throw HttpBudgetException(bytes_);
    read_ += bytes;
}

} // namespace System
} // namespace Zorv

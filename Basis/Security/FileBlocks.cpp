/*
 * Reads a device through one reused stack buffer, so memory use stays the same for any file size.
 */
#include "Basis/Security/FileBlocks.h"

namespace Zorv {
namespace Security {

bool ReadInBlocks(QIODevice& device, std::function<bool(char const*, qint64)> const& take,
                  System::Delegate<bool()> const& isCanceled)
{
    char buffer[FILE_BLOCK_BYTES];
    for (long long block = 0;; ++block)
    {
        // An empty delegate means nobody can cancel, so it is tested before the call.
        if (block % BLOCKS_PER_STOP_QUERY == 0 && !isCanceled.IsEmpty() && isCanceled())
            return false;
        qint64 const count = device.read(buffer, sizeof buffer);
        if (count <= 0)
            return true;
        if (!take(buffer, count))
            return false;
    }
}

} // namespace Security
} // namespace Zorv

#pragma once

#include "Basis/System/Delegate.h"

#include <QIODevice>
#include <functional>

namespace Zorv {
namespace Security {

// Whole-file reads for digests and signatures go in blocks of this size: a
// page, small enough for the stack, the size these reads always had.
constexpr qint64 FILE_BLOCK_BYTES = 4096;
// A stop is asked for before the first block and after every this many
// (1 MiB): a read of any size ends within milliseconds of it, while a query
// that takes its owner's lock is asked a thousand times per GB, not a
// quarter of a million.
constexpr int BLOCKS_PER_STOP_QUERY = 256;

// Hands the device's bytes to take, block by block, up to its end; false
// when isCanceled said so (the rest unread) or take refused a block.
bool ReadInBlocks(QIODevice& device, std::function<bool(char const*, qint64)> const& take,
                  System::Delegate<bool()> const& isCanceled);

} // namespace Security
} // namespace Zorv

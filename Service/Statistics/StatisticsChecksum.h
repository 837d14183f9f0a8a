#pragma once

#include <QByteArray>
#include <cstdint>

namespace Zorv {
namespace Statistics {

// The 32-bit checksum in front of the raw statistics file, the report files
// and the upload header; the statistics server computes the same.
class StatisticsChecksum
{
public:
    // Counted from the first byte of data.
    static uint32_t Compute(QByteArray const& data);
};

} // namespace Statistics
} // namespace Zorv

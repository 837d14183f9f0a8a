#include "Service/Statistics/StatisticsChecksum.h"

namespace Zorv {
namespace Statistics {

namespace {

// Our own constants; the statistics server shares them, so they never change.
uint32_t const Seed = 0x5A17C3E9u;
int const FirstModulus = 7;
int const FirstRemainder = 3;
int const SecondModulus = 11;
int const SecondRemainder = 5;
// Fewer than 32 bit positions, so that no byte is shifted out whole.
int const ShiftPeriod = 27;

} // namespace

uint32_t StatisticsChecksum::Compute(QByteArray const& data)
{
    uint32_t sum = Seed;
    for (int i = 0; i < data.size(); ++i)
    {
        bool const taken = i % FirstModulus == FirstRemainder || i % SecondModulus == SecondRemainder;
        uint32_t const value = taken ? static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(data[i])))
                                     : static_cast<uint32_t>(static_cast<uint8_t>(~data[i]));
        sum ^= value << (i % ShiftPeriod);
    }
    return sum;
}

} // namespace Statistics
} // namespace Zorv

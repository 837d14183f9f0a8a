#pragma once

namespace Zorv {
namespace Network {
namespace Private {
namespace Facilities {

// The clock of AT exchanges, in milliseconds: how long one read round waits for
// a first byte, and how long one second of a caller's time-out lasts.
// Process-wide and assignable so that tests make a silent modem cost milliseconds.
class AtTimeBase
{
public:
    AtTimeBase(int roundMilliseconds, int secondMilliseconds)
        : roundMilliseconds_(roundMilliseconds), secondMilliseconds_(secondMilliseconds)
    {
    }

    int GetRoundMilliseconds() const { return roundMilliseconds_; }
    int GetSecondMilliseconds() const { return secondMilliseconds_; }

    static AtTimeBase Default;

private:
    int roundMilliseconds_;
    int secondMilliseconds_;
};

} // namespace Facilities
} // namespace Private
} // namespace Network
} // namespace Zorv

#pragma once

#include "Basis/System/DateTime.h"

#include <QString>

namespace Zorv {
namespace Network {
namespace Private {
namespace Facilities {

// Walks the hex text of a PDU field by field. A field that the text does not
// hold whole, or a length beyond its limit, marks the reader failed; later
// reads then give 0 or empty values and do not move.
class PduReader
{
public:
    explicit PduReader(QString const& pdu) : pdu_(pdu), position_(0), failure_(nullptr) {}

    unsigned char ReadOctet();
    // An address field of at most maxDigits semi-octets.
    QString ReadAddress(int maxDigits);
    System::DateTime ReadTimestamp();
    void SkipOctets(int count);
    // The hex text of the next count octets, which must be there.
    QString ReadHex(int count);

    int GetPosition() const { return position_; }
    int GetRemainingOctets() const { return (pdu_.size() - position_) / 2; }
    bool IsFailed() const { return failure_ != nullptr; }
    char const* GetFailure() const { return failure_; }
    void Fail(char const* reason);

private:
    bool Take(int characters);

    QString const& pdu_;
    int position_;
    char const* failure_;
};

} // namespace Facilities
} // namespace Private
} // namespace Network
} // namespace Zorv

#pragma once

#include "Basis/System/HttpTimeouts.h"

#include <QString>

namespace Zorv {
namespace System {
class PlainTextProperties;
}
namespace Network {
namespace Private {
namespace Facilities {

class HttpBasedCommandController;
class HilinkRequests;

// One poll of a HiLink modem: up to eight reads, in a fixed order, turned into
// the property keys the device reads. The last answer of each read is kept
// for the trace of a poll the device could not use.
class HilinkPoll
{
public:
    HilinkPoll(HttpBasedCommandController& owner, HilinkRequests& requests) : owner_(owner), requests_(requests) {}

    // True when "State" holds a state the device can use; properties merged
    // before a failure or an early stop stay.
    bool TryFetchPolledProperties(System::PlainTextProperties& properties, System::HttpTimeouts const& timeouts,
                                  bool reportFailures);
    // The answers of the reads that succeeded in the last poll, into the log.
    void TraceLastContent();

private:
    enum Record
    {
        MonitoringStatus,
        PinStatus,
        CurrentNetwork,
        TrafficStatistics,
        DeviceInformation,
        NetworkMode,
        Notifications,
        Registration,
        RecordCount
    };

    struct AnswerRecord
    {
        bool present = false;
        QString content;
    };

    // The read's answer as properties; false when it failed or did not parse.
    bool Read(Record record, System::HttpTimeouts const& timeouts, bool reportFailures,
              System::PlainTextProperties& answer);

    HttpBasedCommandController& owner_;
    HilinkRequests& requests_;
    AnswerRecord records_[RecordCount];
};

} // namespace Facilities
} // namespace Private
} // namespace Network
} // namespace Zorv

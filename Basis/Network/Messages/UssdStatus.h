#pragma once

namespace Zorv {
namespace Network {
namespace Messages {

// The status of a USSD answer: 0 to 5 are the first parameter of the "+CUSD"
// result of 3GPP TS 27.007; 6 stands for any other code.
enum USSD_STATUS : int
{
    USSD_STATUS_NoActionRequired = 0,
    USSD_STATUS_ActionRequired = 1,
    USSD_STATUS_TerminatedByNetwork = 2,
    USSD_STATUS_OtherClientResponded = 3,
    USSD_STATUS_NotSupported = 4,
    USSD_STATUS_NetworkTimeout = 5,
    USSD_STATUS_Other = 6
};

} // namespace Messages
} // namespace Network
} // namespace Zorv

#pragma once

namespace Zorv {
namespace Support {
namespace GuiUnits {

// The summary form's state; 1 and 2 are the progress states.
enum SUMMARY_STATE : int
{
    SUMMARY_STATE_Idle = 0,
    SUMMARY_STATE_Collecting = 1,
    SUMMARY_STATE_Sending = 2,
    SUMMARY_STATE_SendingFailed = 3,
    SUMMARY_STATE_SendingCanceled = 4,
    SUMMARY_STATE_SendingResult = 5
};

} // namespace GuiUnits
} // namespace Support
} // namespace Zorv

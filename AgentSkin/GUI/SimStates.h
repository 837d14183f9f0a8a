#pragma once

namespace Zorv {
namespace GUI {

// Whether the service runs and the device has a SIM it can use: not absent,
// switched off by hardware, without a SIM, locked behind a code, or denied.
// The PIN forms and the message forms send requests only then.
bool StatesAllowSimUse(int appState, int mainState);

} // namespace GUI
} // namespace Zorv

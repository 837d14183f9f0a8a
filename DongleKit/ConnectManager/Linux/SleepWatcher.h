#pragma once

// Ends the data session before the host sleeps: holds a "delay" sleep
// inhibitor of the login manager and, on its PrepareForSleep notice, calls the
// stop target, then releases the inhibitor so that the sleep goes on. The
// kit never vetoes a sleep; after waking it takes a new inhibitor.

// What the watcher calls before the sleep (the form variant's session stop).
using SleepStopTarget = void (*)();

// Registers once (a second registration keeps the first); false when the
// system bus or the login manager cannot be reached.
bool registerSystemPowerNotif(SleepStopTarget stopTarget);
// Undoes the registration when there is one; its thread has ended on return.
void unRegisterSystemPowerNotif();

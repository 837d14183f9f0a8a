#pragma once

#include "Basis/System/ProgramSpawn.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>

namespace Zorv {
namespace System {

// Starts a program that runs on by itself, in a session of its own, spawned as
// SpawnProgram does; a thread of its own reaps it, however long it runs, and
// hands its wait status to ended there. With a time limit, one that runs longer
// is ended with its process group by SIGKILL and logged. False (and logged) when
// it could not be started.
bool StartDetachedProgram(QString const& program, QStringList const& arguments,
                          std::function<void(int waitStatus)> const& ended = {},
                          std::chrono::milliseconds timeLimit = std::chrono::milliseconds::zero(),
                          SpawnTermination termination = SpawnTermination::Default);

} // namespace System
} // namespace Zorv

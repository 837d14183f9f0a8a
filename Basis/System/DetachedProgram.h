#pragma once

#include <QString>
#include <QStringList>

namespace Zorv {
namespace System {

// Starts a program that runs on by itself, in a session of its own, spawned as
// SpawnProgram does; a thread of its own reaps it. False (and logged) when it
// could not be started.
bool StartDetachedProgram(QString const& program, QStringList const& arguments);

} // namespace System
} // namespace Zorv

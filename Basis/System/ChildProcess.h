#pragma once

#include <QProcess>

namespace Zorv {
namespace System {

// A process started by one of the system's programs. The service blocks SIGTERM
// in all its threads and a child would inherit that mask through exec, so the
// child starts with no signal blocked and still stops on SIGTERM.
class ChildProcess : public QProcess
{
protected:
    void setupChildProcess() override;
};

} // namespace System
} // namespace Zorv

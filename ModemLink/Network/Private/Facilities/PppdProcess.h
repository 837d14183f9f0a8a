#pragma once

#include "ModemLink/Network/Private/Facilities/PppdRunFolder.h"

#include <QString>
#include <QStringList>
#include <chrono>
#include <memory>
#include <mutex>
#include <sys/types.h>

namespace Zorv {
namespace Network {
namespace Private {
namespace Facilities {

// One pppd child: started with an argument list and a minimal environment, its
// service-manager notifications read from a datagram socket in its run folder
// (only those its own pid sends count), stopped with SIGTERM and then SIGKILL,
// and always reaped. The run folder goes when the object goes.
class PppdProcess
{
public:
    struct Event
    {
        enum Kind
        {
            Ready,
            // A notification from another process; value is its pid.
            ForeignNotice,
            // value is the wait status.
            Exited
        };
        Kind kind;
        int value;
    };

    explicit PppdProcess(std::unique_ptr<PppdRunFolder> folder);
    ~PppdProcess();
    PppdProcess(PppdProcess const&) = delete;
    PppdProcess& operator=(PppdProcess const&) = delete;

    // False (logged) when the socket or the process could not be made.
    bool Start(QString const& program, QStringList const& arguments);
    pid_t GetPid() const { return pid_; }

    // Blocks until the next event; nothing may wait again after Exited.
    Event WaitEvent();
    // SIGTERM now, SIGKILL when the grace period has passed; from any thread.
    void Stop(std::chrono::milliseconds grace);

    // Its meaning, in pppd's own terms.
    static QString DescribeExit(int waitStatus);

private:
    bool ReadNotice(Event* event);
    void KillGroup();

    std::unique_ptr<PppdRunFolder> folder_;
    pid_t pid_;
    int pidFd_;
    int noticeFd_;
    int wakeFd_;
    std::mutex mutex_;
    bool killPending_;
    std::chrono::steady_clock::time_point killAt_;
};

} // namespace Facilities
} // namespace Private
} // namespace Network
} // namespace Zorv

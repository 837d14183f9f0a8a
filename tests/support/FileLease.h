#pragma once

#include <QString>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace Zorv {
namespace Testing {

// A write lease on a file (the holder must be root or its owner): another
// process's open of the file blocks until the lease goes, so a test holds a
// program at that open and sees that it got there.
class FileLease
{
public:
    FileLease() = default;
    FileLease(FileLease const&) = delete;
    FileLease& operator=(FileLease const&) = delete;
    ~FileLease() { Release(); }

    // False while the file is missing or open elsewhere.
    bool Take(QString const& path)
    {
        Release();
        // The break is seen by polling; no signal is wanted for it.
        std::signal(SIGIO, SIG_IGN);
        descriptor_ = ::open(path.toLocal8Bit().constData(), O_RDONLY | O_CLOEXEC);
        if (descriptor_ >= 0 && ::fcntl(descriptor_, F_SETLEASE, F_WRLCK) == 0)
            return true;
        Release();
        return false;
    }

    // Whether another process is waiting at its open of the file.
    bool IsWaitedFor() const { return descriptor_ >= 0 && ::fcntl(descriptor_, F_GETLEASE) != F_WRLCK; }

    void Release()
    {
        if (descriptor_ >= 0)
            ::close(descriptor_);
        descriptor_ = -1;
    }

private:
    int descriptor_ = -1;
};

} // namespace Testing
} // namespace Zorv

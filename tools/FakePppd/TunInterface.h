#pragma once

#include <QString>

namespace Zorv {
namespace Tools {

// A point-to-point TUN interface with the link's addresses, made only where it
// harms nothing: as root in a network namespace of its own. It goes with the
// object (or the process).
class TunInterface
{
public:
    TunInterface() : fd_(-1) {}
    ~TunInterface();
    TunInterface(TunInterface const&) = delete;
    TunInterface& operator=(TunInterface const&) = delete;

    static bool IsPrivateNetworkAllowed();
    // An error text, empty on success.
    QString Create(QString const& name, char const* localAddress, char const* peerAddress);
    // The interface's packets are read here; -1 without an interface.
    int GetFd() const { return fd_; }

private:
    int fd_;
};

} // namespace Tools
} // namespace Zorv

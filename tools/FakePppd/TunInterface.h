#pragma once

#include <QString>

namespace Zorv {
namespace Tools {

// A point-to-point TUN interface with the link's addresses, made only where it
// harms nothing: as root in a network namespace made for the run. It goes with
// the object (or the process).
class TunInterface
{
public:
    TunInterface() : fd_(-1) {}
    ~TunInterface();
    TunInterface(TunInterface const&) = delete;
    TunInterface& operator=(TunInterface const&) = delete;

    // The file holds what /proc/self/ns/net reads as in the namespace its
    // maker made for the run ("net:[4026532001]").
    static bool IsPrivateNetworkAllowed(QString const& namedNetworkFile);
    // An error text, empty on success.
    QString Create(QString const& name, char const* localAddress, char const* peerAddress);
    // The interface's packets are read here; -1 without an interface.
    int GetFd() const { return fd_; }

private:
    int fd_;
};

} // namespace Tools
} // namespace Zorv

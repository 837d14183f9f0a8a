#pragma once

#include <QString>

namespace Zorv {
namespace Testing {

// Network changes a test makes in a network namespace of its own, so that the
// machine's interfaces are never touched. Call from a forked child
// (ForkedChild): the namespace is the calling process's from then on.
class PrivateNetwork
{
public:
    // False with the reason when this process may not make one (not root, or
    // no namespaces in this kernel or container).
    static bool Enter(QString& reason);

    // A pair of virtual Ethernet interfaces; deleting either end removes both.
    static bool AddVethPair(QString const& name, QString const& peerName);
    static bool DeleteLink(QString const& name);
    // Moves the link into the network namespace of the open file (a
    // ChildNetwork's): it leaves this one and loses its addresses and state.
    static bool MoveLink(QString const& name, int namespaceFile);
    // Brings the link up or down (a veth end has a carrier while both ends are up).
    static bool SetLinkUp(QString const& name, bool up);
    // An IPv4 default route straight through the interface (no gateway); it must be up.
    static bool AddDefaultRoute(QString const& interfaceName);
    // Gives the interface this IPv4 address; "0.0.0.0" removes its address.
    static bool SetIpv4Address(QString const& interfaceName, QString const& address);
    // Writes the name of this process's network namespace to the file, where a
    // stand-in that changes links only in a namespace made for the run reads it
    // (FakePppd --help).
    static bool NameNamespace(QString const& file);
};

} // namespace Testing
} // namespace Zorv

#pragma once

namespace Zorv {
namespace System {
namespace Private {

// IPv4 addresses added to or removed from any interface, read from an
// rtnetlink socket of the caller's network namespace.
class AddressChangeWatch
{
public:
    // Armed at once: changes from now on wait in the socket.
    AddressChangeWatch();
    ~AddressChangeWatch();
    AddressChangeWatch(AddressChangeWatch const&) = delete;
    AddressChangeWatch& operator=(AddressChangeWatch const&) = delete;

    // -1 when the socket could not be set up (logged).
    int GetDescriptor() const { return socket_; }
    // The number of changes among the waiting messages; a lost overflow of
    // messages counts as one change.
    int Receive();

private:
    int socket_;
};

} // namespace Private
} // namespace System
} // namespace Zorv

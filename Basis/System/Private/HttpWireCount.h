#pragma once

#include <cstdint>
#include <map>

namespace Zorv {
namespace System {
namespace Private {

// The bytes an exchange's connections have received from the network, as the
// kernel counts them: what the user pays for, TLS records, chunk lines and
// whatever the HTTP library reads past or throws away included.
class HttpWireCount
{
public:
    HttpWireCount() = default;
    HttpWireCount(HttpWireCount const&) = delete;
    HttpWireCount& operator=(HttpWireCount const&) = delete;

    // A new socket of the exchange, counted from its first byte; -1 on failure.
    int Open(int family, int type, int protocol);
    // Counts the socket's last bytes, for TakeNew, and closes it.
    void Close(int socket);
    // The bytes received since the last call, over every socket the exchange opened.
    uint64_t TakeNew();

private:
    void Update(int socket, uint64_t& seen);

    std::map<int, uint64_t> seen_;
    uint64_t unclaimed_ = 0;
};

} // namespace Private
} // namespace System
} // namespace Zorv

#pragma once

#include <QString>

struct addrinfo;

namespace Zorv {
namespace System {
namespace Private {

// One host-name lookup with the system resolver.
class HttpResolver
{
public:
    explicit HttpResolver(QString const& host);
    ~HttpResolver();
    HttpResolver(HttpResolver const&) = delete;
    HttpResolver& operator=(HttpResolver const&) = delete;

    unsigned GetAddressCount() const;
    // The first IPv4 address in dotted decimal, or empty text.
    QString GetAddress() const;

private:
    addrinfo* addresses_;
};

} // namespace Private
} // namespace System
} // namespace Zorv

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
    using LookupFunction = int (*)(char const*, char const*, addrinfo const*, addrinfo**);

    explicit HttpResolver(QString const& host);
    ~HttpResolver();
    HttpResolver(HttpResolver const&) = delete;
    HttpResolver& operator=(HttpResolver const&) = delete;

    unsigned GetAddressCount() const;
    // The first IPv4 address in dotted decimal, or empty text.
    QString GetAddress() const;

    // Tests replace the system's lookup to hold it; null restores it.
    static void SetLookupFunction(LookupFunction lookup);

private:
    addrinfo* addresses_;
};

} // namespace Private
} // namespace System
} // namespace Zorv

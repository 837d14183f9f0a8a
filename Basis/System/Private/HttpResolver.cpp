#include "Basis/System/Private/HttpResolver.h"

#include <QUrl>
#include <arpa/inet.h>
#include <atomic>
#include <netdb.h>

namespace Zorv {
namespace System {
namespace Private {

namespace {
std::atomic<HttpResolver::LookupFunction> lookupFunction{nullptr};
}

HttpResolver::HttpResolver(QString const& host) : addresses_(nullptr)
{
    // Address literals have no ASCII-compatible form of their own.
    QByteArray ascii = QUrl::toAce(host);
    if (ascii.isEmpty())
        ascii = host.toLatin1();
    LookupFunction lookup = lookupFunction.load();
    if (lookup == nullptr)
        lookup = &getaddrinfo;
    if (ascii.isEmpty() || lookup(ascii.constData(), nullptr, nullptr, &addresses_) != 0)
        addresses_ = nullptr;
}

HttpResolver::~HttpResolver()
{
    if (addresses_ != nullptr)
        freeaddrinfo(addresses_);
}

unsigned HttpResolver::GetAddressCount() const
{
    unsigned count = 0;
    for (addrinfo const* entry = addresses_; entry != nullptr; entry = entry->ai_next)
        ++count;
    return count;
}

QString HttpResolver::GetAddress() const
{
    for (addrinfo const* entry = addresses_; entry != nullptr; entry = entry->ai_next)
    {
        if (entry->ai_family != AF_INET)
            continue;
        char text[INET_ADDRSTRLEN] = {};
        auto const* address = reinterpret_cast<sockaddr_in const*>(entry->ai_addr);
        if (inet_ntop(AF_INET, &address->sin_addr, text, sizeof text) != nullptr)
            return QString::fromLatin1(text);
    }
    return QString();
}

void HttpResolver::SetLookupFunction(LookupFunction lookup)
{
    lookupFunction.store(lookup);
}

} // namespace Private
} // namespace System
} // namespace Zorv

#pragma once

#include <QList>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QUrl>

namespace Zorv {
namespace Security {

// A cookie jar that servers cannot grow without end: it keeps at most a
// number of cookies per domain and in all, dropping expired ones and then the
// least recently set first, and a request, which carries the cookies of its
// host's name and of each parent domain, carries at most one domain's number
// of them.
class BoundedCookieJar : public QNetworkCookieJar
{
public:
    // The least a user agent must keep by RFC 6265 section 6.1.
    static constexpr int COOKIES_PER_DOMAIN = 50;
    static constexpr int COOKIES_IN_ALL = 3000;
    // Section 6.1's least per cookie, counted over name, value, domain and path:
    // the attributes a server can make long.
    static constexpr int MAXIMUM_COOKIE_BYTES = 4096;

    explicit BoundedCookieJar(QObject* parent = nullptr) : QNetworkCookieJar(parent) {}

    bool setCookiesFromUrl(QList<QNetworkCookie> const& cookies, QUrl const& url) override;
    // At most COOKIES_PER_DOMAIN: the host's own first, then each parent
    // domain's in turn, whatever order their replies came in.
    QList<QNetworkCookie> cookiesForUrl(QUrl const& url) const override;

protected:
    bool validateCookie(QNetworkCookie const& cookie, QUrl const& url) const override;

private:
    static bool IsShortEnough(QNetworkCookie const& cookie);
};

} // namespace Security
} // namespace Zorv

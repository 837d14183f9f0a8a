#include "Basis/Security/BoundedCookieJar.h"

#include <QDateTime>
#include <QHash>
#include <QHostAddress>
#include <QStringList>

#include <algorithm>

namespace Zorv {
namespace Security {

namespace {

// The name a cookie's domain stands for, set with a Domain attribute (".a.example")
// or without (host-only, "a.example"): a request to that name carries both.
QString DomainName(QNetworkCookie const& cookie)
{
    QString const domain = cookie.domain().toLower();
    return domain.startsWith('.') ? domain.mid(1) : domain;
}

} // namespace

QList<QNetworkCookie> BoundedCookieJar::cookiesForUrl(QUrl const& url) const
{
    QList<QNetworkCookie> const matching = QNetworkCookieJar::cookiesForUrl(url);
    if (matching.size() <= COOKIES_PER_DOMAIN)
        return matching;
    // Each domain is bounded alone, so the host's name and its parent domains
    // together can pass the bound. The most specific domain's go first, as
    // they are the ones set for this host rather than for its neighbours too;
    // every domain here is the host's name or a parent's, so a longer name is
    // a more specific one.
    QHash<QString, int> room;
    for (QNetworkCookie const& cookie : matching)
        ++room[DomainName(cookie)];
    QStringList domains = room.keys();
    std::sort(domains.begin(), domains.end(), [](QString const& a, QString const& b) { return a.size() > b.size(); });
    int left = COOKIES_PER_DOMAIN;
    for (QString const& domain : domains)
    {
        int& count = room[domain];
        count = std::min(count, left);
        left -= count;
    }
    // In the base jar's order, the partly fitting domain's first ones included.
    QList<QNetworkCookie> sent;
    for (QNetworkCookie const& cookie : matching)
    {
        int& count = room[DomainName(cookie)];
        if (count > 0)
        {
            --count;
            sent.append(cookie);
        }
    }
    return sent;
}

bool BoundedCookieJar::validateCookie(QNetworkCookie const& cookie, QUrl const& url) const
{
    // Qt matches an address's parts as it matches a name's labels, so 127.0.0.1
    // could set a cookie for ".0.0.1" that every address ending so receives, and
    // so could a name ending in such parts, as x.127.0.0.1 does: a domain that
    // reads as an address takes only the cookies that address sets for itself.
    bool const forAddress = !QHostAddress(url.host()).isNull() || !QHostAddress(DomainName(cookie)).isNull();
    if (forAddress && cookie.domain() != url.host())
        return false;
    return QNetworkCookieJar::validateCookie(cookie, url);
}

bool BoundedCookieJar::IsShortEnough(QNetworkCookie const& cookie)
{
    return cookie.name().size() + cookie.value().size() + cookie.domain().toUtf8().size() +
               cookie.path().toUtf8().size() <=
           MAXIMUM_COOKIE_BYTES;
}

bool BoundedCookieJar::setCookiesFromUrl(QList<QNetworkCookie> const& cookies, QUrl const& url)
{
    QList<QNetworkCookie> accepted;
    for (QNetworkCookie const& cookie : cookies)
    {
        // Measured as stored: without a Domain or Path it takes the reply's host
        // and folder. The base jar gets the cookie as the reply gave it, since a
        // second normalisation would make a host-only cookie one of its domain.
        QNetworkCookie stored = cookie;
        stored.normalize(url);
        if (IsShortEnough(stored))
            accepted.append(cookie);
    }
    // Only the last ones a single reply sets can stay.
    if (accepted.size() > COOKIES_IN_ALL)
        accepted.erase(accepted.begin(), accepted.end() - COOKIES_IN_ALL);
    bool const added = QNetworkCookieJar::setCookiesFromUrl(accepted, url);
    if (!added)
        return false;
    // The jar appends a cookie it sets, one set again included, so the newest are last.
    QList<QNetworkCookie> const all = allCookies();
    if (all.size() <= COOKIES_PER_DOMAIN)
        return true;
    // Each cookie counts toward the domain it is stored for alone, so that a
    // host's cookies never take its parent domain's place; what one request
    // carries of several domains is bounded when it is sent. One that expired
    // while kept is never sent again, so it goes before any live one.
    QDateTime const now = QDateTime::currentDateTimeUtc();
    QList<QNetworkCookie> kept;
    QHash<QString, int> perDomain;
    for (auto cookie = all.crbegin(); cookie != all.crend() && kept.size() < COOKIES_IN_ALL; ++cookie)
    {
        if (!cookie->isSessionCookie() && cookie->expirationDate() < now)
            continue;
        int& count = perDomain[DomainName(*cookie)];
        if (count < COOKIES_PER_DOMAIN)
        {
            ++count;
            kept.append(*cookie);
        }
    }
    if (kept.size() != all.size())
    {
        std::reverse(kept.begin(), kept.end());
        setAllCookies(kept);
    }
    return true;
}

} // namespace Security
} // namespace Zorv

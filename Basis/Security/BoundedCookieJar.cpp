#include "Basis/Security/BoundedCookieJar.h"

#include <QHash>
#include <QHostAddress>
#include <QPair>
#include <QSet>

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

// Whether a request to the host carries the cookie, on some path.
bool GoesToHost(QNetworkCookie const& cookie, QString const& host)
{
    QString const domain = cookie.domain().toLower();
    return domain == host || (domain.startsWith('.') && (host == domain.mid(1) || host.endsWith(domain)));
}

// What tells one stored cookie from another, as the base jar compares them.
using CookieIdentity = QPair<QByteArray, QPair<QString, QString>>;

CookieIdentity IdentityOf(QNetworkCookie const& cookie)
{
    return {cookie.name(), {cookie.domain(), cookie.path()}};
}

} // namespace

QList<QNetworkCookie> BoundedCookieJar::cookiesForUrl(QUrl const& url) const
{
    QList<QNetworkCookie> sent = QNetworkCookieJar::cookiesForUrl(url);
    if (sent.size() <= COOKIES_PER_DOMAIN)
        return sent;
    // Each reply bounds what goes to its own host only, so the parent domains'
    // replies that came after a host's own can add up past the bound for it:
    // the newest set go, in the order the base jar gave them.
    QSet<CookieIdentity> candidates;
    for (QNetworkCookie const& cookie : sent)
        candidates.insert(IdentityOf(cookie));
    QSet<CookieIdentity> newest;
    QList<QNetworkCookie> const all = allCookies();
    for (auto cookie = all.crbegin(); cookie != all.crend() && newest.size() < COOKIES_PER_DOMAIN; ++cookie)
    {
        CookieIdentity identity = IdentityOf(*cookie);
        if (candidates.contains(identity))
            newest.insert(std::move(identity));
    }
    sent.erase(std::remove_if(sent.begin(), sent.end(),
                              [&newest](QNetworkCookie const& cookie) { return !newest.contains(IdentityOf(cookie)); }),
               sent.end());
    return sent;
}

bool BoundedCookieJar::validateCookie(QNetworkCookie const& cookie, QUrl const& url) const
{
    // Qt matches an address's parts as it matches a name's labels, so 127.0.0.1
    // could set a cookie for ".0.0.1" that every address ending so receives.
    if (!QHostAddress(url.host()).isNull() && cookie.domain() != url.host())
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
    // A request carries the cookies of its host's name and of each parent
    // domain: those the replying host receives are bounded together as well.
    QString const host = url.host().toLower();
    int toHost = 0;
    QList<QNetworkCookie> kept;
    QHash<QString, int> perDomain;
    for (auto cookie = all.crbegin(); cookie != all.crend() && kept.size() < COOKIES_IN_ALL; ++cookie)
    {
        int& count = perDomain[DomainName(*cookie)];
        bool const goesToHost = GoesToHost(*cookie, host);
        if (count < COOKIES_PER_DOMAIN && (!goesToHost || toHost < COOKIES_PER_DOMAIN))
        {
            ++count;
            toHost += goesToHost ? 1 : 0;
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

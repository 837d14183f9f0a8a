#include "Basis/Security/BoundedCookieJar.h"

#include <QHash>

#include <algorithm>

namespace Zorv {
namespace Security {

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
        if (IsShortEnough(cookie))
            accepted.append(cookie);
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
    QList<QNetworkCookie> kept;
    QHash<QString, int> perDomain;
    for (auto cookie = all.crbegin(); cookie != all.crend() && kept.size() < COOKIES_IN_ALL; ++cookie)
    {
        int& count = perDomain[cookie->domain().toLower()];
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

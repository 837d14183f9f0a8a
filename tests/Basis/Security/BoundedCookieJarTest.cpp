#include "Basis/Security/BoundedCookieJar.h"

#include <QDateTime>
#include <functional>
#include <gtest/gtest.h>

using Zorv::Security::BoundedCookieJar;

namespace {

constexpr int PerDomain = BoundedCookieJar::COOKIES_PER_DOMAIN;
constexpr int InAll = BoundedCookieJar::COOKIES_IN_ALL;

QNetworkCookie Cookie(int name, QByteArray const& value = "v")
{
    return QNetworkCookie("c" + QByteArray::number(name), value);
}

QUrl Host(int host)
{
    return QUrl(QString("http://h%1.test/").arg(host));
}

// A path below every cookie's, a too long one's included.
QString const DeepPath = "/" + QString(BoundedCookieJar::MAXIMUM_COOKIE_BYTES, 'p');

QList<QNetworkCookie> Sent(BoundedCookieJar const& jar, int host)
{
    return jar.cookiesForUrl(Host(host).resolved(QUrl(DeepPath)));
}

// Sets cookies c<first>..c<last> of one host, each by a reply of its own.
void SetEach(BoundedCookieJar& jar, int host, int first, int last)
{
    for (int name = first; name <= last; ++name)
        jar.setCookiesFromUrl({Cookie(name)}, Host(host));
}

// Sets cookies c<first>..c<last> of one host by one reply.
void SetInOneReply(BoundedCookieJar& jar, int host, int first, int last)
{
    QList<QNetworkCookie> cookies;
    for (int name = first; name <= last; ++name)
        cookies.append(Cookie(name));
    jar.setCookiesFromUrl(cookies, Host(host));
}

bool Holds(BoundedCookieJar const& jar, int host, int name)
{
    for (QNetworkCookie const& cookie : Sent(jar, host))
        if (cookie.name() == Cookie(name).name())
            return true;
    return false;
}

struct JarCase
{
    char const* what;
    std::function<void(BoundedCookieJar&)> fill;
    int held;
    // Host and cookie names that must stay, and that must be gone.
    QList<QPair<int, int>> kept;
    QList<QPair<int, int>> dropped;
};

} // namespace

TEST(BoundedCookieJarTest, KeepsTheMostRecentlySetWithinEachBound)
{
    JarCase const cases[] = {
        {"a domain's oldest goes past its bound",
         [](BoundedCookieJar& jar) {
             SetEach(jar, 1, 0, 0);
             SetEach(jar, 0, 0, PerDomain);
         },
         PerDomain + 1, {{1, 0}, {0, 1}, {0, PerDomain}}, {{0, 0}}},
        {"one reply past a domain's bound keeps its last cookies",
         [](BoundedCookieJar& jar) { SetInOneReply(jar, 0, 0, PerDomain + 4); },
         PerDomain, {{0, 5}, {0, PerDomain + 4}}, {{0, 4}}},
        {"the jar's oldest goes past the bound in all",
         [](BoundedCookieJar& jar) {
             for (int host = 0; host < InAll / PerDomain; ++host)
                 SetInOneReply(jar, host, 0, PerDomain - 1);
             SetEach(jar, 0, PerDomain, PerDomain);
             SetEach(jar, InAll / PerDomain, 0, 0);
         },
         InAll, {{0, 2}, {0, PerDomain}, {1, 0}, {InAll / PerDomain, 0}}, {{0, 0}, {0, 1}}},
        {"a cookie set again counts as the newest",
         [](BoundedCookieJar& jar) {
             SetEach(jar, 0, 0, PerDomain - 1);
             SetEach(jar, 0, 0, 0);
             SetEach(jar, 0, PerDomain, PerDomain);
         },
         PerDomain, {{0, 0}, {0, PerDomain}}, {{0, 1}}},
        {"an expired cookie deletes its namesake and frees its place",
         [](BoundedCookieJar& jar) {
             SetEach(jar, 0, 0, PerDomain - 1);
             QNetworkCookie expired = Cookie(7);
             expired.setExpirationDate(QDateTime::currentDateTimeUtc().addDays(-1));
             jar.setCookiesFromUrl({expired}, Host(0));
             SetEach(jar, 0, PerDomain, PerDomain);
         },
         PerDomain, {{0, 0}, {0, PerDomain}}, {{0, 7}}},
        {"a cookie whose value or path is too long to keep is refused",
         [](BoundedCookieJar& jar) {
             int const room = BoundedCookieJar::MAXIMUM_COOKIE_BYTES - Cookie(1).name().size();
             QNetworkCookie longPath = Cookie(2, "");
             longPath.setPath(DeepPath);
             jar.setCookiesFromUrl({Cookie(0, QByteArray(room + 1, 'x')), Cookie(1, QByteArray(room, 'x')), longPath},
                                   Host(0));
         },
         1, {{0, 1}}, {{0, 0}, {0, 2}}},
    };
    for (JarCase const& jarCase : cases)
    {
        BoundedCookieJar jar;
        jarCase.fill(jar);
        int held = 0;
        for (int host = 0; host <= InAll / PerDomain; ++host)
            held += Sent(jar, host).size();
        EXPECT_EQ(held, jarCase.held) << jarCase.what;
        for (auto const& cookie : jarCase.kept)
            EXPECT_TRUE(Holds(jar, cookie.first, cookie.second))
                << jarCase.what << ": h" << cookie.first << " c" << cookie.second;
        for (auto const& cookie : jarCase.dropped)
            EXPECT_FALSE(Holds(jar, cookie.first, cookie.second))
                << jarCase.what << ": h" << cookie.first << " c" << cookie.second;
    }
}

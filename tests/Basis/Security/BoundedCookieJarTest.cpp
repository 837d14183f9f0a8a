#include "Basis/Security/BoundedCookieJar.h"
#include "tests/support/QtPrinters.h"

#include <QDateTime>
#include <QSet>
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

// What the size bound counts of a cookie as the jar keeps it.
int StoredBytes(QNetworkCookie const& cookie)
{
    return cookie.name().size() + cookie.value().size() + cookie.domain().toUtf8().size() +
           cookie.path().toUtf8().size();
}

// A jar whose stored cookies a case can age, as the time between replies would.
class AgingJar : public BoundedCookieJar
{
public:
    // Every host's cookie of that name.
    void Expire(int name)
    {
        QList<QNetworkCookie> all = allCookies();
        for (QNetworkCookie& cookie : all)
            if (cookie.name() == Cookie(name).name())
                cookie.setExpirationDate(QDateTime::currentDateTimeUtc().addDays(-1));
        setAllCookies(all);
    }
};

struct JarCase
{
    char const* what;
    std::function<void(AgingJar&)> fill;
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
        {"a cookie that expired while kept goes before a live one",
         [](AgingJar& jar) {
             SetEach(jar, 0, 0, PerDomain - 1);
             jar.Expire(7);
             SetEach(jar, 0, PerDomain, PerDomain);
         },
         PerDomain, {{0, 0}, {0, PerDomain}}, {{0, 7}}},
        {"a cookie that expired while kept goes before the jar's oldest live one",
         [](AgingJar& jar) {
             for (int host = 0; host < InAll / PerDomain; ++host)
                 SetInOneReply(jar, host, 0, PerDomain - 1);
             jar.Expire(7);
             SetEach(jar, InAll / PerDomain, 0, 0);
         },
         InAll - InAll / PerDomain + 1, {{0, 0}, {1, 0}, {InAll / PerDomain, 0}}, {{0, 7}}},
        {"a cookie whose value or path is too long to keep is refused",
         [](BoundedCookieJar& jar) {
             // Stored with the reply's host as its domain and "/" as its path.
             int const room = BoundedCookieJar::MAXIMUM_COOKIE_BYTES - Cookie(1).name().size() -
                              Host(0).host().size() - 1;
             QNetworkCookie longPath = Cookie(2, "");
             longPath.setPath(DeepPath);
             jar.setCookiesFromUrl({Cookie(0, QByteArray(room + 1, 'x')), Cookie(1, QByteArray(room, 'x')), longPath},
                                   Host(0));
         },
         1, {{0, 1}}, {{0, 0}, {0, 2}}},
        {"a Domain cookie's leading dot counts at the size bound",
         [](BoundedCookieJar& jar) {
             // Stored with "." and the reply's host as its domain.
             int const room = BoundedCookieJar::MAXIMUM_COOKIE_BYTES - Cookie(1).name().size() -
                              Host(0).host().size() - 2;
             QList<QNetworkCookie> reply = {Cookie(0, QByteArray(room + 1, 'x')), Cookie(1, QByteArray(room, 'x'))};
             for (QNetworkCookie& cookie : reply)
                 cookie.setDomain(Host(0).host());
             jar.setCookiesFromUrl(reply, Host(0));
         },
         1, {{0, 1}}, {{0, 0}}},
    };
    for (JarCase const& jarCase : cases)
    {
        AgingJar jar;
        jarCase.fill(jar);
        int held = 0;
        for (int host = 0; host <= InAll / PerDomain; ++host)
        {
            for (QNetworkCookie const& cookie : Sent(jar, host))
            {
                ++held;
                EXPECT_LE(StoredBytes(cookie), BoundedCookieJar::MAXIMUM_COOKIE_BYTES)
                    << jarCase.what << ": " << cookie.name().constData() << " for " << cookie.domain().toStdString();
            }
        }
        EXPECT_EQ(held, jarCase.held) << jarCase.what;
        for (auto const& cookie : jarCase.kept)
            EXPECT_TRUE(Holds(jar, cookie.first, cookie.second))
                << jarCase.what << ": h" << cookie.first << " c" << cookie.second;
        for (auto const& cookie : jarCase.dropped)
            EXPECT_FALSE(Holds(jar, cookie.first, cookie.second))
                << jarCase.what << ": h" << cookie.first << " c" << cookie.second;
    }
}

// Every request to a host carries the cookies of its name and of each parent
// domain, whether set with or without a Domain attribute: however its server
// and the parent domains' servers spread their cookies over them, and in
// whatever order they reply, a request to it carries a domain's bound, the
// host's own first, and within that bound what Qt's own jar carries.
TEST(BoundedCookieJarTest, ARequestCarriesADomainsBoundHoweverItsServersSpreadTheirCookies)
{
    struct Reply
    {
        QString host;
        // Empty for host-only cookies.
        QString domain;
        int cookies = PerDomain;
    };
    struct SpreadCase
    {
        char const* what;
        QString host;
        QList<Reply> replies;
        // How many of each reply's cookies, its first ones, a request to the host carries.
        QList<int> carried;
    };
    SpreadCase const cases[] = {
        {"host-only and with its own name as Domain", "a.b.test", {{"a.b.test", ""}, {"a.b.test", "a.b.test"}},
         {0, PerDomain}},
        {"with its name in another case and with a leading dot", "a.b.test",
         {{"a.b.test", "A.B.TEST"}, {"a.b.test", ".a.b.test"}}, {0, PerDomain}},
        {"over its parent domains", "a.b.test",
         {{"a.b.test", "a.b.test"}, {"a.b.test", "b.test"}, {"a.b.test", "test"}}, {PerDomain, 0, 0}},
        {"by each parent domain's server after its own, bottom up", "y.x.b.test",
         {{"y.x.b.test", "y.x.b.test"}, {"x.b.test", "x.b.test"}, {"b.test", "b.test"}}, {PerDomain, 0, 0}},
        {"by the parent's server and then host-only by a subdomain's, to the parent", "a.b.test",
         {{"a.b.test", "a.b.test"}, {"x.a.b.test", ""}}, {PerDomain, 0}},
        {"by the parent's server and then host-only by a subdomain's, to the subdomain", "x.a.b.test",
         {{"a.b.test", "a.b.test"}, {"x.a.b.test", ""}}, {0, PerDomain}},
        {"by the parent's server and then by a subdomain's with the parent as Domain", "a.b.test",
         {{"a.b.test", "a.b.test"}, {"x.a.b.test", "a.b.test"}}, {0, PerDomain}},
        {"a few of its own and a parent's that fit only partly", "y.x.b.test",
         {{"y.x.b.test", "y.x.b.test", 20}, {"x.b.test", "x.b.test"}, {"b.test", "b.test"}}, {20, PerDomain - 20, 0}},
        {"an address, host-only and with itself as Domain", "127.0.0.1",
         {{"127.0.0.1", ""}, {"127.0.0.1", "127.0.0.1"}}, {0, PerDomain}},
    };
    for (SpreadCase const& spreadCase : cases)
    {
        BoundedCookieJar jar;
        QNetworkCookieJar qtJar;
        QSet<QString> carried;
        for (int index = 0; index < spreadCase.replies.size(); ++index)
        {
            Reply const& reply = spreadCase.replies.at(index);
            QByteArray const attribute = reply.domain.isEmpty() ? QByteArray() : "; Domain=" + reply.domain.toUtf8();
            QList<QNetworkCookie> cookies;
            for (int name = 0; name < reply.cookies; ++name)
            {
                QByteArray const cookieName = "r" + QByteArray::number(index) + "c" + QByteArray::number(name);
                cookies += QNetworkCookie::parseCookies(cookieName + "=v" + attribute);
                if (name < spreadCase.carried.value(index))
                    carried.insert(cookieName);
            }
            QUrl const url("http://" + reply.host + "/");
            jar.setCookiesFromUrl(cookies, url);
            qtJar.setCookiesFromUrl(cookies, url);
        }
        QUrl const url("http://" + spreadCase.host + "/");
        QStringList sent;
        for (QNetworkCookie const& cookie : jar.cookiesForUrl(url))
            sent << cookie.name();
        EXPECT_EQ(sent.size(), PerDomain) << spreadCase.what;
        // In the order Qt's jar gives them.
        QStringList expected;
        for (QNetworkCookie const& cookie : qtJar.cookiesForUrl(url))
            if (carried.contains(cookie.name()))
                expected << cookie.name();
        EXPECT_EQ(sent.join(' ').toStdString(), expected.join(' ').toStdString()) << spreadCase.what;
    }
}

// A cookie set without a Domain goes back to the host that set it alone; with
// one, to that domain and the names under it.
TEST(BoundedCookieJarTest, ACookieGoesWhereItsServerPutIt)
{
    struct PlaceCase
    {
        char const* header;
        QString requestHost;
        // The domains of the cookies sent: none, or the one set, as stored.
        QStringList sentDomains;
    };
    PlaceCase const cases[] = {
        {"c=v", "a.test", {"a.test"}},
        {"c=v", "x.a.test", {}},
        {"c=v", "y.x.a.test", {}},
        {"c=v; Domain=a.test", "x.a.test", {".a.test"}},
    };
    for (PlaceCase const& placeCase : cases)
    {
        BoundedCookieJar jar;
        jar.setCookiesFromUrl(QNetworkCookie::parseCookies(placeCase.header), QUrl("http://a.test/"));
        QStringList sentDomains;
        for (QNetworkCookie const& cookie : jar.cookiesForUrl(QUrl("http://" + placeCase.requestHost + "/")))
            sentDomains << cookie.domain();
        EXPECT_EQ(sentDomains, placeCase.sentDomains)
            << placeCase.header << " to " << placeCase.requestHost.toStdString();
    }
}

// An address is no domain name: a cookie that an address sets for ".0.0.1", or
// that a name ending so (x.127.0.0.1) sets for ".0.0.1" or ".127.0.0.1", would
// go to every address ending so, another network's router included, and take
// the address's own cookies' places.
TEST(BoundedCookieJarTest, AnAddressGetsOnlyTheCookiesItSetsForItself)
{
    struct SetterCase
    {
        QString host;
        // The names of the cookies below that 127.0.0.1 is sent, in the order set.
        QStringList sent;
    };
    SetterCase const cases[] = {
        {"127.0.0.1", {"own", "e"}},
        {"x.127.0.0.1", {"own"}},
    };
    QUrl const address("http://127.0.0.1/");
    for (SetterCase const& setterCase : cases)
    {
        BoundedCookieJar jar;
        jar.setCookiesFromUrl(QNetworkCookie::parseCookies("own=v"), address);
        for (char const* header : {"a=v; Domain=.0.0.1", "b=v; Domain=.0.1", "c=v; Domain=.1",
                                   "d=v; Domain=.127.0.0.1", "e=v; Domain=127.0.0.1"})
            jar.setCookiesFromUrl(QNetworkCookie::parseCookies(header), QUrl("http://" + setterCase.host + "/"));
        QStringList sent;
        for (QNetworkCookie const& cookie : jar.cookiesForUrl(address))
            sent << cookie.name();
        EXPECT_EQ(sent.join(' ').toStdString(), setterCase.sent.join(' ').toStdString())
            << setterCase.host.toStdString();
        for (char const* other : {"http://10.0.0.1/", "http://192.168.0.1/"})
            EXPECT_TRUE(jar.cookiesForUrl(QUrl(other)).isEmpty()) << setterCase.host.toStdString() << " to " << other;
    }
}

// A cookie without a Path takes its reply's folder, which a server can make
// long by a redirect: it counts against the size bound like a Path does.
TEST(BoundedCookieJarTest, ACookieWhosePathComesFromALongAddressIsRefused)
{
    for (QString const& folder : {QString("/short/"), DeepPath + "/"})
    {
        BoundedCookieJar jar;
        QUrl const url = Host(0).resolved(QUrl(folder + "page"));
        jar.setCookiesFromUrl({Cookie(0)}, url);
        EXPECT_EQ(jar.cookiesForUrl(url).size(), folder == DeepPath + "/" ? 0 : 1) << folder.size();
    }
}

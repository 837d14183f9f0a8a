/*
 * Calls the proxy's message, balance, network list and profile handlers directly, without a pipe.
 * They run on the test's own thread, so a result can be checked right after the call with no
 * RunUntil. What a handler did is read from three places: the App properties, the event units that
 * RecordEvent fills into units_ and unitArguments_, and the captured log. A recorder or watcher
 * sees what happens after it is added, so its position in a test decides which calls count.
 */
#include "tests/AgentCore/Communication/ServiceLinkFixture.h"

#include "Basis/System/LoggerText.h"

using namespace Zorv;
using namespace Zorv::Testing;
using MessagePtr = QSharedPointer<Network::Message>;

namespace {

class ServiceProxyMessageCallsTest : public ServiceLinkFixture
{
protected:
    static MessagePtr Sms(QString const& id, QString const& content)
    {
        return Network::Message::FromVariantMap({{"kind", 0}, {"messageId", id}, {"content", content}});
    }

    // The stored list as "id:content" texts; "-" for an absent entry.
    static QStringList Listed()
    {
        QStringList result;
        for (QVariant const& element : App().GetPropertyVariant("NetworkMessages").toList())
        {
            QVariantMap const map = element.toMap();
            result << (element.isValid() ? map["messageId"].toString() + ":" + map["content"].toString() : "-");
        }
        return result;
    }

    // A proxy of the test's own, whose handlers are called as the service's calls would call them.
    ServiceProxy handlers_;
};

TEST_F(ServiceProxyMessageCallsTest, MessageListChanges)
{
    for (char const* event :
         {"NetworkMessagesUpdated", "NetworkMessageAdded", "NetworkMessageUpdated", "NetworkMessageRemoved"})
        RecordEvent(QString("App.Events.") + event);
    LogCapture log;

    handlers_.ProcessNetworkMessageAdded(Sms("a", "1"));
    EXPECT_EQ(Listed(), QStringList{"a:1"});
    // Adding does not look for the id: a second "a" becomes a second entry at the end.
    handlers_.ProcessNetworkMessageAdded(Sms("a", "2"));
    EXPECT_EQ(Listed(), (QStringList{"a:1", "a:2"}));
    // An update replaces the first entry with that id, here "a:1", and leaves the duplicate behind
    // it alone.
    handlers_.ProcessNetworkMessageUpdated(Sms("a", "3"));
    EXPECT_EQ(Listed(), (QStringList{"a:3", "a:2"}));
    // Ids are compared with case, so "A" removes nothing. The following "a" removes the first
    // match, "a:3", and "a:2" remains; had "A" matched, the list would now be empty.
    handlers_.ProcessNetworkMessageRemoved("A");
    handlers_.ProcessNetworkMessageRemoved("a");
    EXPECT_EQ(Listed(), QStringList{"a:2"});

    // A list with an absent entry keeps it in place and never asks it for an id.
    handlers_.UpdateNetworkMessages({Sms("b", "1"), MessagePtr(), Sms("c", "1")});
    EXPECT_EQ(Listed(), (QStringList{"b:1", "-", "c:1"}));
    handlers_.ProcessNetworkMessageRemoved("c");
    EXPECT_EQ(Listed(), (QStringList{"b:1", "-"}));
    WatchProperties("App.Properties");
    // An unknown id neither adds the message nor writes the unchanged list again, so no
    // notification follows.
    handlers_.ProcessNetworkMessageUpdated(Sms("zz", "9"));
    EXPECT_TRUE(changes_.isEmpty());

    // A single-message call without a message changes nothing.
    units_.clear();
    handlers_.ProcessNetworkMessageAdded(MessagePtr());
    handlers_.ProcessNetworkMessageUpdated(MessagePtr());
    EXPECT_TRUE(units_.isEmpty());
    EXPECT_EQ(Listed(), (QStringList{"b:1", "-"}));
    EXPECT_TRUE(log.ReadAll().contains("WARN  ServiceProxy::ProcessNetworkMessageAdded: no message, ignored"));

    handlers_.UpdateNetworkMessages({});
    // An empty list is stored as a valid empty list, not as a removed property, and the event
    // passes it on in the same form.
    EXPECT_EQ(App().GetPropertyVariant("NetworkMessages"), QVariant(QVariantList()));
    EXPECT_EQ(unitArguments_.last(), QVariantList{QVariant(QVariantList())});
}

TEST_F(ServiceProxyMessageCallsTest, BalanceWritesNotifyEachOnItsOwn)
{
    handlers_.SetBalance("10.5", System::DateTime(1700000000));
    WatchProperties("App.Properties");
    // The amount is the same and the time is 100 seconds later, so the time alone notifies.
    handlers_.SetBalance("10.5", System::DateTime(1700000100));
    ASSERT_EQ(changes_.size(), 1);
    EXPECT_TRUE(changes_[0].startsWith("BalanceUpdateTime="));
}

TEST_F(ServiceProxyMessageCallsTest, NetworkListKeysAreDecimalTextsAndTheLogFollowsTheCodes)
{
    RecordEvent("App.Events.NetworkListRetrievalSucceeded");
    RecordEvent("App.Events.NetworkListRetrievalFailed");
    LogCapture log;
    handlers_.ProcessNetworkListRetrievalCompleted(true, {{10u, "Ten"}, {9u, "Nine"}, {7u, "Seven"}});
    ASSERT_EQ(unitArguments_.size(), 1);
    QVariantMap const map = unitArguments_[0][0].toMap();
    // The keys are texts and sort as such, "10" before "7". The log below goes by the numeric
    // codes instead, 7, 9, 10, and so lists Seven, Nine, Ten.
    EXPECT_EQ(map.keys(), (QStringList{"10", "7", "9"}));
    EXPECT_TRUE(log.ReadAll().contains(
        "ServiceProxy::ProcessNetworkListRetrievalCompleted(isSucceeded = True, networks = Seven;Nine;Ten)"));
    // A failed retrieval raises its event without arguments, even though a list came with the
    // call.
    handlers_.ProcessNetworkListRetrievalCompleted(false, {{1u, "One"}});
    EXPECT_EQ(units_.last(), "NetworkListRetrievalFailed()");
    handlers_.ProcessNetworkListRetrievalCompleted(true, {});
    EXPECT_TRUE(log.ReadAll().contains("(isSucceeded = True, networks = )"));
}

TEST_F(ServiceProxyMessageCallsTest, PreferredWifiPasswordReachesSubscribersButNotTheLog)
{
    RecordEvent("App.Events.PreferredWifiNetworkFoundRaised");
    LogCapture log;
    handlers_.ProcessPreferredWifiNetworkFound("Home", "s3cret-pw", "Profile", "wlan0");
    // Subscribers get all four values, the password second; the log line leaves that one out.
    EXPECT_EQ(units_, QStringList{"PreferredWifiNetworkFoundRaised(Home,s3cret-pw,Profile,wlan0)"});
    EXPECT_TRUE(log.ReadAll().contains("ServiceProxy::ProcessPreferredWifiNetworkFound(networkName = Home, profileName "
                                       "= Profile, adapterGuid = wlan0)"));
    EXPECT_FALSE(log.ReadAll().contains("s3cret"));
}

TEST_F(ServiceProxyMessageCallsTest, ProfilesAndContentIds)
{
    Network::NetworkProfile profile;
    profile.id = "p1";
    WatchProperties("App.Properties");
    handlers_.NotifyNetworkProfileListUpdated({profile});
    // An equal list is no change, so one notification stands for both calls.
    handlers_.NotifyNetworkProfileListUpdated({profile});
    EXPECT_EQ(changes_.size(), 1);
    LogCapture log;
    handlers_.NotifyContentUpdated("/content", {});
    handlers_.NotifyContentUpdated("/content", {"a", "x.JsPlugins.ZorvWidgets.y"});
    EXPECT_TRUE(
        log.ReadAll().contains("ServiceProxy::NotifyContentUpdated(contentPath = /content, installedContentIds = )"));
    EXPECT_TRUE(log.ReadAll().contains("installedContentIds = a+x.JsPlugins.ZorvWidgets.y)"));
}

// A seat user's profile id reaches the agents of every user: the property
// takes it whole, the log a bounded part.
TEST_F(ServiceProxyMessageCallsTest, AnActivatedProfilesIdIsCutInTheLog)
{
    LogCapture log;
    QString const id(100000, 'p');
    handlers_.NotifyNetworkProfileActivated(id);
    EXPECT_EQ(App().GetPropertyVariant("CurrentNetworkProfileId").toString(), id);
    // A run one character longer than the limit must not occur in the log. The next check wants
    // the cut at exactly the limit, followed by the full length of 100000.
    EXPECT_FALSE(log.ReadAll().contains(QString(System::PeerTextLogLength + 1, 'p')));
    EXPECT_TRUE(log.ReadAll().contains("(networkProfileId = " + QString(System::PeerTextLogLength, 'p') +
                                       "... (100000 characters))"));
}

} // namespace

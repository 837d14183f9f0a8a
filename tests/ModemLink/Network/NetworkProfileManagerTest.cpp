/*
 * Drives a store of network profiles through its public calls and checks both the resulting state
 * and the events it raises. The fixture gives each of its tests a new store with an event log
 * attached; taking from the log returns the entries so far and empties it, so tests take once to
 * discard the setup's events and again to see those of the step under test. Entries are "list" and
 * "active", and their order is part of what is checked. The built-in automatic profile has the
 * empty id and is the active one in a new store.
 */
#include "ModemLink/Network/NetworkProfileManager.h"
#include "tests/ModemLink/Network/ProfileStoreSupport.h"
#include "tests/support/AssertRecorder.h"

#include <gtest/gtest.h>

using Zorv::Network::NetworkProfile;
using Zorv::Network::NetworkProfileManager;
using Zorv::Testing::MakeProfile;
using Zorv::Testing::ProfileEventLog;

namespace {

// Reduces profiles to their names in the given order, so one comparison checks both content and
// sorting. The built-in profile shows up as an empty string.
QStringList Names(QList<NetworkProfile> const& profiles)
{
    QStringList names;
    for (NetworkProfile const& profile : profiles)
        names << profile.name;
    return names;
}

// Custom profiles A, B, C, added in another order than they sort.
void AddThree(NetworkProfileManager& store)
{
    for (QString const& name : QStringList{"C", "A", "B"})
        store.AddChangeNetworkProfile(MakeProfile("id-" + name, name));
}

class NetworkProfileManagerTest : public testing::Test
{
protected:
    // Hides the free function of the same name, hence the :: in the call. The events of adding are
    // dropped here; B, added last, is left active.
    void AddThree()
    {
        ::AddThree(store);
        events.Take();
    }

    NetworkProfileManager store;
    // Declared after the store because it is constructed from it; members are built in this order
    // and destroyed in reverse.
    ProfileEventLog events{store};
};

} // namespace

TEST_F(NetworkProfileManagerTest, NewStoreOffersOnlyTheBuiltInAutomaticProfile)
{
    QList<NetworkProfile> const all = store.GetAllProfiles();
    ASSERT_EQ(all.size(), 1);
    NetworkProfile expected{QString()};
    expected.apn = "internet";
    expected.number = "*99#";
    EXPECT_EQ(all.first(), expected);
    EXPECT_EQ(store.GetActiveProfileId(), "");
    EXPECT_EQ(store.GetProfile(""), expected);

    // An unknown id yields a blank profile that is not automatic, so a caller can tell it from the
    // default one.
    NetworkProfile const unknown = store.GetProfile("missing");
    EXPECT_FALSE(unknown.IsAuto());
    EXPECT_NE(unknown.id, "missing");
    EXPECT_EQ(unknown.name + unknown.apn + unknown.number, "");
}

TEST_F(NetworkProfileManagerTest, CustomProfilesSortByCaseFoldedNameAfterTheDefault)
{
    for (QString const& name : QStringList{"beta", "Alpha", "gamma"})
        store.AddChangeNetworkProfile(MakeProfile(name, name));
    EXPECT_EQ(Names(store.GetSortedProfileList()), QStringList({"Alpha", "beta", "gamma"}));
    EXPECT_EQ(Names(store.GetAllProfiles()), QStringList({"", "Alpha", "beta", "gamma"}));
    // Names differing only in case compare as equal in both directions, whatever their ids, as a
    // sort's ordering requires.
    EXPECT_FALSE(NetworkProfileManager::ProfileLessThan(MakeProfile("1", "Beta"), MakeProfile("2", "beta")));
    EXPECT_FALSE(NetworkProfileManager::ProfileLessThan(MakeProfile("2", "beta"), MakeProfile("1", "Beta")));
}

TEST_F(NetworkProfileManagerTest, AddingReplacesBySameIdAndActivates)
{
    store.AddChangeNetworkProfile(MakeProfile("x", "First"));
    store.AddChangeNetworkProfile(MakeProfile("y", "Other"));
    // Same id, new name: the entry is replaced and moves from before "Other" to after it. Since y
    // was active, x becoming active is a visible change.
    NetworkProfile changed = MakeProfile("x", "Renamed");
    changed.password = "secret";
    events.Take();

    store.AddChangeNetworkProfile(changed);
    EXPECT_EQ(events.Take(), QStringList({"list", "active"}));
    EXPECT_EQ(store.GetActiveProfileId(), "x");
    EXPECT_EQ(store.GetProfile("x"), changed);
    EXPECT_EQ(Names(store.GetSortedProfileList()), QStringList({"Other", "Renamed"}));
}

TEST_F(NetworkProfileManagerTest, AddingAnAutomaticProfileIsReportedButStored)
{
    // Records the failed assertion so that the test can go on and look at what was stored.
    Zorv::Testing::AssertRecorder asserts;
    store.AddChangeNetworkProfile(MakeProfile("", "Auto"));
    ASSERT_EQ(asserts.GetReports().size(), 1);
    EXPECT_TRUE(asserts.GetReports().first().contains("!profile.IsAuto()"));
    EXPECT_EQ(store.GetActiveProfileId(), "");
    EXPECT_EQ(Names(store.GetSortedProfileList()), QStringList({"Auto"}));
}

TEST_F(NetworkProfileManagerTest, RemovingActivatesThePredecessorInTheShownList)
{
    // The shown list is default, A, B, C. In no row is the removed profile the active one, yet the
    // removed one's predecessor becomes active: with C active, removing B activates A.
    struct Case
    {
        char const* active;
        char const* removed;
        char const* nowActive;
    } const cases[] = {
        {"id-B", "id-C", "id-B"},
        {"id-B", "id-A", ""}, // the default profile precedes A
        {"id-C", "id-B", "id-A"},
        {"", "id-C", "id-B"},
    };
    for (Case const& c : cases)
    {
        NetworkProfileManager fresh;
        ::AddThree(fresh);
        fresh.ActivateNetworkProfile(c.active);
        // Attached only after the setup, so it holds the events of the removal alone.
        ProfileEventLog log(fresh);
        fresh.RemoveNetworkProfile(c.removed);
        EXPECT_EQ(fresh.GetActiveProfileId(), c.nowActive) << c.active << " active, " << c.removed << " removed";
        // Removal raises "active" before "list", the reverse of adding.
        EXPECT_EQ(log.Take(), QStringList({"active", "list"}));
        EXPECT_EQ(fresh.GetSortedProfileList().size(), 2);
    }
}

TEST_F(NetworkProfileManagerTest, RemovingTheOnlyProfileActivatesTheDefault)
{
    store.AddChangeNetworkProfile(MakeProfile("only", "Only"));
    events.Take();
    store.RemoveNetworkProfile("only");
    EXPECT_EQ(store.GetActiveProfileId(), "");
    EXPECT_EQ(events.Take(), QStringList({"active", "list"}));
    EXPECT_EQ(store.GetAllProfiles().size(), 1);
}

TEST_F(NetworkProfileManagerTest, UnknownIdsChangeNothingAndRaiseNothing)
{
    AddThree();
    store.ActivateNetworkProfile("id-B");
    events.Take();
    store.RemoveNetworkProfile("missing");
    // The empty id belongs to the default profile, which cannot be removed.
    store.RemoveNetworkProfile("");
    store.ActivateNetworkProfile("missing");
    EXPECT_EQ(events.Take(), QStringList());
    EXPECT_EQ(store.GetActiveProfileId(), "id-B");
    EXPECT_EQ(store.GetSortedProfileList().size(), 3);
}

TEST_F(NetworkProfileManagerTest, ActivatingRaisesEvenWithoutChange)
{
    AddThree();
    store.ActivateNetworkProfile("");
    // The default is already active here, and the event is still raised.
    store.ActivateNetworkProfile("");
    store.ActivateNetworkProfile("id-A");
    EXPECT_EQ(events.Take(), QStringList({"active", "active", "active"}));
    EXPECT_EQ(store.GetActiveProfileId(), "id-A");
}

TEST_F(NetworkProfileManagerTest, NetworkIdChangesRaiseTheActiveEventOnlyForTheDefault)
{
    store.ProcessNetworkIdChanged(25002);
    // Repeating the same network id raises both events again; the default profile is active at
    // this point.
    store.ProcessNetworkIdChanged(25002);
    EXPECT_EQ(events.Take(), QStringList({"list", "active", "list", "active"}));
    EXPECT_EQ(store.GetProfile("").apn, "internet"); // no default profile for 25002

    // Leaves the custom profile B active, so the next network id raises "list" alone.
    AddThree();
    store.ProcessNetworkIdChanged(101);
    EXPECT_EQ(events.Take(), QStringList({"list"}));
}

// Uses no fixture, because the fixture's log would be a subscriber.
TEST(NetworkProfileManagerEventsTest, OperationsCompleteWithoutSubscribers)
{
    NetworkProfileManager store;
    store.AddChangeNetworkProfile(MakeProfile("a", "A"));
    store.ActivateNetworkProfile("");
    store.ProcessNetworkIdChanged(1);
    store.RemoveNetworkProfile("a");
    EXPECT_TRUE(store.GetSortedProfileList().isEmpty());
    EXPECT_EQ(store.GetActiveProfileId(), "");
}

/*
 * Checks which notices a SystemNotifications object gives for address and device changes, using
 * real kernel events. The two event tests run in a forked child with a network namespace of its
 * own, so the host's links and addresses are not touched. There the object is made first, then the
 * changes, then Stop and Run, so the events are already waiting when Run starts. The child's exit
 * code is the result: 0 for success, 2 for failed setup, 3 for wrong notices.
 */
#include "Basis/System/SystemNotifications.h"

#include "tests/support/ForkedChild.h"
#include "tests/support/PrivateNetwork.h"

#include <QRegExp>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

using Zorv::System::SystemNotifications;
using Zorv::Testing::ChildChannel;
using Zorv::Testing::ForkedChild;
using Zorv::Testing::PrivateNetwork;

namespace {

// Exit code of a child that could not make its network namespace.
int const SystemNotificationsNoNamespace = 77;

struct SystemNotificationsRecord
{
    QStringList inserted;
    QStringList removed;
    int addressChanges = 0;

    // The handlers capture a pointer to this record, so it must outlive the object they are given
    // to; the tests declare it first, which destroys it last.
    SystemNotifications::Handlers Handlers()
    {
        return {[this](QString const& path) { inserted << path; }, [this](QString const& path) { removed << path; },
                [this]() { ++addressChanges; }};
    }
};

// The body's result from a child inside a network namespace of its own.
int SystemNotificationsInPrivateNetwork(std::function<int()> const& body)
{
    // The body reports by return value, because an expectation that failed in the child would be
    // recorded only in the child's memory.
    ForkedChild child([&body](ChildChannel&) {
        QString reason;
        return PrivateNetwork::Enter(reason) ? body() : SystemNotificationsNoNamespace;
    });
    return child.Wait(60000);
}

// GTEST_SKIP returns from the enclosing function, so this belongs directly in a test body.
#define SYSTEM_NOTIFICATIONS_EXPECT_SUCCESS(code)                                                               \
    if ((code) == SystemNotificationsNoNamespace)                                                             \
        GTEST_SKIP() << "this process may not make a network namespace (needs root and namespaces)";        \
    EXPECT_EQ((code), 0)

TEST(SystemNotificationsTest, EachAddressAddedOrRemovedIsOneNotice)
{
    int const code = SystemNotificationsInPrivateNetwork([] {
        SystemNotificationsRecord record;
        SystemNotifications notifications(record.Handlers(), false, true);
        if (!PrivateNetwork::SetIpv4Address("lo", "10.20.30.40") || !PrivateNetwork::SetIpv4Address("lo", "0.0.0.0"))
            return 2;
        // Stopped before it runs: it reports what is waiting and returns.
        notifications.Stop();
        notifications.Run();
        return record.addressChanges == 2 && record.inserted.isEmpty() ? 0 : 3;
    });
    SYSTEM_NOTIFICATIONS_EXPECT_SUCCESS(code);
}

// The watch reads the namespace's own kernel events, names an interface by its
// property and a call count, so a removal must repeat its arrival's name.
TEST(SystemNotificationsTest, ARemovalReportsThePathOfItsArrival)
{
    int const code = SystemNotificationsInPrivateNetwork([] {
        SystemNotificationsRecord record;
        int calls = 0;
        SystemNotifications::DeviceWatch watch{
            "kernel", {{"net", ""}}, [&calls](QString const&, auto const&, auto const& property) {
                // Naming an interface again would give another number, say vnA#2 on arrival and
                // vnA#4 on removal, and the two lists would differ.
                return property("INTERFACE") + "#" + QString::number(++calls);
            }};
        SystemNotifications notifications(record.Handlers(), true, false, watch);
        // Deleting one end of a veth pair removes the other too, hence two removals from one call.
        if (!PrivateNetwork::AddVethPair("vnA", "vnB") || !PrivateNetwork::DeleteLink("vnA"))
            return 2;
        notifications.Stop();
        notifications.Run();
        QStringList arrived = record.inserted.filter("vn");
        QStringList removed = record.removed;
        arrived.sort();
        removed.sort();
        // The loopback exists before the object does, so its entry shows that devices already
        // present are reported as well.
        bool const presentReported = !record.inserted.filter(QRegExp("^lo#")).isEmpty();
        return presentReported && arrived.size() == 2 && removed == arrived ? 0 : 3;
    });
    SYSTEM_NOTIFICATIONS_EXPECT_SUCCESS(code);
}

TEST(SystemNotificationsTest, AStopBeforeTheLoopEndsItAtOnce)
{
    SystemNotificationsRecord record;
    SystemNotifications notifications(record.Handlers(), false, true);
    EXPECT_FALSE(notifications.IsStopRequested());
    notifications.Stop();
    EXPECT_TRUE(notifications.IsStopRequested());
    // Returning at all is the check: a Run that forgot the earlier Stop would hang here.
    notifications.Run();
}

} // namespace

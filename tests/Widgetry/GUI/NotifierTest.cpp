/*
 * Checks the path of a notice from Notifier through its backend and the way a click comes back as
 * messageClicked. One test swaps in a recording backend; the others use the D-Bus backend on a
 * private session bus, with or without a fake notification service. Service and client run in the
 * same thread, so the fake answers only while a test spins the event loop, which is what
 * WaitForAnswer does.
 */
#include "Widgetry/GUI/DesktopNotificationBackend.h"
#include "Widgetry/GUI/Notifier.h"

#include "tests/support/LogCapture.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/QtPrinters.h"

#include <QApplication>
#include <QDBusArgument>
#include <QIcon>
#include <QPixmap>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QSignalSpy>
#include <gtest/gtest.h>

using Zorv::GUI::DesktopNotificationBackend;
using Zorv::GUI::NotificationBackend;
using Zorv::GUI::Notifier;

namespace {

// Keeps each notice as "title|text|icon", with the icon as its enum number, so Information ends in
// 1. Clicks are simulated by emitting the inherited clicked signal from outside.
class RecordingNotificationBackend : public NotificationBackend
{
    Q_OBJECT

public:
    void Show(QString const& title, QString const& text, QSystemTrayIcon::MessageIcon icon) override
    {
        shown_ << QString("%1|%2|%3").arg(title, text).arg(icon);
    }

    QStringList shown_;
};

// The desktop's notification service, as far as notices and their clicks go.
class FakeNotificationService : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    // One line per notice: application, replaced id, icon, summary, body, comma-joined actions and
    // timeout, separated by "|".
    QStringList notices_;

public slots:
    // Exported over D-Bus as it stands, so the parameter types and their order form the method's
    // wire signature. Changing one of them would stop the client's call from matching.
    uint Notify(QString const& application, uint replacesId, QString const& icon, QString const& summary,
                QString const& body, QStringList const& actions, QVariantMap const& hints, int timeout)
    {
        notices_ << QStringList{application, QString::number(replacesId), icon, summary, body, actions.join(','),
                                QString::number(timeout)}
                        .join('|');
        hints_ << QStringList{hints.value("desktop-entry").toString(), QString::number(hints.value("urgency").toUInt()),
                              ImageData(hints.value("image-data"))}
                      .join('|');
        emit notified();
        // Every notice gets the same id, which the click test relies on when it sends signals for
        // 7 and for the foreign id 8.
        return 7;
    }

public:
    // "<desktop entry>|<urgency>|<width>x<height> <first pixel's RGBA>", or the last part empty.
    QStringList hints_;

private:
    // Unpacks the image hint, a D-Bus structure that has to be read in exactly this field order. A
    // missing hint gives an empty string; anything but 8-bit RGBA with stride * height bytes gives
    // "malformed".
    static QString ImageData(QVariant const& value)
    {
        if (!value.canConvert<QDBusArgument>())
            return QString();
        QDBusArgument const argument = value.value<QDBusArgument>();
        int width = 0, height = 0, stride = 0, bits = 0, channels = 0;
        bool alpha = false;
        QByteArray data;
        argument.beginStructure();
        argument >> width >> height >> stride >> alpha >> bits >> channels >> data;
        argument.endStructure();
        if (!alpha || bits != 8 || channels != 4 || data.size() != stride * height)
            return "malformed";
        return QString("%1x%2 %3").arg(width).arg(height).arg(QString(data.left(4).toHex()));
    }

signals:
    void notified();
};

TEST(NotifierTest, CreateGivesANotifierAndABackendCarriesNoticesAndClicks)
{
    QObject owner;
    EXPECT_NE(Notifier::Create(&owner), nullptr);

    // The notifier takes the backend as its child object, so the test does not delete it.
    auto* backend = new RecordingNotificationBackend;
    Notifier notifier(nullptr, backend);
    QSignalSpy clicks(&notifier, &Notifier::messageClicked);
    notifier.ShowMessage("New message", "Hello", QSystemTrayIcon::Information);
    EXPECT_EQ(backend->shown_, QStringList({"New message|Hello|1"}));
    emit backend->clicked();
    EXPECT_EQ(clicks.size(), 1);
}

// A private session bus for one test.
class DesktopNotificationsTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_FALSE(bus_.GetAddress().isEmpty()) << bus_.GetError().toStdString(); }

    void TearDown() override
    {
        // Qt keeps connections by name, and connecting again under a known name returns the old
        // one. Without this, the next test would get a connection to the previous test's bus.
        QDBusConnection::disconnectFromBus("service");
        QDBusConnection::disconnectFromBus("client");
    }

    QDBusConnection Connect(QString const& name) { return QDBusConnection::connectToBus(bus_.GetAddress(), name); }

    // Waits for the answer to the notifier's latest notice.
    static bool WaitForAnswer(Notifier& notifier)
    {
        // Must be called right after ShowMessage, before the event loop runs again, while the
        // pending call still has its watcher. Children are listed in order of creation, so the
        // last watcher belongs to the latest notice.
        auto* backend = notifier.findChild<DesktopNotificationBackend*>();
        QSignalSpy answered(backend->findChildren<QDBusPendingCallWatcher*>().last(),
                            &QDBusPendingCallWatcher::finished);
        return answered.wait(10000);
    }

    Zorv::Testing::PrivateBus bus_{"session"};
    Zorv::Testing::LogCapture log_;
};

TEST_F(DesktopNotificationsTest, ANoticeReachesTheServiceEscapedAndOnlyItsOwnClickComesBack)
{
    QDBusConnection service = Connect("service");
    FakeNotificationService fake;
    ASSERT_TRUE(service.registerObject("/org/freedesktop/Notifications", &fake, QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(service.registerService("org.freedesktop.Notifications"));
    QApplication::setApplicationDisplayName("Velanta Internet");
    QApplication::setDesktopFileName("velanta-internet");
    QPixmap icon(64, 64);
    icon.fill(QColor(0x5E, 0x9A, 0x36));
    QApplication::setWindowIcon(QIcon(icon));

    // A second connection, so that notices and signals really travel over the bus between client
    // and service.
    Notifier notifier(nullptr, new DesktopNotificationBackend(Connect("client")));
    QSignalSpy clicks(&notifier, &Notifier::messageClicked);
    notifier.ShowMessage("New SMS from <Anna>", "a < b & c > d", QSystemTrayIcon::Warning);
    ASSERT_TRUE(WaitForAnswer(notifier));
    // The body is escaped because the service may read it as markup, while the summary goes out as
    // it is. "default," is the action key followed by an empty label, 0 replaces no earlier
    // notice, and -1 leaves the timeout to the service.
    EXPECT_EQ(fake.notices_,
              QStringList({"Velanta Internet|0|velanta-internet|New SMS from <Anna>|a &lt; b &amp; c &gt; d|default,|-1"}));
    // The product's own icon, whatever the notice's kind; a critical one is urgent.
    EXPECT_EQ(fake.hints_, QStringList({"velanta-internet|1|64x64 5e9a36ff"}));
    notifier.ShowMessage("Connection failed", "", QSystemTrayIcon::Critical);
    ASSERT_TRUE(WaitForAnswer(notifier));
    EXPECT_EQ(fake.hints_.last(), "velanta-internet|2|64x64 5e9a36ff");
    // These settings belong to the whole application and would otherwise carry over into later
    // tests.
    QApplication::setWindowIcon(QIcon());
    QApplication::setDesktopFileName(QString());

    // A foreign id, an unknown action, then the matching pair twice. Just one click may come out,
    // so repeating the signal for a notice already clicked has no effect.
    for (auto const& action : {std::make_pair(8u, "default"), std::make_pair(7u, "other"),
                               std::make_pair(7u, "default"), std::make_pair(7u, "default")})
    {
        QDBusMessage signal = QDBusMessage::createSignal("/org/freedesktop/Notifications",
                                                         "org.freedesktop.Notifications", "ActionInvoked");
        signal << action.first << QString(action.second);
        service.send(signal);
    }
    // The answer to a second notice comes after those signals.
    notifier.ShowMessage("Next", "", QSystemTrayIcon::NoIcon);
    ASSERT_TRUE(WaitForAnswer(notifier));
    EXPECT_EQ(clicks.size(), 1);
}

TEST_F(DesktopNotificationsTest, WithoutAServiceNoticesAreDroppedAndTheLogSaysSoOnce)
{
    Notifier notifier(nullptr, new DesktopNotificationBackend(Connect("client")));
    for (int i = 0; i < 2; ++i)
    {
        notifier.ShowMessage("New SMS", "Hello", QSystemTrayIcon::Information);
        ASSERT_TRUE(WaitForAnswer(notifier));
    }
    // No connection was ever opened under this name, so the backend has no bus at all. No reply
    // can come, hence no waiting here.
    Notifier withoutBus(nullptr, new DesktopNotificationBackend(QDBusConnection("no bus")));
    withoutBus.ShowMessage("New SMS", "Hello", QSystemTrayIcon::Information);
    withoutBus.ShowMessage("New SMS", "Hello", QSystemTrayIcon::Information);

    QStringList const lines = log_.ReadAll().split('\n').filter("Desktop notices are not shown");
    // Four notices but two lines: each backend reports its reason once, the first a missing
    // service and the second a missing bus.
    ASSERT_EQ(lines.size(), 2) << log_.ReadAll().toStdString();
    EXPECT_TRUE(lines.at(0).contains("org.freedesktop.Notifications")) << lines.at(0).toStdString();
    EXPECT_TRUE(lines.at(1).contains("no session bus"));
}

} // namespace

#include "NotifierTest.moc"

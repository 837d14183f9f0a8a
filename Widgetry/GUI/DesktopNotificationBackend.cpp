#include "Widgetry/GUI/DesktopNotificationBackend.h"

#include "Basis/System/Logger.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>

namespace Zorv {
namespace GUI {

namespace {

QString const Service = QStringLiteral("org.freedesktop.Notifications");
QString const Path = QStringLiteral("/org/freedesktop/Notifications");
QString const Interface = QStringLiteral("org.freedesktop.Notifications");
// The action a click on the notice's body invokes.
QString const DefaultAction = QStringLiteral("default");

// The side of the pixels sent with a notice.
int const NoticeImageSize = 64;

// The service's "image-data" hint: width, height, row stride, alpha, bits per
// sample, channels and the RGBA bytes.
QDBusArgument ImageData(QImage const& picture)
{
    QImage const image = picture.convertToFormat(QImage::Format_RGBA8888);
    QDBusArgument argument;
    argument.beginStructure();
    argument << image.width() << image.height() << image.bytesPerLine() << true << 8 << 4
             << QByteArray(reinterpret_cast<char const*>(image.constBits()), int(image.sizeInBytes()));
    argument.endStructure();
    return argument;
}

// The program's own icon, as the desktop entry names it and as pixels, and a
// critical notice's urgency; the notice's kind otherwise shows in its text.
QVariantMap Hints(QSystemTrayIcon::MessageIcon icon)
{
    QVariantMap hints{{QStringLiteral("urgency"), QVariant::fromValue(uchar(icon == QSystemTrayIcon::Critical ? 2 : 1))}};
    if (!QGuiApplication::desktopFileName().isEmpty())
        hints.insert(QStringLiteral("desktop-entry"), QGuiApplication::desktopFileName());
    QIcon const program = QGuiApplication::windowIcon();
    if (!program.isNull())
        hints.insert(QStringLiteral("image-data"),
                     QVariant::fromValue(ImageData(program.pixmap(NoticeImageSize, NoticeImageSize).toImage())));
    return hints;
}

} // namespace

DesktopNotificationBackend::DesktopNotificationBackend(QDBusConnection const& connection, QObject* parent)
    : NotificationBackend(parent), connection_(connection), unavailableReported_(false)
{
    if (!connection_.isConnected())
        return;
    connection_.connect(QString(), Path, Interface, QStringLiteral("ActionInvoked"), this,
                        SLOT(service_actionInvoked(uint, QString)));
    connection_.connect(QString(), Path, Interface, QStringLiteral("NotificationClosed"), this,
                        SLOT(service_notificationClosed(uint, uint)));
}

QString DesktopNotificationBackend::EscapeBody(QString const& text)
{
    QString escaped = text;
    escaped.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    escaped.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    escaped.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    return escaped;
}

void DesktopNotificationBackend::Show(QString const& title, QString const& text, QSystemTrayIcon::MessageIcon icon)
{
    if (!connection_.isConnected())
    {
        ReportUnavailable(QStringLiteral("no session bus"));
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(Service, Path, Interface, QStringLiteral("Notify"));
    // The icon theme's name for the program is its desktop entry's.
    call << QGuiApplication::applicationDisplayName() << 0u << QGuiApplication::desktopFileName() << title
         << EscapeBody(text) << QStringList{DefaultAction, QString()} << Hints(icon) << -1;
    auto* watcher = new QDBusPendingCallWatcher(connection_.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, &DesktopNotificationBackend::notify_finished);
}

void DesktopNotificationBackend::notify_finished(QDBusPendingCallWatcher* call)
{
    call->deleteLater();
    QDBusPendingReply<uint> const reply = *call;
    if (reply.isError())
        ReportUnavailable(reply.error().message());
    else
        shown_.insert(reply.value());
}

void DesktopNotificationBackend::service_actionInvoked(uint id, QString const& actionKey)
{
    if (actionKey == DefaultAction && shown_.remove(id))
        emit clicked();
}

void DesktopNotificationBackend::service_notificationClosed(uint id, uint)
{
    shown_.remove(id);
}

void DesktopNotificationBackend::ReportUnavailable(QString const& reason)
{
    if (unavailableReported_)
        return;
    unavailableReported_ = true;
    LOG_WARN("Desktop notices are not shown: no notification service answers (" << reason << ")");
}

} // namespace GUI
} // namespace Zorv

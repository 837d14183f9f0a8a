#include "Widgetry/GUI/DesktopNotificationBackend.h"

#include "Basis/System/Logger.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QGuiApplication>

namespace Zorv {
namespace GUI {

namespace {

QString const Service = QStringLiteral("org.freedesktop.Notifications");
QString const Path = QStringLiteral("/org/freedesktop/Notifications");
QString const Interface = QStringLiteral("org.freedesktop.Notifications");
// The action a click on the notice's body invokes.
QString const DefaultAction = QStringLiteral("default");

QString IconName(QSystemTrayIcon::MessageIcon icon)
{
    switch (icon)
    {
    case QSystemTrayIcon::Information:
        return QStringLiteral("dialog-information");
    case QSystemTrayIcon::Warning:
        return QStringLiteral("dialog-warning");
    case QSystemTrayIcon::Critical:
        return QStringLiteral("dialog-error");
    default:
        return QString();
    }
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
    call << QGuiApplication::applicationDisplayName() << 0u << IconName(icon) << title << EscapeBody(text)
         << QStringList{DefaultAction, QString()} << QVariantMap() << -1;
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

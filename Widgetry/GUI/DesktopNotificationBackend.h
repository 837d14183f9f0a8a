#pragma once

#include "Widgetry/GUI/Notifier.h"

#include <QDBusConnection>
#include <QSet>

class QDBusPendingCallWatcher;

namespace Zorv {
namespace GUI {

// Notices through the desktop's notification service on the given bus. The
// call never blocks; where no service answers, the notice is dropped and the
// log says so once.
class DesktopNotificationBackend : public NotificationBackend
{
    Q_OBJECT

public:
    explicit DesktopNotificationBackend(QDBusConnection const& connection, QObject* parent = nullptr);

    void Show(QString const& title, QString const& text, QSystemTrayIcon::MessageIcon icon) override;

    // The body is markup for the service: its special characters are escaped.
    static QString EscapeBody(QString const& text);

private slots:
    void notify_finished(QDBusPendingCallWatcher* call);
    void service_actionInvoked(uint id, QString const& actionKey);
    void service_notificationClosed(uint id, uint reason);

private:
    void ReportUnavailable(QString const& reason);

    QDBusConnection connection_;
    // The notices shown and not yet clicked or closed.
    QSet<uint> shown_;
    bool unavailableReported_;
};

} // namespace GUI
} // namespace Zorv

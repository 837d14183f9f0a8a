#pragma once

#include <QObject>
#include <QSystemTrayIcon>

namespace Zorv {
namespace GUI {

// Where a notifier's notices go; reports clicks on the notices it showed.
class NotificationBackend : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    virtual void Show(QString const& title, QString const& text, QSystemTrayIcon::MessageIcon icon) = 0;

signals:
    void clicked();
};

// Shows desktop notices (SMS arrivals, assertion notices) and tells when the
// user clicks one.
class Notifier : public QObject
{
    Q_OBJECT

public:
    // Takes the backend.
    Notifier(QObject* parent, NotificationBackend* backend);

    // A notifier of the desktop's notification service; never null.
    static Notifier* Create(QObject* parent);

    virtual void ShowMessage(QString const& title, QString const& text, QSystemTrayIcon::MessageIcon icon);

signals:
    void messageClicked();

private:
    NotificationBackend* backend_;
};

} // namespace GUI
} // namespace Zorv

#include "Widgetry/GUI/Notifier.h"

#include "Widgetry/GUI/DesktopNotificationBackend.h"

namespace Zorv {
namespace GUI {

Notifier::Notifier(QObject* parent, NotificationBackend* backend) : QObject(parent), backend_(backend)
{
    backend_->setParent(this);
    connect(backend_, &NotificationBackend::clicked, this, &Notifier::messageClicked);
}

Notifier* Notifier::Create(QObject* parent)
{
    return new Notifier(parent, new DesktopNotificationBackend(QDBusConnection::sessionBus()));
}

void Notifier::ShowMessage(QString const& title, QString const& text, QSystemTrayIcon::MessageIcon icon)
{
    backend_->Show(title, text, icon);
}

} // namespace GUI
} // namespace Zorv

#include "AgentCore/AgentAssertNotifier.h"

#include "Widgetry/GUI/Notifier.h"

namespace Zorv {

void AgentAssertNotifier::ShowNotice(QString const& title, QString const& text, bool isAlert)
{
    if (notifier_ != nullptr)
        notifier_->ShowMessage(title, text, isAlert ? QSystemTrayIcon::Warning : QSystemTrayIcon::Information);
}

} // namespace Zorv

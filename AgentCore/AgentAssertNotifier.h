#pragma once

#include "Basis/System/Assert.h"

#include <QPointer>

namespace Zorv {

namespace GUI {
class Notifier;
}

// Shows assertion reports and information notices as desktop notices.
class AgentAssertNotifier : public System::AssertNotifier
{
public:
    explicit AgentAssertNotifier(GUI::Notifier* notifier) : notifier_(notifier) {}

    void ShowNotice(QString const& title, QString const& text, bool isAlert) override;

private:
    QPointer<GUI::Notifier> notifier_;
};

} // namespace Zorv

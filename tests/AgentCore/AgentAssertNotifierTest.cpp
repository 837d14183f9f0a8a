/*
 * Raises notices through System::Assert with an AgentAssertNotifier set as its hook and checks
 * what reaches a recording backend. An information message and a tripped alarm are sent while the
 * Notifier lives, and a further message after it is deleted, which must leave no record.
 */
#include "AgentCore/AgentAssertNotifier.h"

#include "Widgetry/GUI/Notifier.h"
#include "tests/support/GuiApplicationFixture.h"

#include <QStringList>

namespace {

using AgentAssertNotifierTest = Zorv::Testing::GuiApplicationFixture;

// Notes each notice as "<icon>:<title>:<text>".
class AssertNoticeBackend : public Zorv::GUI::NotificationBackend
{
public:
    explicit AssertNoticeBackend(QStringList* notices) : notices_(notices) {}
    void Show(QString const& title, QString const& text, QSystemTrayIcon::MessageIcon icon) override
    {
        *notices_ << QString("%1:%2:%3").arg(icon).arg(title, text);
    }

private:
    QStringList* notices_;
};

TEST_F(AgentAssertNotifierTest, ReportsAreWarningsAndInformationNoticesAreNot)
{
    QStringList notices;
    auto* notifier = new Zorv::GUI::Notifier(nullptr, new AssertNoticeBackend(&notices));
    Zorv::AgentAssertNotifier hook(notifier);
    Zorv::System::Assert::SetNotifier(&hook);
    // The flag and the notifier pointer are static, so both are put back at the end; the hook
    // itself lives on this stack frame.
    bool const wasEnabled = Zorv::System::Assert::isEnabled_;
    Zorv::System::Assert::isEnabled_ = true;

    Zorv::System::Assert::ShowInfoMessage("Restart agent for new content applying");
    // Trips just because the information message was recorded: the size is 1 here, and the
    // condition's text is looked for in the second notice.
    ALARM_IF(notices.size() == 1);
    delete notifier;
    Zorv::System::Assert::ShowInfoMessage("after the notifier is gone");

    Zorv::System::Assert::isEnabled_ = wasEnabled;
    Zorv::System::Assert::SetNotifier(nullptr);
    // An ASSERT, since the lines below index both entries.
    ASSERT_EQ(notices.size(), 2);
    EXPECT_TRUE(notices[0].startsWith(QString("%1:ZORV INFO:").arg(QSystemTrayIcon::Information)));
    EXPECT_TRUE(notices[0].contains("Restart agent for new content applying"));
    EXPECT_TRUE(notices[1].startsWith(QString("%1:ZORV ASSERT:").arg(QSystemTrayIcon::Warning)));
    EXPECT_TRUE(notices[1].contains("notices.size() == 1"));
}

} // namespace

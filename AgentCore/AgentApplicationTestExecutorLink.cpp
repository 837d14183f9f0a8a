// The application's part of the test-executor link: the retries while there is
// no link, the clicks reported to the executor, and the end at stop.
#include "AgentCore/AgentApplication.h"

#include "AgentCore/AgentSettings.h"
#include "AgentCore/Communication/TestExecutorProxy.h"
#include "Basis/System/DateTime.h"
#include "Basis/System/SynchronizeInvoke.h"
#include "Widgetry/GuiTestManager.h"

namespace Zorv {

using Communication::TestExecutorProxy;
using System::Delegate;

void AgentApplication::SetTestExecutorReconnectInterval(int milliseconds)
{
    testExecutorReconnectInterval_ = milliseconds;
}

void AgentApplication::startTestExecutorLink(bool versionsMatch)
{
    connect(testManager_.data(), &GuiTestManager::controlClicked, this,
            &AgentApplication::guiTestManager_controlClicked, Qt::UniqueConnection);
    if (!versionsMatch || !AgentSettings::IsEmulationEnabled())
        return;
    testExecutorTimer_ = guiInvoker_->CreateTimer();
    guiInvoker_->StartTimer(testExecutorTimer_,
                            Delegate<void()>(this, &AgentApplication::ConnectToTestExecutorTimerRoutine),
                            testExecutorReconnectInterval_, true);
}

void AgentApplication::stopTestExecutorLink()
{
    if (testExecutorTimer_ == 0)
        return;
    // Disposed, so that the disconnection below starts it no more.
    if (guiInvoker_ != nullptr)
        guiInvoker_->DisposeTimer(testExecutorTimer_);
    testExecutorTimer_ = 0;
    TestExecutorProxy::TryDisconnect();
}

void AgentApplication::ConnectToTestExecutorTimerRoutine()
{
    if (TestExecutorProxy::TryConnect(Delegate<void()>(this, &AgentApplication::TestExecutorProxy_Disconnected)))
        guiInvoker_->StopTimer(testExecutorTimer_);
}

void AgentApplication::TestExecutorProxy_Disconnected()
{
    // Runs on the link's receive thread when the executor hangs up: the GUI thread restarts the timer.
    guiInvoker_->InvokeNowOrAsync(Delegate<void()>(this, &AgentApplication::restartTestExecutorTimer));
}

void AgentApplication::restartTestExecutorTimer()
{
    if (testExecutorTimer_ != 0)
        guiInvoker_->StartTimer(testExecutorTimer_,
                                Delegate<void()>(this, &AgentApplication::ConnectToTestExecutorTimerRoutine),
                                testExecutorReconnectInterval_, false);
}

void AgentApplication::guiTestManager_controlClicked(QString const& id, System::DateTime const& time)
{
    System::CriticalSectionLock guard(TestExecutorProxy::SyncRoot);
    if (TestExecutorProxy* link = TestExecutorProxy::GetInstance())
        link->InvokeAsync("ProcessControlClicked", id, time);
}

} // namespace Zorv

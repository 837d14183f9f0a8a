#include "FixAssist/Support/TroubleshootManager.h"

#include "Basis/Plugin/InterfaceContainer.h"
#include "Basis/Security/CompiledTrust.h"
#include "Basis/System/Assert.h"
#include "Basis/System/Logger.h"
#include "Basis/System/SynchronizeInvoke.h"
#include "FixAssist/Communication/ServiceProxy.h"
#include "FixAssist/Support/TroubleshootCmdAction.h"


namespace Zorv {
namespace Support {

using Communication::ServiceProxy;
using Plugin::InterfaceContainer;
using Plugin::InterfaceProvider;
using Security::SecurityConfiguration;

QScopedPointer<TroubleshootManager> TroubleshootManager::instance_;

namespace {

InterfaceContainer* Registry()
{
    return dynamic_cast<InterfaceContainer*>(InterfaceProvider::GetInstance());
}

// The list owns its actions: they go with its last holder.
void DeleteActions(TroubleshootManager::ActionList* actions)
{
    qDeleteAll(*actions);
    delete actions;
}

} // namespace

void TroubleshootManager::CreateInstance(Localization::LANGUAGE language, QString const& installLocation)
{
    QScopedPointer<TroubleshootManager> replaced(new TroubleshootManager(language, installLocation));
    instance_.swap(replaced);
}

void TroubleshootManager::DeleteInstance()
{
    QScopedPointer<TroubleshootManager> deleted;
    instance_.swap(deleted);
}

TroubleshootManager::TroubleshootManager(Localization::LANGUAGE language, QString const& installLocation)
    : actions_(new ActionList, &DeleteActions),
      language_(language),
      installLocation_(installLocation),
      timerId_(0)
{
    if (System::SynchronizeInvoke* invoker = GuiInvoker())
        timerId_ = invoker->CreateTimer();
    InitializeSecurityConfiguration();
}

TroubleshootManager::~TroubleshootManager()
{
    Stop();
    CleanContent();
    if (InterfaceContainer* registry = Registry())
    {
        if (registry->TryGetInterface(InterfaceProvider::GetInterfaceName<SecurityConfiguration>()) ==
            security_.data())
            registry->RemoveInterface(InterfaceProvider::GetInterfaceName<SecurityConfiguration>());
    }
}

System::SynchronizeInvoke* TroubleshootManager::GuiInvoker()
{
    return InterfaceProvider::GetInterface<System::SynchronizeInvoke>();
}

void TroubleshootManager::InitializeSecurityConfiguration()
{
    security_.reset(new SecurityConfiguration());
    Security::ApplyCompiledTrust(*security_);
    if (InterfaceContainer* registry = Registry())
        registry->AddInterface(security_.data());
}

void TroubleshootManager::Start()
{
    if (System::SynchronizeInvoke* invoker = GuiInvoker())
        invoker->StartTimer(timerId_, System::Delegate<void()>(this, &TroubleshootManager::ConnectToServiceTimerRoutine),
                            CONNECT_INTERVAL_MILLISECONDS, true);
}

void TroubleshootManager::Stop()
{
    if (System::SynchronizeInvoke* invoker = GuiInvoker())
    {
        invoker->StopTimer(timerId_);
        invoker->DisposeTimer(timerId_);
    }
    ServiceProxy::TryDisconnect();
}

void TroubleshootManager::ConnectToServiceTimerRoutine()
{
    if (ServiceProxy::TryConnect(System::Delegate<void()>(&TroubleshootManager::Service_Disconnected)) &&
        ServiceProxy::GetInstance() != nullptr)
        GuiInvoker()->StopTimer(timerId_);
}

void TroubleshootManager::Service_Disconnected()
{
    if (System::SynchronizeInvoke* invoker = GuiInvoker())
        invoker->InvokeNowOrAsync(System::Delegate<void()>(&TroubleshootManager::RestartConnectionTimer));
}

void TroubleshootManager::RestartConnectionTimer()
{
    TroubleshootManager* manager = GetInstance();
    if (manager == nullptr)
        return;
    GuiInvoker()->StartTimer(manager->timerId_,
                             System::Delegate<void()>(manager, &TroubleshootManager::ConnectToServiceTimerRoutine),
                             CONNECT_INTERVAL_MILLISECONDS, false);
}

QSharedPointer<TroubleshootManager::ActionList> TroubleshootManager::TryGetActions()
{
    if (VerifyContentDir())
        return actions_;
    LOG_WARN("TroubleshootManager: The FixAssistData directory is not trusted");
    return {};
}

void TroubleshootManager::ProcessContext(QMap<QString, QString> const& context, QString const& senderId)
{
    TroubleshootCmdAction* target = nullptr;
    for (TroubleshootAction* action : *actions_)
    {
        if (action->GetGroupName() == senderId)
        {
            target = dynamic_cast<TroubleshootCmdAction*>(action);
            break;
        }
    }
    ALARM_IF_UNEQUAL(target != nullptr, true);
    if (target != nullptr)
        target->ProcessContext(context);
    else
        LOG_WARN("TroubleshootManager: a context for '" << senderId << "', which is no command action: dropped");
}

} // namespace Support
} // namespace Zorv

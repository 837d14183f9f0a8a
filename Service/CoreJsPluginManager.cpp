/*
 * Loads script plug-ins into one ScriptingHost and hands all work on that host to invoker_. The
 * public methods only forward to their Invoker_ counterparts: construction and destruction wait
 * for theirs, while InitPlugin and RegisterMessageEventHandler may return before the work is done.
 * A plug-in that loads and initialises is noted in plugins_, so that the stop can call its deinit.
 */
#include "Service/CoreJsPluginManager.h"

#include "Basis/Plugin/InterfaceContainer.h"
#include "Basis/Security/SecureNetworkAccessManager.h"
#include "Basis/Security/SecurityConfiguration.h"
#include "Basis/System/Logger.h"
#include "Service/ServiceApplicationProxy.h"

#include <QFile>
#include <QUrl>

namespace Zorv {
namespace Scripting {

using Plugin::InterfaceContainer;
using Plugin::InterfaceProvider;
using Security::SecureNetworkAccessManager;
using System::Delegate;

namespace {

// The name under which the script host looks up its network access.
char const* const NetworkAccessInterfaceName = "QNetworkAccessManager";

// Null when the provider is absent or is not an InterfaceContainer, so each caller tests the
// result.
InterfaceContainer* Registry()
{
    return dynamic_cast<InterfaceContainer*>(InterfaceProvider::GetInstance());
}

} // namespace

CoreJsPluginManager::CoreJsPluginManager()
    : invoker_(new System::SingleThreadSynchronizeInvoke("CoreJsPluginManager::Invoker")),
      scriptingHost_(nullptr),
      applicationProxy_(nullptr)
{
    CoreJsPluginManager* self = this;
    // Waits, so that the host exists before anyone can queue a plug-in or a handler for it.
    invoker_->InvokeNowOrSync(Delegate<void()>(self, &CoreJsPluginManager::Invoker_Start));
}

CoreJsPluginManager::~CoreJsPluginManager()
{
    CoreJsPluginManager* self = this;
    // Waits as well: Invoker_Stop works on members that are gone once this destructor returns.
    invoker_->InvokeNowOrSync(Delegate<void()>(self, &CoreJsPluginManager::Invoker_Stop));
    invoker_->Dispose(false);
}

void CoreJsPluginManager::InitPlugin(QString const& name, QString const& folder)
{
    CoreJsPluginManager* self = this;
    // The caller learns nothing of the outcome, which goes to the log.
    invoker_->InvokeNowOrAsync(
        Delegate<void(QString const&, QString const&)>(self, &CoreJsPluginManager::Invoker_InitPlugin), name, folder);
}

void CoreJsPluginManager::RegisterMessageEventHandler(QString const& name,
                                                      ScriptingHost::SpecificMessageHandler const& handler)
{
    CoreJsPluginManager* self = this;
    invoker_->InvokeNowOrAsync(Delegate<void(QString const&, ScriptingHost::SpecificMessageHandler const&)>(
                                   self, &CoreJsPluginManager::Invoker_RegisterMessageEventHandler),
                               name, handler);
}

void CoreJsPluginManager::Invoker_Start()
{
    scriptingHost_ = new ScriptingHost();
    if (InterfaceContainer* registry = Registry())
        registry->AddInterface(scriptingHost_);
    // Made at the first script request: most installations load no plug-in.
    ScriptingHost* const host = scriptingHost_;
    // The lambda captures the host's pointer by value and not this, so it does not depend on
    // scriptingHost_, which the stop sets to null.
    scriptingHost_->setNetworkAccessFactory([host]() -> QNetworkAccessManager* {
        auto* network = new SecureNetworkAccessManager(host);
        if (InterfaceContainer* registry = Registry())
        {
            registry->AddInterface(network);
            // The same object is registered a second time as its base class, under the name the
            // script host asks for.
            registry->AddInterface(NetworkAccessInterfaceName, static_cast<QNetworkAccessManager*>(network));
        }
        return network;
    });
    applicationProxy_ = new ServiceApplicationProxy();
    scriptingHost_->registerObject("Application", applicationProxy_);
}

void CoreJsPluginManager::Invoker_Stop()
{
    // Runs while the host and the "Application" object still exist, since a plug-in's deinit may
    // use both.
    for (QString const& name : qAsConst(plugins_))
        scriptingHost_->execute(name + ".deinit();");
    // Nobody may find the host or its network access once they are gone.
    if (InterfaceContainer* registry = Registry())
    {
        registry->RemoveInterface(InterfaceProvider::GetInterfaceName<ScriptingHost>());
        registry->RemoveInterface(InterfaceProvider::GetInterfaceName<SecureNetworkAccessManager>());
        registry->RemoveInterface(NetworkAccessInterfaceName);
    }
    // The host goes before the proxy, because it has that object registered as "Application".
    delete scriptingHost_;
    scriptingHost_ = nullptr;
    delete applicationProxy_;
    applicationProxy_ = nullptr;
}

void CoreJsPluginManager::Invoker_InitPlugin(QString const& name, QString const& folder)
{
    QString const entryPath = folder + "/entry.js";
    // A folder without entry.js is passed over without a log line.
    if (!QFile::exists(entryPath))
        return;
    LOG_INFO("CoreJsPluginManager: Loading plugin " << name << "...");
    if (auto* security = InterfaceProvider::GetInterface<Security::SecurityConfiguration>())
    {
        // Held over both the test and the registration, so that the setting cannot change between
        // them under the same lock.
        System::CriticalSectionLock guard(*security);
        if (security->IsSecurityEnabled())
            security->GetFileSystemConfiguration().RegisterVerifiableDirectory(folder);
    }
    QUrl const entryUrl = QUrl::fromLocalFile(entryPath);
    scriptingHost_->setLocation(entryUrl);
    // The init call runs only after a successful load. A plug-in named "Foo" gets "Foo.init();",
    // so its script must define an object of exactly that name.
    if (scriptingHost_->load(entryUrl.toString()) && scriptingHost_->execute(name + ".init();"))
    {
        // Added only on success: a plug-in whose load or init failed gets no deinit at the stop.
        plugins_ << name;
        LOG_INFO("CoreJsPluginManager: Plugin " << name << " is loaded");
    }
    else
    {
        LOG_ERROR("CoreJsPluginManager: Cannot load plugin " << name);
    }
}

void CoreJsPluginManager::Invoker_RegisterMessageEventHandler(QString const& name,
                                                              ScriptingHost::SpecificMessageHandler const& handler)
{
    // Uses the host without a null test, relying on the constructor having waited for
    // Invoker_Start.
    scriptingHost_->registerSpecificMessageEventHandler(name, handler);
}

} // namespace Scripting
} // namespace Zorv

#pragma once

#include "Basis/Scripting/ScriptingHost.h"
#include "Basis/System/SingleThreadSynchronizeInvoke.h"

#include <QSharedPointer>
#include <QStringList>

namespace Zorv {
namespace Scripting {

class ServiceApplicationProxy;

// The service's script plug-ins: a script host with network access and the
// "Application" object on a worker thread of their own. A plug-in is a folder
// whose "entry.js" defines a global object of the plug-in's name with init
// and deinit.
class CoreJsPluginManager
{
public:
    // Returns once the host and the application object exist.
    CoreJsPluginManager();
    // De-initialises the loaded plug-ins in load order.
    ~CoreJsPluginManager();
    CoreJsPluginManager(CoreJsPluginManager const&) = delete;
    CoreJsPluginManager& operator=(CoreJsPluginManager const&) = delete;

    void InitPlugin(QString const& name, QString const& folder);
    void RegisterMessageEventHandler(QString const& name, ScriptingHost::SpecificMessageHandler const& handler);
    ServiceApplicationProxy* GetApplicationProxy() const { return applicationProxy_; }

private:
    void Invoker_Start();
    void Invoker_Stop();
    void Invoker_InitPlugin(QString const& name, QString const& folder);
    void Invoker_RegisterMessageEventHandler(QString const& name, ScriptingHost::SpecificMessageHandler const& handler);

    QSharedPointer<System::SingleThreadSynchronizeInvoke> invoker_;
    ScriptingHost* scriptingHost_;
    ServiceApplicationProxy* applicationProxy_;
    QStringList plugins_;
};

} // namespace Scripting
} // namespace Zorv

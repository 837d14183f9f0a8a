/*
 * Runs script plug-ins kept in folders named "JsPlugins.*". The constructor gives the script
 * engine the application tree and the enums, initPlugin loads a folder's entry.js and calls init
 * on the global object of the plug-in's name, and dispose calls deinit on those whose init
 * succeeded. The scripting host is looked up at each use and not kept, so it has to be there
 * before the loader is constructed and for as long as plug-ins are called.
 */
#include "AgentCore/PluginJsLoader.h"

#include "AgentCore/ScriptEnums.h"
#include "Basis/Plugin/InterfaceProvider.h"
#include "Basis/Scripting/ScriptingHost.h"
#include "Basis/Security/SecurityConfiguration.h"
#include "Basis/System/Logger.h"
#include "Widgetry/GuiUnits/GuiUnitsTree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScriptValue>
#include <QUrl>

namespace Zorv {

using Plugin::InterfaceProvider;
using Scripting::ScriptingHost;

namespace {

ScriptingHost* Host()
{
    return InterfaceProvider::GetInterface<ScriptingHost>();
}

void RegisterEnums(ScriptingHost& host)
{
    host.registerEnum<Network::DEVICE_CONNECTION_MODE>();
    host.registerEnum<Network::DEVICE_CONNECTION_MODE_PREFERENCE>();
    host.registerEnum<Network::DEVICE_MODEL>();
    host.registerEnum<Network::DEVICE_REGISTRATION_STATUS>();
    host.registerEnum<Network::NETWORK_TECHNOLOGY>();
    host.registerEnum<Network::NETWORK_TECHNOLOGIES>();
    host.registerEnum<Network::PASSWORD_PROTECTION_MODE>();
    host.registerEnum<Network::SIGNAL_LEVEL>();
    host.registerEnum<Network::STATE>();
    host.registerEnum<Network::WIFI_STATE>();
    host.registerEnum<Network::FIXED_STATE>();
    host.registerEnum<Network::APP_STATE>();
    host.registerEnum<Update::UPDATE_RESULT>();
    host.registerEnum<Update::UPDATE_TYPE>();
    host.registerEnum<Localization::LANGUAGE>();
    host.registerEnum<QSystemTrayIcon::ActivationReason>();
    host.registerEnum<Network::MESSAGE_KIND>();
    host.registerEnum<Network::MESSAGE_DIRECTION>();
    host.registerEnum<Network::MESSAGE_SENDING_STATUS>();
    host.registerEnum<Network::Messages::USSD_STATUS>();
}

} // namespace

PluginJsLoader::PluginJsLoader(QObject* parent) : QObject(parent)
{
    ScriptingHost* host = Host();
    // Without a host nothing is registered, and it is not tried again later.
    if (host == nullptr)
        return;
    if (GuiUnits::GuiUnitsTree* tree = GuiUnits::GuiUnitsTree::GetInstance())
        tree->RegisterForScripting("ApplicationTree", host->getEngine());
    RegisterEnums(*host);
}

QStringList PluginJsLoader::ListPluginFolders(QString const& contentDirectory)
{
    QDir directory(contentDirectory);
    directory.setNameFilters({"JsPlugins.*"});
    directory.setFilter(QDir::Dirs | QDir::NoDotAndDotDot);
    // Sorting by name, whatever the letter case, keeps the order independent of how the file
    // system lists the folders.
    directory.setSorting(QDir::Name | QDir::IgnoreCase);
    QStringList folders;
    for (QString const& name : directory.entryList())
        folders << directory.filePath(name);
    return folders;
}

QString PluginJsLoader::GetPluginName(QString const& folder)
{
    // Cuts the first 10 characters off the last path part without checking them:
    // "/content/JsPlugins.Sms" gives "Sms".
    return QFileInfo(folder).fileName().mid(static_cast<int>(qstrlen("JsPlugins.")));
}

bool PluginJsLoader::IsPluginName(QString const& name)
{
    // The form of a script identifier: "Sms_2" matches, "2Sms" and "a.b" do not.
    static QRegularExpression const identifier("^[A-Za-z_$][A-Za-z0-9_$]*$");
    return identifier.match(name).hasMatch();
}

void PluginJsLoader::initPlugin(QString const& name, QString const& folder)
{
    QString const entryPath = folder + "/entry.js";
    // A folder without an entry script is passed over without a log entry.
    if (!QFile::exists(entryPath))
        return;
    LOG_INFO("PluginJsLoader: Loading plugin " << name << "...");
    ScriptingHost* host = Host();
    // The folder name is not covered by the signature, so it never becomes script text.
    bool loaded = host != nullptr && IsPluginName(name);
    if (loaded)
    {
        if (auto* security = InterfaceProvider::GetInterface<Security::SecurityConfiguration>())
        {
            // The directory is registered under the configuration's own lock, and before the load
            // below reads the script from it.
            System::CriticalSectionLock guard(*security);
            if (security->IsSecurityEnabled())
                security->GetFileSystemConfiguration().RegisterVerifiableDirectory(folder);
        }
        QUrl const entryUrl = QUrl::fromLocalFile(entryPath);
        host->setLocation(entryUrl);
        // The init function is looked up only after the script has loaded, because running the
        // script is what defines the plug-in's global object.
        loaded = host->load(entryUrl.toString()) && CallPluginFunction(name, "init");
    }
    if (loaded)
    {
        // Only a plug-in whose init ran without an exception is remembered, so dispose never calls
        // deinit on a failed one.
        plugins_ << name;
        LOG_INFO("PluginJsLoader: Plugin " << name << " is loaded");
    }
    else
    {
        LOG_ERROR("PluginJsLoader: Cannot load plugin " << name);
    }
}

void PluginJsLoader::dispose()
{
    // Runs in load order. A deinit that fails is logged and the remaining plug-ins still get
    // theirs. The list is kept, so a second call would run deinit again.
    for (QString const& name : qAsConst(plugins_))
        CallPluginFunction(name, "deinit");
}

bool PluginJsLoader::CallPluginFunction(QString const& name, QString const& function)
{
    ScriptingHost* host = Host();
    if (host == nullptr)
        return false;
    QScriptEngine* engine = host->getEngine();
    QScriptValue const plugin = engine->globalObject().property(name);
    QScriptValue const callee = plugin.property(function);
    // Also catches a missing plug-in object: a property of an invalid value is invalid itself and
    // therefore not a function.
    if (!callee.isFunction())
    {
        LOG_ERROR("PluginJsLoader: " << name << "." << function << " is not a function");
        return false;
    }
    // Calling is not a const operation, hence the temporary copy, which refers to the same
    // function. The plug-in object is passed as "this".
    QScriptValue const result = QScriptValue(callee).call(plugin);
    if (!engine->hasUncaughtException())
        return true;
    LOG_ERROR("PluginJsLoader: " << name << "." << function << ": " << result.toString());
    // Cleared so that this exception is not taken for one of the next call.
    engine->clearExceptions();
    return false;
}

} // namespace Zorv

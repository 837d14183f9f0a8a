#pragma once

#include <QObject>
#include <QStringList>

class QScriptValue;

namespace Zorv {

// Script plug-ins: folders whose "entry.js" defines a global object named like
// the plug-in with "init" and "deinit". The loader publishes the units tree to
// the shared script host as "ApplicationTree" and the system's enumerations as
// numbers; the script host and the security configuration must be registered.
class PluginJsLoader : public QObject
{
    Q_OBJECT

public:
    explicit PluginJsLoader(QObject* parent);

    void initPlugin(QString const& name, QString const& folder);
    // Runs "deinit" of every loaded plug-in, the first loaded first.
    void dispose();

    // The plug-in folders of a content directory: visible subfolders named
    // "JsPlugins.*" in any letter case, sorted by name ignoring case.
    static QStringList ListPluginFolders(QString const& contentDirectory);
    // The plug-in's name: the folder name after "JsPlugins.".
    static QString GetPluginName(QString const& folder);
    // A plug-in's name must be a script identifier.
    static bool IsPluginName(QString const& name);

private:
    // Calls the global object's function of that name; false when it is missing or throws.
    static bool CallPluginFunction(QString const& name, QString const& function);

    QStringList plugins_;
};

} // namespace Zorv

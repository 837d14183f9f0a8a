// Pages of the agent's local HTTP facade, opened in the browser or closed by web content.
#include "AgentCore/AgentApplicationActions.h"
#include "Basis/Plugin/InterfaceProvider.h"
#include "Basis/System/DesktopLaunch.h"
#include "Basis/Scripting/ScriptingHost.h"
#include "Widgetry/GuiUnits/GuiPropertiesUnit.h"
#include "Widgetry/GuiUnits/GuiUnitsTree.h"
#include "Widgetry/GuiUnits/GuiUnitsTreeNode.h"

#include <QUrl>
#include <QVariantMap>

namespace Zorv {

namespace {

// Zero while no facade listens.
int FacadePort()
{
    auto* properties = GuiUnits::GuiUnitsTree::Root()["App.Properties"].GetUnit<GuiUnits::GuiPropertiesUnit>();
    return properties != nullptr ? properties->GetProperty<int>("HttpFacadePortNumber") : 0;
}

} // namespace

bool AgentApplicationActions::TryOpenHttpFacadeUrl(QString const& path)
{
    int const port = FacadePort();
    if (port < 1)
        return false;
    System::DesktopLaunch::OpenUrl(QUrl("http://127.0.0.1:" + QString::number(port) + path));
    return true;
}

bool AgentApplicationActions::TryCloseHttpFacadeUrl(QString const& url)
{
    if (FacadePort() < 1)
        return false;
    auto* host = Plugin::InterfaceProvider::GetInterface<Scripting::ScriptingHost>();
    if (host == nullptr)
        return true;
    QVariantMap const message{{"id", "com.zorv.cm.Common.App.CloseHttpFacadeUrl"},
                              {"data", QVariantMap{{"url", url}}}};
    bool converted = false;
    QString const json = host->stringifyJson(message, &converted);
    if (converted)
        host->postMessage(json, "*");
    return true;
}

} // namespace Zorv

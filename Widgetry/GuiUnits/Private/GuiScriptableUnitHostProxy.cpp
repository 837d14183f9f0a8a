#include "Widgetry/GuiUnits/Private/GuiScriptableUnitHostProxy.h"

#include "Basis/Plugin/InterfaceProvider.h"
#include "Basis/Scripting/Private/JsStorage.h"
#include "Basis/Scripting/ScriptingHost.h"

namespace Zorv {
namespace GuiUnits {
namespace Private {

GuiScriptableUnitHostProxy::GuiScriptableUnitHostProxy(QObject* parent) : QObject(parent)
{
}

void GuiScriptableUnitHostProxy::processMessageEvent(QString const& message)
{
    if (auto* host = Plugin::InterfaceProvider::GetInterface<Scripting::ScriptingHost>())
        host->postMessage(message, QStringLiteral("*"));
}

QVariantMap GuiScriptableUnitHostProxy::getSessionStorageData()
{
    auto* host = Plugin::InterfaceProvider::GetInterface<Scripting::ScriptingHost>();
    if (host == nullptr || host->getSessionStorage() == nullptr)
        return QVariantMap();
    return host->getSessionStorage()->toVariantMap();
}

} // namespace Private
} // namespace GuiUnits
} // namespace Zorv

#include "AgentCore/Communication/ServiceProxyHandling.h"

#include "Basis/Plugin/InterfaceProvider.h"
#include "Basis/System/Assert.h"
#include "Basis/System/Logger.h"
#include "Basis/System/SynchronizeInvoke.h"
#include "Basis/System/VariantConverter.h"
#include "Widgetry/GuiUnits/GuiPropertiesUnit.h"
#include "Widgetry/GuiUnits/GuiUnitsTree.h"
#include "Widgetry/GuiUnits/GuiUnitsTreeNode.h"

namespace Zorv {
namespace Communication {
namespace Private {

using GuiUnits::GuiPropertiesUnit;
using GuiUnits::GuiUnitsTree;
using MessageConverter = System::VariantConverter<QSharedPointer<Network::Message>>;

System::SynchronizeInvoke* GuiInvoker()
{
    Plugin::InterfaceProvider* registry = Plugin::InterfaceProvider::GetInstance();
    if (registry == nullptr)
        return nullptr;
    return static_cast<System::SynchronizeInvoke*>(
        registry->TryGetInterface(Plugin::InterfaceProvider::GetInterfaceName<System::SynchronizeInvoke>()));
}

bool BeginHandler(char const* call)
{
    System::SynchronizeInvoke* invoker = GuiInvoker();
    System::Assert::AlarmIfHelperFunction(invoker != nullptr && invoker->InvokeRequired(),
                                          "!AgentApplication::getInstance()->getGuiInvoker()->InvokeRequired()",
                                          "Communication/ServiceProxy", __LINE__);
    if (GuiUnitsTree::GetInstance() != nullptr && AppProperties() != nullptr && UpdateProperties() != nullptr)
        return true;
    LOG_WARN("ServiceProxy::" << call << ": the App properties are gone, the call is dropped");
    return false;
}

GuiPropertiesUnit* AppProperties()
{
    return GuiUnitsTree::Root()["App.Properties"].GetUnit<GuiPropertiesUnit>();
}

GuiPropertiesUnit* UpdateProperties()
{
    return GuiUnitsTree::Root()["App.Update.Properties"].GetUnit<GuiPropertiesUnit>();
}

void WriteAppStates(Network::APP_STATE appState)
{
    GuiPropertiesUnit* properties = AppProperties();
    properties->SetProperty("AppState", appState);
    properties->SetProperty("MainState", Network::STATE_DeviceAbsent);
    properties->SetProperty("WifiState", Network::WIFI_STATE_DeviceAbsent);
    properties->SetProperty("FixedState", Network::FIXED_STATE_DeviceAbsent);
}

QVariant ToVariantMap(QMap<QString, QString> const& map)
{
    QVariantMap result;
    for (auto entry = map.cbegin(); entry != map.cend(); ++entry)
        result.insert(entry.key(), entry.value());
    return result;
}

QVariant ToVariantMap(QMap<unsigned int, QString> const& map)
{
    QVariantMap result;
    for (auto entry = map.cbegin(); entry != map.cend(); ++entry)
        result.insert(QString::number(entry.key()), entry.value());
    return result;
}

QVariant ToVariantList(QList<Network::NetworkProfile> const& profiles)
{
    QVariantList result;
    for (Network::NetworkProfile const& profile : profiles)
        result << QVariant(profile.ToVariantMap());
    return result;
}

QVariant ToVariantList(QVector<QSharedPointer<Network::Message>> const& messages)
{
    QVariantList result;
    for (QSharedPointer<Network::Message> const& message : messages)
        result << MessageConverter::ToVariant(message);
    return result;
}

QVector<QSharedPointer<Network::Message>> MessagesFromVariant(QVariant const& value)
{
    QVector<QSharedPointer<Network::Message>> result;
    for (QVariant const& element : value.toList())
        result << MessageConverter::FromVariant(element);
    return result;
}

} // namespace Private
} // namespace Communication
} // namespace Zorv

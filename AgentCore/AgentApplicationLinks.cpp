// Actions that work inside the agent: links, message boxes, the desktop's
// network settings and the operator's base-station status link.
#include "AgentCore/AgentApplication.h"
#include "AgentCore/AgentApplicationActions.h"
#include "AgentCore/AgentSettings.h"
#include "AgentFrame/Localization/LocalizationManager.h"
#include "Basis/Network/NetworkTechnology.h"
#include "Basis/Plugin/InterfaceProvider.h"
#include "Basis/Scripting/ScriptingHost.h"
#include "Basis/System/DesktopLaunch.h"
#include "Widgetry/GuiUnits/Executable.h"
#include "Widgetry/GuiUnits/GuiPropertiesUnit.h"
#include "Widgetry/GuiUnits/GuiUnitsTree.h"
#include "Widgetry/GuiUnits/GuiUnitsTreeNode.h"

#include <QMessageBox>
#include <QUrl>

namespace Zorv {

using GuiUnits::GuiPropertiesUnit;

namespace {

// Shared with the server that receives the status link: positions that are a
// multiple of the first modulus, or leave the remainder by the second, are
// taken as they are; the others are complemented within the mask. Each value
// is then shifted left by its position modulo the shift modulus.
unsigned const ChecksumKeepModulus = 3;
unsigned const ChecksumSecondModulus = 5;
unsigned const ChecksumSecondRemainder = 2;
uint32_t const ChecksumComplementMask = 0x7FFF;
unsigned const ChecksumShiftModulus = 17;

QString const BsStatusPlaceholder = "{bs_status}";

// A device's text cannot add parameters; digits and hex letters stay as they are.
QString Encoded(QString const& value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

QString Parameter(char const* name, QString const& value)
{
    return QString("&") + name + "=" + Encoded(value);
}

QString Parameter(char const* name, long long value)
{
    return Parameter(name, QString::number(value));
}

QString StatusQuery(GuiPropertiesUnit const& properties)
{
    int const loadStatus = properties.GetPropertyVariant("PelmoData").toMap().value("BaseStationLoadStatus").toInt();
    // The value itself, not ten times it, despite the name.
    QString query = "bs_status=" + QString::number(loadStatus) +
                    Parameter("tx_powerx10", static_cast<long long>(properties.GetProperty<double>("TransmitPower")));
    auto text = [&properties](char const* name) { return properties.GetProperty<QString>(name); };
    auto number = [&properties](char const* name) { return properties.GetProperty<int>(name); };
    switch (properties.GetProperty<int>("NetworkTechnology"))
    {
    case Network::NETWORK_TECHNOLOGY_Wimax:
        query += Parameter("mac", text("MacAddress").remove(':')) + Parameter("bsid", text("BaseStationId").remove(':')) +
                 Parameter("dl_rssi", number("SignalStrength")) + Parameter("dl_cinr", number("SignalQuality"));
        break;
    case Network::NETWORK_TECHNOLOGY_Lte:
        query += Parameter("imei", text("Imei")) + Parameter("iccid", text("Iccid")) + Parameter("imsi", text("Imsi")) +
                 Parameter("ecgi", text("BaseStationId")) + Parameter("dl_rssi", number("SignalStrength")) +
                 Parameter("dl_sinr", number("SignalQuality")) +
                 Parameter("dl_rsrp", number("ReferenceSignalStrength")) +
                 Parameter("dl_rsrqx10",
                           static_cast<long long>(properties.GetProperty<double>("ReferenceSignalQuality") * 10.0));
        break;
    default:
        break;
    }
    return query;
}

QMessageBox::Icon IconOf(QString const& type)
{
    QString const word = type.toLower();
    if (word == "warn" || word == "warning")
        return QMessageBox::Warning;
    if (word == "error" || word == "critical")
        return QMessageBox::Critical;
    return QMessageBox::Information;
}

void ShowNetworkSettings()
{
    System::DesktopLaunch::Start(AgentSettings::GetNetworkSettingsProgram(), QStringList());
}

} // namespace

void AgentApplicationActions::OpenUrl(QString const& url)
{
    auto* host = Plugin::InterfaceProvider::GetInterface<Scripting::ScriptingHost>();
    if (host == nullptr || host->getEngine() == nullptr)
        return;
    QScriptEngine* engine = host->getEngine();
    QScriptValue request = engine->newObject();
    request.setProperty("url", url);
    GuiUnits::Executable::ExecuteChildrenScriptable("App.Events.BeforeUrlOpening", QList<QScriptValue>{request});
    System::DesktopLaunch::OpenUrl(QUrl(request.property("url").toString()));
}

QString AgentApplicationActions::ProcessBsStatusUrl(QString const& url)
{
    auto* properties = GuiUnits::GuiUnitsTree::Root()["App.Properties"].GetUnit<GuiPropertiesUnit>();
    if (ALARM_IF(properties == NULL))
        return url;
    QString const query = StatusQuery(*properties);
    QString const signedQuery = query + "&tknid=" + QString::number(CalculateOverloadBufferChecksum(query), 16);
    return QString(url).replace(BsStatusPlaceholder, signedQuery, Qt::CaseSensitive);
}

uint32_t AgentApplicationActions::CalculateOverloadBufferChecksum(QString const& text)
{
    uint32_t checksum = 0;
    for (int i = 0; i < text.size(); ++i)
    {
        unsigned const position = static_cast<unsigned>(i);
        uint32_t value = text.at(i).unicode();
        bool const kept = position % ChecksumKeepModulus == 0 ||
                          position % ChecksumSecondModulus == ChecksumSecondRemainder;
        if (!kept)
            value = ~value & ChecksumComplementMask;
        checksum ^= value << (position % ChecksumShiftModulus);
    }
    return checksum;
}

void AgentApplicationActions::ShowMessageBox(QString const& text, QString const& type)
{
    ShowMessageBoxWithTitle(QString(), text, type);
}

void AgentApplicationActions::ShowMessageBoxWithTitle(QString const& title, QString const& text, QString const& type)
{
    QMessageBox box(IconOf(type), title.isEmpty() ? QString("Velanta Internet") : title, text, QMessageBox::NoButton,
                    nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    using Localization::LocalizationManager;
    box.addButton(LocalizationManager::LookupValue(LocalizationManager::GetMessageBox_OkButtonTextKey()),
                  QMessageBox::AcceptRole);
    box.exec();
}

void AgentApplicationActions::ShowNetworkCenter()
{
    ShowNetworkSettings();
}

void AgentApplicationActions::ShowAvailableNetworks()
{
    ShowNetworkSettings();
}

void AgentApplicationActions::ShowDefaultForm()
{
    if (AgentApplication* application = AgentApplication::getInstance())
        application->showDefaultForm();
}

void AgentApplication::openPelmoUrl(QString const& url)
{
    bool const hasStatus = url.contains(BsStatusPlaceholder, Qt::CaseSensitive);
    AgentApplicationActions::OpenUrl(hasStatus ? AgentApplicationActions::ProcessBsStatusUrl(url) : url);
}

} // namespace Zorv

#include "Plugins/Summary/SummaryCore/Support/ReportProperties.h"

#include "Widgetry/GuiUnits/GuiPropertiesUnit.h"
#include "Widgetry/GuiUnits/GuiUnitsTree.h"
#include "Widgetry/GuiUnits/GuiUnitsTreeNode.h"

namespace Zorv {
namespace Support {

namespace {

// Every App property that the body reads.
char const* const ReportPropertyNames[] = {
    "AppState", "MainState", "WifiState", "NetworkTechnology", "SupportedNetworkTechnologies", "OsFullName",
    "ComputerManufacturer", "ComputerModel", "ModelName", "FirmwareVersion", "DriverVersion", "PhoneNumber",
    "MacAddress", "Imsi", "Iccid", "Imei", "BaseStationId", "NetworkName", "IpAddress", "WifiModelName",
    "WifiFirmwareVersion", "WifiDriverVersion", "WifiMacAddress", "WifiBaseStationId", "WifiNetworkName",
    "WifiIpAddress", "CenterFrequency", "SignalQuality", "SignalStrength", "ReferenceSignalStrength",
    "WifiSignalStrength", "WifiSignalQualityPercent", "ReferenceSignalQuality", "TransmitPower",
    "CurrentIncomingSpeed", "MaxIncomingSpeed", "CurrentOutgoingSpeed", "MaxOutgoingSpeed",
    "WifiCurrentIncomingSpeed", "WifiMaxIncomingSpeed", "WifiCurrentOutgoingSpeed", "WifiMaxOutgoingSpeed",
    "TotalBytesSent", "TotalBytesReceived", "WifiTotalBytesSent", "WifiTotalBytesReceived", "ConnectedTime",
    "WifiConnectedTime",
    // Not in the text: the upload's targeting values.
    "ShortDeviceId"};

} // namespace

ReportProperties ReportProperties::TakeFromApp()
{
    ReportProperties copy;
    auto const* app = GuiUnits::GuiUnitsTree::Root()["App.Properties"].GetUnit<GuiUnits::GuiPropertiesUnit>();
    if (app == nullptr)
        return copy;
    for (char const* name : ReportPropertyNames)
        if (app->HasProperty(name))
            copy.Set(name, app->GetPropertyVariant(name));
    return copy;
}

} // namespace Support
} // namespace Zorv

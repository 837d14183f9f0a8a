#include "ModemLink/Network/Device.h"

#include "Basis/Network/EnumNames.h"
#include "Basis/Network/IpHelper.h"

namespace Zorv {
namespace Network {

QString const Device::CONNECTING_PHASE_Init("Initiating");
QString const Device::CONNECTING_PHASE_Ranging("Ranging");
QString const Device::CONNECTING_PHASE_SBC("SBC");
QString const Device::CONNECTING_PHASE_Auth("Auth");
QString const Device::CONNECTING_PHASE_Registration("Registration");
QString const Device::CONNECTING_PHASE_DSx("DSx");
QString const Device::CONNECTING_PHASE_Unknown("Unknown");
QString const Device::CONNECTING_PHASE_ObtainingIp("ObtainingIp");

QString WIMAX_API_DEVICE_STATUS_ToString(WIMAX_API_DEVICE_STATUS status)
{
    static char const* const names[] = {
        "WIMAX_API_DEVICE_STATUS_UnInitialized", "WIMAX_API_DEVICE_STATUS_RF_OFF_HW_SW",
        "WIMAX_API_DEVICE_STATUS_RF_OFF_HW",     "WIMAX_API_DEVICE_STATUS_RF_OFF_SW",
        "WIMAX_API_DEVICE_STATUS_Ready",         "WIMAX_API_DEVICE_STATUS_Scanning",
        "WIMAX_API_DEVICE_STATUS_Connecting",    "WIMAX_API_DEVICE_STATUS_Data_Connected"};
    return Private::StrictName(names, status);
}

int Device::CalculateSignalQualityPercentBySignalQuality(int signalQuality)
{
    if (signalQuality > 53)
        return 100;
    if (signalQuality < -10)
        return 0;
    return (100 * signalQuality + 1000) / 63;
}

int Device::CalculateSignalQualityPercentBySignalStrength(int signalStrength)
{
    if (signalStrength > -30)
        return 100;
    if (signalStrength < -123)
        return 0;
    return (100 * signalStrength + 12300) / 93;
}

bool Device::IsGoodIpAddress(QString const& address) const
{
    return !address.isEmpty() && !address.startsWith(QLatin1String("169.254."));
}

QString Device::FormatMacAddress(unsigned char const* bytes)
{
    QString text("%0:%1:%2:%3:%4:%5");
    for (int i = 0; i < 6; ++i)
        text = text.arg(bytes[i], 2, 16, QChar('0'));
    return text.toUpper();
}

QString Device::NormalizeAdapterName(QString const& name)
{
    QString text = name;
    int const dash = text.lastIndexOf(QLatin1String(" - "));
    if (dash >= 0)
        text.truncate(dash);
    int const hash = text.lastIndexOf('#');
    if (hash < 0)
        return text;
    for (int i = hash + 1; i < text.size(); ++i)
    {
        if (!text.at(i).isDigit())
            return text;
    }
    int end = hash;
    while (end >= 2 && text.at(end - 1).isSpace())
        --end;
    return text.left(end);
}

QString Device::NormalizeAdapterId(QString const& id)
{
    return id;
}

bool Device::ReadAdapterIdentity(QString const& adapterId, NETWORK_TECHNOLOGY technology, DeviceInfo& info)
{
    QString macAddress;
    QString driverVersion;
    QString vendor;
    QString model;
    QString firmwareVersion;
    IpHelper::RetrieveAdapterInfoByAdapterId(adapterId, &macAddress, &driverVersion, &vendor, &model, &firmwareVersion);
    if (macAddress.isEmpty())
        return false;
    info.supportedNetworkTechnologies = technology;
    info.macAddress = macAddress;
    info.driverVersion = driverVersion;
    info.modelName = vendor.isEmpty() ? model : vendor + " " + model;
    info.firmwareVersion = firmwareVersion;
    return true;
}

} // namespace Network
} // namespace Zorv

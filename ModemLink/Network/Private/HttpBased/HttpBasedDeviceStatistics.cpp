#include "ModemLink/Network/Private/HttpBased/HttpBasedDevice.h"

#include "Basis/System/IO/Path.h"
#include "Basis/System/Logger.h"

namespace Zorv {
namespace Network {
namespace Private {

using namespace Facilities;
using System::CriticalSectionLock;

namespace {

// A jump larger than this between two statistics updates a second apart is
// no real traffic: it is logged.
quint64 const SuspiciousTrafficDifference = 100000000;
// The modem counts traffic in 32 bits that wrap.
quint64 const TrafficCounterModulo = Q_UINT64_C(1) << 32;

// A counter's increase since the baseline. One below its baseline restarted
// with the modem: its new value is what it counted since.
quint64 TrafficDifference(quint64 value, quint64 baseline)
{
    if (value < baseline)
        return value;
    return (value - baseline) % TrafficCounterModulo;
}

// The value whose name, without its prefix, is the text in any case.
template <typename E>
E ParseByName(QString const& text, QString (*toString)(E), char const* prefix, E last, E fallback)
{
    for (int value = 0; value <= last; ++value)
    {
        if (text.compare(toString(static_cast<E>(value)).mid(int(qstrlen(prefix))), Qt::CaseInsensitive) == 0)
            return static_cast<E>(value);
    }
    return fallback;
}

DEVICE_CONNECTION_MODE ParseConnectionMode(QString const& text)
{
    // Modes newer than the enumeration are the fastest one it knows.
    return ParseByName(text, &DeviceConnectionModeHelper::DEVICE_CONNECTION_MODE_ToString, "DEVICE_CONNECTION_MODE_",
                       DEVICE_CONNECTION_MODE_Ethernet, DEVICE_CONNECTION_MODE_Lte);
}

DEVICE_CONNECTION_MODE_PREFERENCE ParseConnectionModePreference(QString const& text)
{
    return ParseByName(text, &DeviceConnectionModeHelper::DEVICE_CONNECTION_MODE_PREFERENCE_ToString,
                       "DEVICE_CONNECTION_MODE_PREFERENCE_", DEVICE_CONNECTION_MODE_PREFERENCE_LtePreferred,
                       DEVICE_CONNECTION_MODE_PREFERENCE_Unknown);
}

} // namespace

void HttpBasedDevice::UpdateNetworkStatisticsSignal(NetworkStatistics& statistics)
{
    CriticalSectionLock guard(GetDeviceLock());
    bool const isWimax = IsWimax();
    if (!isWimax && !IsLte())
        return;
    auto const value = [this](PROPERTY_KIND kind, int current) { return ReadInt(kind, current); };
    auto const real = [this](PROPERTY_KIND kind, double current) {
        return polledProperties_.GetFloat(GetPropertyName(kind), current);
    };
    QString const baseStationId = ReadString(isWimax ? PROPERTY_KIND_Bsid : PROPERTY_KIND_Cgi).toUpper();
    int const centerFrequency =
        value(isWimax ? PROPERTY_KIND_CenterFreq : PROPERTY_KIND_GppCenterFreq, statistics.centerFrequency * 1000);
    int const quality = value(isWimax ? PROPERTY_KIND_Cinr : PROPERTY_KIND_GppSinr, statistics.signalQuality);
    int const strength = value(isWimax ? PROPERTY_KIND_Rssi : PROPERTY_KIND_GppRssi, statistics.signalStrength);
    double const transmitPower = real(isWimax ? PROPERTY_KIND_TxPwr : PROPERTY_KIND_GppTxPwr, statistics.transmitPower);
    if (quality == 0 && strength == 0)
    {
        LOG_ERROR(GetShortClassName() << (isWimax ? ": RSSI and CINR are 0. Skipping incorrect values"
                                                  : ": RSSI and SINR are 0. Skipping incorrect values"));
        return;
    }
    int percent = CalculateSignalQualityPercentBySignalQuality(quality);
    if (!isWimax)
    {
        NETWORK_TECHNOLOGY const technology =
            DeviceConnectionModeHelper::DEVICE_CONNECTION_MODE_To_NETWORK_TECHNOLOGY(statistics.connectionMode);
        if (technology == NETWORK_TECHNOLOGY_2g || technology == NETWORK_TECHNOLOGY_3g)
            percent = CalculateSignalQualityPercentBySignalStrength(strength);
    }
    statistics.UpdateSignal(baseStationId, centerFrequency / 1000, quality, strength, percent, transmitPower);
    if (isWimax)
        statistics.UpdateReferenceSignalValues(NetworkStatistics::NO_SIGNAL_VALUE, NetworkStatistics::NO_SIGNAL_VALUE);
    else
        statistics.UpdateReferenceSignalValues(real(PROPERTY_KIND_GppRsrq, statistics.referenceSignalQuality),
                                               value(PROPERTY_KIND_GppRsrp, statistics.referenceSignalStrength));
}

void HttpBasedDevice::UpdateNetworkStatisticsTraffic(NetworkStatistics& statistics)
{
    CriticalSectionLock guard(GetDeviceLock());
    auto const read = [this](PROPERTY_KIND kind) {
        return static_cast<quint64>(polledProperties_.GetInt64(GetPropertyName(kind), 0));
    };
    quint64 const received = read(PROPERTY_KIND_ReceivedBytes);
    quint64 const sent = read(PROPERTY_KIND_SentBytes);
    quint64 const receivedDifference = TrafficDifference(received, previousReceivedBytes_);
    quint64 const sentDifference = TrafficDifference(sent, previousSentBytes_);
    bool const isRestarted = received < previousReceivedBytes_ || sent < previousSentBytes_;
    if (isRestarted || receivedDifference > SuspiciousTrafficDifference || sentDifference > SuspiciousTrafficDifference)
    {
        QString const name = GetShortClassName();
        LOG_ERROR(name << ": Incorrect traffic values:");
        LOG_INFO(name << ": Previous Received Bytes: " << previousReceivedBytes_
                      << ", Previous Sent Bytes: " << previousSentBytes_);
        LOG_INFO(name << ": Received Bytes: " << received << ", Sent Bytes: " << sent);
        LOG_INFO(name << ": Received Bytes Diff: " << receivedDifference << ", Sent Bytes Diff: " << sentDifference);
    }
    statistics.IncreaseTraffic(static_cast<long long>(receivedDifference), static_cast<long long>(sentDifference));
    previousReceivedBytes_ = received;
    previousSentBytes_ = sent;
}

void HttpBasedDevice::UpdateNetworkStatisticsConnectionMode(NetworkStatistics& statistics)
{
    NETWORK_TECHNOLOGIES const technologies = GetDeviceInfo().supportedNetworkTechnologies;
    if (technologies & NETWORK_TECHNOLOGY_Wimax)
    {
        statistics.UpdateConnectionMode(DEVICE_CONNECTION_MODE_Wimax, DEVICE_CONNECTION_MODE_PREFERENCE_Unknown,
                                        DEVICE_REGISTRATION_STATUS_Unknown);
        return;
    }
    if (!(technologies & (NETWORK_TECHNOLOGY_Lte | NETWORK_TECHNOLOGY_2g | NETWORK_TECHNOLOGY_3g)))
    {
        statistics.UpdateConnectionMode(DEVICE_CONNECTION_MODE_Unknown, DEVICE_CONNECTION_MODE_PREFERENCE_Unknown,
                                        DEVICE_REGISTRATION_STATUS_Unknown);
        return;
    }
    CriticalSectionLock guard(GetDeviceLock());
    QString const mode = ReadString(PROPERTY_KIND_ConnectionMode);
    statistics.UpdateConnectionMode(mode.isEmpty() ? DEVICE_CONNECTION_MODE_Lte : ParseConnectionMode(mode),
                                    ParseConnectionModePreference(ReadString(PROPERTY_KIND_ConnectionModePreference)),
                                    ReadInt(PROPERTY_KIND_IsRoaming, 0) != 0 ? DEVICE_REGISTRATION_STATUS_Roaming
                                                                             : DEVICE_REGISTRATION_STATUS_Unknown);
}

void HttpBasedDevice::UpdateNetworkStatisticsNetworkName(NetworkStatistics& statistics)
{
    CriticalSectionLock guard(GetDeviceLock());
    bool const isWimax = IsWimax();
    if (!isWimax && !IsLte())
        return;
    statistics.UpdateNetworkInfo(
        ReadString(isWimax ? PROPERTY_KIND_NetworkName : PROPERTY_KIND_Spn),
        static_cast<unsigned int>(ReadInt(isWimax ? PROPERTY_KIND_Nspid : PROPERTY_KIND_Plmn, 0)));
    statistics.UpdateAutoNetworkSelection(ReadInt(PROPERTY_KIND_IsAutoNetworkSelection, 1) != 0);
}

void HttpBasedDevice::UpdateNetworkStatisticsPasswordsTriesRemained(NetworkStatistics& statistics)
{
    CriticalSectionLock guard(GetDeviceLock());
    statistics.UpdatePasswordsTriesRemained(NetworkStatistics::TRIES_REMAINED_UNDEFINED,
                                            ReadInt(PROPERTY_KIND_PinTries, NetworkStatistics::TRIES_REMAINED_UNDEFINED),
                                            ReadInt(PROPERTY_KIND_PukTries, NetworkStatistics::TRIES_REMAINED_UNDEFINED));
}

void HttpBasedDevice::UpdateNetworkStatisticsPasswordProtectionMode(NetworkStatistics& statistics)
{
    CriticalSectionLock guard(GetDeviceLock());
    switch (ReadInt(PROPERTY_KIND_PinEnabled, -1))
    {
    case 0:
        statistics.UpdatePasswordProtectionMode(PASSWORD_PROTECTION_MODE_Off);
        return;
    case 1:
        statistics.UpdatePasswordProtectionMode(PASSWORD_PROTECTION_MODE_On);
        return;
    default:
        statistics.UpdatePasswordProtectionMode(PASSWORD_PROTECTION_MODE_Unknown);
        return;
    }
}

QString HttpBasedDevice::RetrieveDefaultGateway()
{
    LOG_INFO(GetShortClassName() << "::RetrieveDefaultGateway()");
    return ReadLogged(PROPERTY_KIND_DefaultGateway, "Gateway: ");
}

QString HttpBasedDevice::RetrieveIpAddress()
{
    LOG_INFO(GetShortClassName() << "::RetrieveIpAddress()");
    return ReadLogged(PROPERTY_KIND_Ip, "IP: ");
}

QString HttpBasedDevice::ReadLogged(PROPERTY_KIND kind, char const* label) const
{
    QString value;
    {
        CriticalSectionLock guard(GetDeviceLock());
        value = ReadString(kind);
    }
    LOG_INFO(GetShortClassName() << ": " << label << value);
    return value;
}

System::TimeSpan HttpBasedDevice::RetrieveWaitAutoconnectDelay()
{
    LOG_INFO(GetShortClassName() << "::RetrieveWaitAutoconnectDelay()");
    int seconds = 0;
    {
        CriticalSectionLock guard(GetDeviceLock());
        seconds = ReadInt(PROPERTY_KIND_NextConnectTime, 0);
    }
    LOG_INFO(GetShortClassName() << ": Next Connect Time: " << seconds);
    return System::TimeSpan(seconds);
}

System::DateTime HttpBasedDevice::GetConnectedTime()
{
    CriticalSectionLock guard(GetDeviceLock());
    return System::DateTime::Now() - System::TimeSpan(ReadInt(PROPERTY_KIND_ConnectedTime, 0));
}

// Capabilities and firmware facts

bool HttpBasedDevice::IsReadyToConnectSupported() const
{
    CriticalSectionLock guard(GetDeviceLock());
    return ReadInt(PROPERTY_KIND_SupportsReadyToConnect, 0) != 0;
}

bool HttpBasedDevice::IsTurnOffSupported() const
{
    CriticalSectionLock guard(GetDeviceLock());
    return ReadInt(PROPERTY_KIND_SupportsConnectDisabling, 1) != 0;
}

bool HttpBasedDevice::IsExternalFirmwareUpdateSupported() const
{
    return GetDeviceInfo().deviceModel == DEVICE_MODEL_ZjtQdl;
}

void HttpBasedDevice::EnableDeviceModel(DEVICE_MODEL model)
{
    CriticalSectionLock guard(GetDeviceLock());
    enabledDeviceModels_.insert(model);
}

bool HttpBasedDevice::IsFirmwareUpdateAvailable() const
{
    if (GetDeviceInfo().deviceModel != DEVICE_MODEL_Gct)
        return Device::IsFirmwareUpdateAvailable();
    CriticalSectionLock guard(GetDeviceLock());
    if (!IsWimax())
        return false;
    QString const update = ReadString(PROPERTY_KIND_UpdateState, GetUpdateStateName(UPDATE_STATE_NotStarted));
    if (update == GetUpdateStateName(UPDATE_STATE_Downloading) || update == GetUpdateStateName(UPDATE_STATE_Installing))
        return false;
    return ReadInt(PROPERTY_KIND_IsReadyForUpdate, 0) != 0;
}

QString HttpBasedDevice::GetFirmwareUpdateContentPath() const
{
    if (GetDeviceInfo().deviceModel == DEVICE_MODEL_ZjtQdl)
        return System::IO::Path::Combine(GetContentDir(), "FirmwareUpdaterData.PexaZjtQdl");
    return Device::GetFirmwareUpdateContentPath();
}

QRegExp HttpBasedDevice::GetFirmwareVersionPattern() const
{
    if (GetDeviceInfo().deviceModel == DEVICE_MODEL_ZjtQdl)
        return QRegExp("^(\\d{4})(\\d{2})(\\d{2}).*", Qt::CaseInsensitive, QRegExp::RegExp);
    return Device::GetFirmwareVersionPattern();
}

} // namespace Private
} // namespace Network
} // namespace Zorv

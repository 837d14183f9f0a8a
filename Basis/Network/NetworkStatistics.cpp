#include "Basis/Network/NetworkStatistics.h"

#include "Basis/System/Environment.h"

#include <climits>

namespace Zorv {
namespace Network {

using Communication::ProtocolMessage;

namespace {

// A difference above this many bytes is taken as a new connection or a counter reset.
uint64_t const TrafficJumpLimit = 0x60000000;

bool IsJump(uint64_t difference)
{
    return difference > TrafficJumpLimit;
}

// Counters read from a peer may hold any value: sums and differences of them
// wrap as the counters themselves do instead of overflowing.
qint64 WrappingSum(qint64 left, qint64 right)
{
    return static_cast<qint64>(static_cast<uint64_t>(left) + static_cast<uint64_t>(right));
}

qint64 WrappingDifference(qint64 left, qint64 right)
{
    return static_cast<qint64>(static_cast<uint64_t>(left) - static_cast<uint64_t>(right));
}

double ToMegabitsPerSecond(long long bytes, uint32_t milliseconds)
{
    return static_cast<double>(bytes) / milliseconds * 1000 * 8 / 1048576;
}

} // namespace

NetworkStatistics::NetworkStatistics() : signalTimeStamp(System::DateTime::Now())
{
}

void NetworkStatistics::UpdateSignal(QString const& newBaseStationId, int newCenterFrequency, int newSignalQuality,
                                     int newSignalStrength, int newSignalQualityPercent, double newTransmitPower)
{
    baseStationId = newBaseStationId;
    centerFrequency = newCenterFrequency;
    signalQuality = newSignalQuality;
    signalStrength = newSignalStrength;
    signalQualityPercent = newSignalQualityPercent;
    transmitPower = newTransmitPower;
    signalTimeStamp = System::DateTime::Now();
}

void NetworkStatistics::UpdateReferenceSignalValues(double quality, int strength)
{
    referenceSignalQuality = quality;
    referenceSignalStrength = strength;
}

void NetworkStatistics::UpdateNetworkInfo(QString const& name, unsigned int id)
{
    networkName = name;
    networkId = id;
}

void NetworkStatistics::UpdateAutoNetworkSelection(bool isAuto)
{
    isAutoNetworkSelection = isAuto;
}

void NetworkStatistics::UpdateConnectionMode(DEVICE_CONNECTION_MODE mode, DEVICE_CONNECTION_MODE_PREFERENCE preference,
                                             DEVICE_REGISTRATION_STATUS status)
{
    connectionMode = mode;
    connectionModePreference = preference;
    registrationStatus = status;
}

void NetworkStatistics::UpdatePasswordProtectionMode(PASSWORD_PROTECTION_MODE mode)
{
    passwordProtectionMode = mode;
}

void NetworkStatistics::UpdatePasswordsTriesRemained(int cardUnlockTries, int pinTries, int pukTries)
{
    cardUnlockTriesRemained = cardUnlockTries;
    pinTriesRemained = pinTries;
    pukTriesRemained = pukTries;
}

void NetworkStatistics::UpdateServiceMeter(int estimatedSpeed, SERVICE_LEVEL level, bool hasNoData, int cinrMinDl,
                                           int cinrMaxDl, int utilRateDl, int tableVersion)
{
    serviceMeterEstimatedSpeed = estimatedSpeed;
    serviceLevel = level;
    hasNoServiceMeterData = hasNoData;
    serviceMeterCinrMinDl = cinrMinDl;
    serviceMeterCinrMaxDl = cinrMaxDl;
    serviceMeterUtilRateDl = utilRateDl;
    serviceMeterTableVersion = tableVersion;
}

void NetworkStatistics::UpdateIpAddress(QString const& address)
{
    ipAddress = address;
}

void NetworkStatistics::ClearIpAddress()
{
    ipAddress = QString();
}

void NetworkStatistics::SetTotalBytes(long long receivedToday, long long sentToday, long long receivedThisMonth,
                                      long long sentThisMonth, long long receivedThisYear, long long sentThisYear)
{
    totalBytesReceivedToday = receivedToday;
    totalBytesSentToday = sentToday;
    totalBytesReceivedThisMonth = receivedThisMonth;
    totalBytesSentThisMonth = sentThisMonth;
    totalBytesReceivedThisYear = receivedThisYear;
    totalBytesSentThisYear = sentThisYear;
}

NetworkStatistics::TrafficSample const& NetworkStatistics::GetLatestSample() const
{
    int const latest = trafficSampleIndex == 0 ? TrafficSampleCount - 1 : trafficSampleIndex - 1;
    return trafficSamples[latest];
}

void NetworkStatistics::ResetTrafficRing()
{
    trafficSampleIndex = 0;
    isTrafficSampleRingFull = false;
    currentIncomingSpeed = 0;
    maxIncomingSpeed = 0;
    currentOutgoingSpeed = 0;
    maxOutgoingSpeed = 0;
}

void NetworkStatistics::UpdateSpeeds(uint32_t now, long long received, long long sent)
{
    // Measured over the whole ring, up to four samples back.
    TrafficSample const& oldest = trafficSamples[isTrafficSampleRingFull ? trafficSampleIndex : 0];
    if (now == oldest.tick)
        return;
    uint32_t const elapsed = now - oldest.tick;
    currentIncomingSpeed = ToMegabitsPerSecond(WrappingDifference(received, oldest.bytesReceived), elapsed);
    maxIncomingSpeed = qMax(maxIncomingSpeed, currentIncomingSpeed);
    currentOutgoingSpeed = ToMegabitsPerSecond(WrappingDifference(sent, oldest.bytesSent), elapsed);
    maxOutgoingSpeed = qMax(maxOutgoingSpeed, currentOutgoingSpeed);
}

void NetworkStatistics::UpdateTraffic(long long received, long long sent)
{
    uint32_t const now = System::Environment::GetTickCount();
    if (HasTrafficSample())
    {
        TrafficSample const& latest = GetLatestSample();
        uint64_t const receivedDifference = static_cast<uint64_t>(received) - static_cast<uint64_t>(latest.bytesReceived);
        uint64_t const sentDifference = static_cast<uint64_t>(sent) - static_cast<uint64_t>(latest.bytesSent);
        if (IsJump(receivedDifference) || IsJump(sentDifference))
        {
            ResetTrafficRing();
            lastReceivedCounter32 = 0;
            lastSentCounter32 = 0;
        }
        else
        {
            UpdateSpeeds(now, received, sent);
            qint64 const receivedDelta = static_cast<qint64>(receivedDifference);
            qint64 const sentDelta = static_cast<qint64>(sentDifference);
            for (qint64* total : {&totalBytesReceivedToday, &totalBytesReceivedThisMonth, &totalBytesReceivedThisYear})
                *total = WrappingSum(*total, receivedDelta);
            for (qint64* total : {&totalBytesSentToday, &totalBytesSentThisMonth, &totalBytesSentThisYear})
                *total = WrappingSum(*total, sentDelta);
        }
    }
    trafficSamples[trafficSampleIndex] = TrafficSample{now, received, sent};
    if (++trafficSampleIndex == TrafficSampleCount)
    {
        trafficSampleIndex = 0;
        isTrafficSampleRingFull = true;
    }
}

void NetworkStatistics::UpdateTraffic32(unsigned int received, unsigned int sent)
{
    uint32_t const receivedDelta = received - lastReceivedCounter32;
    uint32_t const sentDelta = sent - lastSentCounter32;
    if (IsJump(receivedDelta) || IsJump(sentDelta))
    {
        ResetTrafficRing();
        lastReceivedCounter32 = received;
        lastSentCounter32 = sent;
        UpdateTraffic(received, sent);
        return;
    }
    lastReceivedCounter32 = received;
    lastSentCounter32 = sent;
    IncreaseTraffic(receivedDelta, sentDelta);
}

void NetworkStatistics::IncreaseTraffic(long long receivedDelta, long long sentDelta)
{
    if (!HasTrafficSample())
    {
        UpdateTraffic(receivedDelta, sentDelta);
        return;
    }
    TrafficSample const latest = GetLatestSample();
    UpdateTraffic(WrappingSum(latest.bytesReceived, receivedDelta), WrappingSum(latest.bytesSent, sentDelta));
}

void NetworkStatistics::ClearTraffic()
{
    ResetTrafficRing();
    lastReceivedCounter32 = 0;
    lastSentCounter32 = 0;
}

qint64 NetworkStatistics::GetTotalBytesReceived() const
{
    return HasTrafficSample() ? GetLatestSample().bytesReceived : 0;
}

qint64 NetworkStatistics::GetTotalBytesSent() const
{
    return HasTrafficSample() ? GetLatestSample().bytesSent : 0;
}

int NetworkStatistics::GetSignalLevel() const
{
    struct Steps { int above5, above4, above3, above2; };
    // WiMAX never reaches level 5.
    static Steps const radio2g3g = {76, 54, 33, 11};
    static Steps const wimax = {INT_MAX, 41, 30, 22};
    static Steps const other = {79, 59, 39, 19};

    NETWORK_TECHNOLOGY const technology =
        DeviceConnectionModeHelper::DEVICE_CONNECTION_MODE_To_NETWORK_TECHNOLOGY(connectionMode);
    Steps const& steps = (technology == NETWORK_TECHNOLOGY_2g || technology == NETWORK_TECHNOLOGY_3g) ? radio2g3g
                         : technology == NETWORK_TECHNOLOGY_Wimax                                     ? wimax
                                                                                                      : other;
    int const p = signalQualityPercent;
    if (p > steps.above5)
        return 5;
    if (p > steps.above4)
        return 4;
    if (p > steps.above3)
        return 3;
    if (p > steps.above2)
        return 2;
    return 1;
}

ProtocolMessage& NetworkStatistics::Serialize(ProtocolMessage& message, NetworkStatistics const& value)
{
    for (TrafficSample const& sample : value.trafficSamples)
        message << sample.tick << sample.bytesReceived << sample.bytesSent;
    return message << value.trafficSampleIndex << value.isTrafficSampleRingFull << value.currentIncomingSpeed
                   << value.maxIncomingSpeed << value.currentOutgoingSpeed << value.maxOutgoingSpeed
                   << value.baseStationId << value.centerFrequency << value.signalQuality << value.signalStrength
                   << value.referenceSignalQuality << value.referenceSignalStrength << value.signalQualityPercent
                   << value.transmitPower << value.signalTimeStamp << value.ipAddress
                   << value.serviceMeterEstimatedSpeed << value.serviceLevel << value.hasNoServiceMeterData
                   << value.serviceMeterCinrMinDl << value.serviceMeterCinrMaxDl << value.serviceMeterUtilRateDl
                   << value.serviceMeterTableVersion << value.connectionMode << value.connectionModePreference
                   << value.registrationStatus << value.passwordProtectionMode << value.cardUnlockTriesRemained
                   << value.pinTriesRemained << value.pukTriesRemained << value.totalBytesReceivedToday
                   << value.totalBytesSentToday << value.totalBytesReceivedThisMonth << value.totalBytesSentThisMonth
                   << value.totalBytesReceivedThisYear << value.totalBytesSentThisYear << value.networkName
                   << value.networkId << value.isAutoNetworkSelection;
}

ProtocolMessage& NetworkStatistics::Deserialize(ProtocolMessage& message, NetworkStatistics& value)
{
    for (TrafficSample& sample : value.trafficSamples)
        message >> sample.tick >> sample.bytesReceived >> sample.bytesSent;
    message >> value.trafficSampleIndex >> value.isTrafficSampleRingFull;
    // The index addresses the ring; a damaged stream must not move it outside.
    if (value.trafficSampleIndex < 0 || value.trafficSampleIndex >= TrafficSampleCount)
        throw Communication::SerializationException("Traffic sample index " +
                                                    QString::number(value.trafficSampleIndex) + " out of range");
    return message >> value.currentIncomingSpeed >> value.maxIncomingSpeed >> value.currentOutgoingSpeed >>
           value.maxOutgoingSpeed >> value.baseStationId >> value.centerFrequency >> value.signalQuality >>
           value.signalStrength >> value.referenceSignalQuality >> value.referenceSignalStrength >>
           value.signalQualityPercent >> value.transmitPower >> value.signalTimeStamp >> value.ipAddress >>
           value.serviceMeterEstimatedSpeed >> value.serviceLevel >> value.hasNoServiceMeterData >>
           value.serviceMeterCinrMinDl >> value.serviceMeterCinrMaxDl >> value.serviceMeterUtilRateDl >>
           value.serviceMeterTableVersion >> value.connectionMode >> value.connectionModePreference >>
           value.registrationStatus >> value.passwordProtectionMode >> value.cardUnlockTriesRemained >>
           value.pinTriesRemained >> value.pukTriesRemained >> value.totalBytesReceivedToday >>
           value.totalBytesSentToday >> value.totalBytesReceivedThisMonth >> value.totalBytesSentThisMonth >>
           value.totalBytesReceivedThisYear >> value.totalBytesSentThisYear >> value.networkName >>
           value.networkId >> value.isAutoNetworkSelection;
}

} // namespace Network
} // namespace Zorv

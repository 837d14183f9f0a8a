#pragma once

#include "Basis/Communication/ProtocolMessage.h"
#include "Basis/Network/DeviceConnectionMode.h"
#include "Basis/Network/LinkEnums.h"
#include "Basis/System/DateTime.h"

#include <QString>
#include <cstdint>

namespace Zorv {
namespace Network {

// The snapshot of one link that the service keeps and sends to the agents:
// traffic, speeds, radio measurements, the service meter and registration.
class NetworkStatistics
{
public:
    static constexpr int TRIES_REMAINED_UNDEFINED = -1;
    // Marks of a value that was not measured.
    static constexpr int NO_SIGNAL_VALUE = 127;
    static constexpr double NO_TRANSMIT_POWER = 44.0;

    struct TrafficSample
    {
        uint32_t tick = 0;
        qint64 bytesReceived = 0;
        qint64 bytesSent = 0;
    };
    static constexpr int TrafficSampleCount = 4;

    qint64 totalBytesReceivedToday = 0;
    qint64 totalBytesSentToday = 0;
    qint64 totalBytesReceivedThisMonth = 0;
    qint64 totalBytesSentThisMonth = 0;
    qint64 totalBytesReceivedThisYear = 0;
    qint64 totalBytesSentThisYear = 0;
    uint32_t lastReceivedCounter32 = 0;
    uint32_t lastSentCounter32 = 0;
    TrafficSample trafficSamples[TrafficSampleCount];
    int trafficSampleIndex = 0;
    bool isTrafficSampleRingFull = false;
    // Mbit/s with the mega of 2^20.
    double currentIncomingSpeed = 0;
    double maxIncomingSpeed = 0;
    double currentOutgoingSpeed = 0;
    double maxOutgoingSpeed = 0;
    QString baseStationId;
    int centerFrequency = 0;
    int signalQuality = NO_SIGNAL_VALUE;
    int signalStrength = NO_SIGNAL_VALUE;
    double referenceSignalQuality = NO_SIGNAL_VALUE;
    int referenceSignalStrength = NO_SIGNAL_VALUE;
    int signalQualityPercent = 0;
    double transmitPower = NO_TRANSMIT_POWER;
    System::DateTime signalTimeStamp;
    QString ipAddress;
    int serviceMeterEstimatedSpeed = 0;
    SERVICE_LEVEL serviceLevel = SERVICE_LEVEL_0;
    bool hasNoServiceMeterData = true;
    int serviceMeterCinrMinDl = 0;
    int serviceMeterCinrMaxDl = 0;
    int serviceMeterUtilRateDl = 0;
    int serviceMeterTableVersion = 0;
    QString networkName;
    uint32_t networkId = 0;
    bool isAutoNetworkSelection = true;
    DEVICE_CONNECTION_MODE connectionMode = DEVICE_CONNECTION_MODE_Unknown;
    DEVICE_CONNECTION_MODE_PREFERENCE connectionModePreference = DEVICE_CONNECTION_MODE_PREFERENCE_Unknown;
    DEVICE_REGISTRATION_STATUS registrationStatus = DEVICE_REGISTRATION_STATUS_Unknown;
    PASSWORD_PROTECTION_MODE passwordProtectionMode = PASSWORD_PROTECTION_MODE_Unknown;
    int cardUnlockTriesRemained = TRIES_REMAINED_UNDEFINED;
    int pinTriesRemained = TRIES_REMAINED_UNDEFINED;
    int pukTriesRemained = TRIES_REMAINED_UNDEFINED;

    NetworkStatistics();

    void UpdateSignal(QString const& baseStationId, int centerFrequency, int signalQuality, int signalStrength,
                      int signalQualityPercent, double transmitPower);
    void UpdateReferenceSignalValues(double referenceSignalQuality, int referenceSignalStrength);
    void UpdateNetworkInfo(QString const& networkName, unsigned int networkId);
    void UpdateAutoNetworkSelection(bool isAuto);
    void UpdateConnectionMode(DEVICE_CONNECTION_MODE mode, DEVICE_CONNECTION_MODE_PREFERENCE preference,
                              DEVICE_REGISTRATION_STATUS registrationStatus);
    void UpdatePasswordProtectionMode(PASSWORD_PROTECTION_MODE mode);
    void UpdatePasswordsTriesRemained(int cardUnlockTries, int pinTries, int pukTries);
    void UpdateServiceMeter(int estimatedSpeed, SERVICE_LEVEL level, bool hasNoData, int cinrMinDl, int cinrMaxDl,
                            int utilRateDl, int tableVersion);
    void UpdateIpAddress(QString const& address);
    void ClearIpAddress();
    void SetTotalBytes(long long receivedToday, long long sentToday, long long receivedThisMonth,
                       long long sentThisMonth, long long receivedThisYear, long long sentThisYear);
    void InternalSetCurrentIncomingSpeed(double speed) { currentIncomingSpeed = speed; }
    void InternalSetMaxIncomingSpeed(double speed) { maxIncomingSpeed = speed; }
    void InternalSetCurrentOutgoingSpeed(double speed) { currentOutgoingSpeed = speed; }
    void InternalSetMaxOutgoingSpeed(double speed) { maxOutgoingSpeed = speed; }

    // Takes a sample of the link's running byte totals since connecting.
    void UpdateTraffic(long long received, long long sent);
    // The same for 32-bit counters that wrap.
    void UpdateTraffic32(unsigned int received, unsigned int sent);
    // For devices that report increments.
    void IncreaseTraffic(long long receivedDelta, long long sentDelta);
    // Empties the sample ring and the speeds; the totals stay.
    void ClearTraffic();

    qint64 GetTotalBytesReceived() const;
    qint64 GetTotalBytesSent() const;
    int GetSignalLevel() const;

    static Communication::ProtocolMessage& Serialize(Communication::ProtocolMessage& message,
                                                     NetworkStatistics const& value);
    // The two 32-bit counters do not travel: the target keeps its own.
    static Communication::ProtocolMessage& Deserialize(Communication::ProtocolMessage& message,
                                                       NetworkStatistics& value);

private:
    bool HasTrafficSample() const { return trafficSampleIndex > 0 || isTrafficSampleRingFull; }
    TrafficSample const& GetLatestSample() const;
    void ResetTrafficRing();
    void UpdateSpeeds(uint32_t now, long long received, long long sent);
};

} // namespace Network
} // namespace Zorv

#pragma once

#include "Basis/Network/BaseStationStatus.h"
#include "Basis/Network/DeviceModel.h"
#include "Basis/Network/NetworkStatistics.h"
#include "Basis/System/EventHandle.h"

#include <QMap>
#include <QString>
#include <QVector>
#include <cstdint>

namespace Zorv {
namespace System {
class PlainTextProperties;
}
namespace Facilities {

// The per-model tables and weights of the service meter, loaded lazily from
// the service settings, replaced by the network-status server's data, and the
// one-second estimate of the main device's downlink speed and service level.
class ServiceMeterManager
{
public:
    // Switches the meter on or off in the settings and stores the reply's
    // tables, if it carries any; the model is loaded again on its next use.
    void SetServiceMeterData(Network::DEVICE_MODEL model, System::PlainTextProperties const& properties);
    uint32_t GetServiceMeterDataVersion(Network::DEVICE_MODEL model);

    int32_t GetSpeedBySignalQuality(Network::DEVICE_MODEL model, int32_t signalQuality);
    // Writes the estimate, the level and the base station's figures into the
    // statistics, with the status the base-station status manager holds.
    void UpdateNetworkStatisticsServiceMeter(Network::DEVICE_MODEL model, QString const& baseStationId,
                                             int32_t signalQuality, Network::NetworkStatistics& statistics);
    // The same with the base station's status given.
    void UpdateNetworkStatisticsServiceMeter(Network::DEVICE_MODEL model, Network::BaseStationStatus const& status,
                                             int32_t signalQuality, Network::NetworkStatistics& statistics);

    // Texts as stored: "first quality,count,speed..." and "threshold,...".
    static bool ParseSignalQualityCsv(QString const& text, int32_t& firstSignalQuality, QVector<int32_t>& speeds);
    static bool ParseSpeedLevelCsv(QString const& text, QVector<int32_t>& thresholds);

private:
    struct ServiceMeterData
    {
        bool isLoaded_ = false;
        int32_t firstSignalQuality_ = 0;
        QVector<int32_t> signalQualitySpeedTable_;
        double wMin_ = 0.0;
        double wMax_ = 0.0;
        uint32_t version_ = 0;
        QVector<int32_t> speedLevelTable_;
    };

    void LoadDataLazy(Network::DEVICE_MODEL model, bool resetIfSpoiled);
    // Lazy load with reset; false, reported, when the model has no data even then.
    bool LoadReported(Network::DEVICE_MODEL model);
    void SaveData(Network::DEVICE_MODEL model, uint32_t version, QString const& signalQualityTable,
                  QString const& speedLevelTable, uint32_t wMin, uint32_t wMax);
    void ResetDefaults(Network::DEVICE_MODEL model);
    int32_t LookUpSpeed(ServiceMeterData const& data, int32_t signalQuality) const;

    System::CriticalSection lock_;
    QMap<Network::DEVICE_MODEL, ServiceMeterData> serviceMeterData_;
};

} // namespace Facilities
} // namespace Zorv

/*
 * Estimates downlink speed and a service level from signal quality, using speed tables and weights
 * kept for each device model. Server replies are parsed as a check and stored as text in the
 * service settings; the record in memory is then dropped and built from the settings again on its
 * next use. Spoiled settings are replaced by built-in defaults and parsed once more. The lock
 * guards the map of records, not the settings. Readers call LoadReported first, because a model
 * without a loaded record yields zeros or no estimate.
 */
#include "Service/Facilities/ServiceMeterManager.h"

#include "Basis/Network/BaseStationStatus.h"
#include "Basis/System/Assert.h"
#include "Basis/System/Logger.h"
#include "Basis/System/PlainTextProperties.h"
#include "Service/Facilities/BaseStationStatusManager.h"
#include "Service/ServiceFacade.h"
#include "Service/ServiceSettings.h"

#include <QStringList>
#include <limits>

namespace Zorv {
namespace Facilities {

using Network::DEVICE_MODEL;
using Network::DeviceModelHelper;
using System::CriticalSectionLock;

namespace {

char const DefaultSpeedLevelTable[] = "0,64000,128000,512000,5000000";
// Weights are stored in thousandths: 83 and 916 become 0.083 and 0.916 when a record is loaded.
uint32_t const DefaultWMin = 83;
uint32_t const DefaultWMax = 916;
// The service levels the agents show run from 0 to 5.
int const MaxServiceLevel = 5;

// Fields of the text as QString::toInt reads them; false at the first that is no integer.
bool ParseIntegers(QStringList const& fields, int from, QVector<int32_t>& values)
{
    values.clear();
    for (int i = from; i < fields.size(); ++i)
    {
        bool ok = false;
        values.append(fields.at(i).toInt(&ok, 10));
        if (!ok)
            return false;
    }
    return true;
}

// Tables and weights come from a server: an estimate beyond 32 bits is cut to the range.
int32_t TruncateToInt32(double value)
{
    // The bounds are tested before the cast, because converting a double outside the target range
    // is undefined behaviour in C++. Within the range the fraction is dropped.
    if (value >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (value <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

} // namespace

// Example: "-5,3,100,200,300" has five fields, and its count of 3 matches the three speeds after
// it; quality -5 maps to 100, -4 to 200 and -3 to 300. At least one speed is required. On false
// the outputs may already be partly overwritten, so callers must not use them.
bool ServiceMeterManager::ParseSignalQualityCsv(QString const& text, int32_t& firstSignalQuality,
                                                QVector<int32_t>& speeds)
{
    QStringList const fields = text.split(',', Qt::KeepEmptyParts);
    if (fields.size() < 3)
        return false;
    bool ok = false;
    int const count = fields.at(1).toInt(&ok, 10);
    if (!ok || count != fields.size() - 2)
        return false;
    firstSignalQuality = fields.at(0).toInt(&ok, 10);
    return ok && ParseIntegers(fields, 2, speeds);
}

bool ServiceMeterManager::ParseSpeedLevelCsv(QString const& text, QVector<int32_t>& thresholds)
{
    // Empty parts are kept so that a missing number fails the parse instead of shifting later
    // thresholds down. An empty text therefore fails too.
    return ParseIntegers(text.split(',', Qt::KeepEmptyParts), 0, thresholds);
}

// Parses the stored texts into a local record and publishes it only when both tables are good, so
// the map never receives a half-parsed one. With resetIfSpoiled, bad texts are overwritten with
// defaults and loaded again.
void ServiceMeterManager::LoadDataLazy(DEVICE_MODEL model, bool resetIfSpoiled)
{
    {
        CriticalSectionLock guard(lock_);
        // The index operator inserts an unloaded record for a new model, so being present in the
        // map does not mean being loaded; isLoaded_ decides.
        if (serviceMeterData_[model].isLoaded_)
            return;
    }
    QString const key = DeviceModelHelper::GetDeviceModelIdPelmo(model);
    QString const signalQualityTable = ServiceSettings::GetSignalQualitySpeedTable(key);
    QString const speedLevelTable = ServiceSettings::GetSpeedLevelTable(key);
    uint32_t const wMin = ServiceSettings::GetServiceMeterWMin(key);
    uint32_t const wMax = ServiceSettings::GetServiceMeterWMax(key);
    uint32_t const version = ServiceSettings::GetServiceMeterVersion(key);

    ServiceMeterData loaded;
    bool const qualityParsed =
        ParseSignalQualityCsv(signalQualityTable, loaded.firstSignalQuality_, loaded.signalQualitySpeedTable_);
    bool const levelsParsed = ParseSpeedLevelCsv(speedLevelTable, loaded.speedLevelTable_);
    if (qualityParsed && levelsParsed)
    {
        loaded.isLoaded_ = true;
        loaded.version_ = version;
        loaded.wMin_ = wMin / 1000.0;
        loaded.wMax_ = wMax / 1000.0;
        CriticalSectionLock guard(lock_);
        serviceMeterData_[model] = loaded;
    }
    else if (resetIfSpoiled)
    {
        LOG_WARN("ServiceMeterManager: register contained spoiled data. Loading defaults for device: " << key);
        // ResetDefaults calls back into this method, so the lock must not be held here. The nested
        // call passes false, which ends the recursion even if the defaults do not parse.
        ResetDefaults(model);
    }

    CriticalSectionLock guard(lock_);
    if (ALARM_IF(!serviceMeterData_[model].isLoaded_))
        LOG_ERROR("ServiceMeterManager: Default settings for '" << key << "' are corrupted");
}

bool ServiceMeterManager::LoadReported(DEVICE_MODEL model)
{
    LoadDataLazy(model, true);
    CriticalSectionLock guard(lock_);
    return !ALARM_IF_UNEQUAL(serviceMeterData_[model].isLoaded_, true);
}

void ServiceMeterManager::ResetDefaults(DEVICE_MODEL model)
{
    QString const key = DeviceModelHelper::GetDeviceModelIdPelmo(model);
    // All five settings are replaced together, so a good table is not left paired with weights or
    // a version from the spoiled set.
    ServiceSettings::SetSignalQualitySpeedTable(ServiceSettings::DEFAULT_SIGNAL_QUALITY_SPEED_TABLE, key);
    ServiceSettings::SetSpeedLevelTable(DefaultSpeedLevelTable, key);
    ServiceSettings::SetServiceMeterWMin(DefaultWMin, key);
    ServiceSettings::SetServiceMeterWMax(DefaultWMax, key);
    ServiceSettings::SetServiceMeterVersion(0, key);
    LoadDataLazy(model, false);
}

void ServiceMeterManager::SaveData(DEVICE_MODEL model, uint32_t version, QString const& signalQualityTable,
                                   QString const& speedLevelTable, uint32_t wMin, uint32_t wMax)
{
    // The parsed numbers are thrown away; parsing only proves that the texts can be loaded later.
    // Both tables must pass before anything is written, so one bad table also keeps the other, the
    // weights and the version out.
    int32_t firstSignalQuality = 0;
    QVector<int32_t> values;
    bool const qualityParsed = ParseSignalQualityCsv(signalQualityTable, firstSignalQuality, values);
    bool const levelsParsed = ParseSpeedLevelCsv(speedLevelTable, values);
    if (qualityParsed && levelsParsed)
    {
        QString const key = DeviceModelHelper::GetDeviceModelIdPelmo(model);
        ServiceSettings::SetSignalQualitySpeedTable(signalQualityTable, key);
        ServiceSettings::SetSpeedLevelTable(speedLevelTable, key);
        ServiceSettings::SetServiceMeterWMin(wMin, key);
        ServiceSettings::SetServiceMeterWMax(wMax, key);
        ServiceSettings::SetServiceMeterVersion(version, key);
        return;
    }
    if (!qualityParsed)
        LOG_ERROR("ServiceMeterManager: Signal Quality parsing failed: " << signalQualityTable);
    if (!levelsParsed)
        LOG_ERROR("ServiceMeterManager: Speed Level parsing failed: " << speedLevelTable);
}

void ServiceMeterManager::SetServiceMeterData(DEVICE_MODEL model, System::PlainTextProperties const& properties)
{
    // Switching off ends the processing here: tables in the same reply are ignored and the loaded
    // record stays.
    if (properties.GetInt32("disable_servicemeter", 0) == 1)
    {
        ServiceSettings::SetServiceMeterEnabled(false);
        return;
    }
    // The presence of this key switches the meter on, whatever its value. A reply without it
    // leaves the setting unchanged.
    if (properties.Contains("cinr_min_dl"))
        ServiceSettings::SetServiceMeterEnabled(true);
    if (!properties.Contains("cinr_table_version"))
        return;
    uint32_t const wMin = static_cast<uint32_t>(properties.GetInt32("w_min_x1000", DefaultWMin));
    uint32_t const wMax = static_cast<uint32_t>(properties.GetInt32("w_max_x1000", DefaultWMax));
    // A missing weight has already taken its default, so the pair can clash even if the server
    // sent one value: a minimum of 950 alone meets the default maximum 916 and is refused.
    if (wMin > wMax)
    {
        LOG_WARN("ServiceMeterManager: Refused service meter data whose weight minimum " << wMin
                                                                                          << " is above its maximum "
                                                                                          << wMax);
        return;
    }
    SaveData(model, static_cast<uint32_t>(properties.GetInt32("cinr_table_version", 0)),
             properties.GetString("cinr_table", ServiceSettings::DEFAULT_SIGNAL_QUALITY_SPEED_TABLE),
             properties.GetString("speed_table", DefaultSpeedLevelTable), wMin, wMax);
    // Removed after saving: the other way round, a caller in between would load the old tables
    // again. If SaveData refused the texts, the next use just reloads the previous settings.
    CriticalSectionLock guard(lock_);
    serviceMeterData_.remove(model);
}

uint32_t ServiceMeterManager::GetServiceMeterDataVersion(DEVICE_MODEL model)
{
    LoadReported(model);
    CriticalSectionLock guard(lock_);
    // Gives 0 when nothing could be loaded, the same version that ResetDefaults stores.
    return serviceMeterData_.value(model).version_;
}

int32_t ServiceMeterManager::LookUpSpeed(ServiceMeterData const& data, int32_t signalQuality) const
{
    QVector<int32_t> const& table = data.signalQualitySpeedTable_;
    if (table.isEmpty())
        return 0;
    // Subtracted in 64 bits, since two 32-bit values such as 2000000000 and -2000000000 lie
    // further apart than 32 bits hold. Qualities outside the table take its first or last speed.
    int64_t const index = static_cast<int64_t>(signalQuality) - data.firstSignalQuality_;
    if (index < 0)
        return table.first();
    return index < table.size() ? table.at(static_cast<int>(index)) : table.last();
}

int32_t ServiceMeterManager::GetSpeedBySignalQuality(DEVICE_MODEL model, int32_t signalQuality)
{
    LoadReported(model);
    CriticalSectionLock guard(lock_);
    return LookUpSpeed(serviceMeterData_.value(model), signalQuality);
}

void ServiceMeterManager::UpdateNetworkStatisticsServiceMeter(DEVICE_MODEL model, QString const& baseStationId,
                                                              int32_t signalQuality,
                                                              Network::NetworkStatistics& statistics)
{
    Network::BaseStationStatus status;
    // Without a base-station manager the default status is used. The status is fetched before this
    // manager's lock is taken.
    if (BaseStationStatusManager* const stations = ServiceFacade::GetBaseStationStatusManager())
        status = stations->GetStatus(baseStationId);
    UpdateNetworkStatisticsServiceMeter(model, status, signalQuality, statistics);
}

void ServiceMeterManager::UpdateNetworkStatisticsServiceMeter(DEVICE_MODEL model,
                                                              Network::BaseStationStatus const& status,
                                                              int32_t signalQuality,
                                                              Network::NetworkStatistics& statistics)
{
    LoadReported(model);
    // One hold of the lock from the weights to the level, so new server data
    // cannot remove the record halfway; nothing is written while it is not loaded.
    CriticalSectionLock guard(lock_);
    ServiceMeterData const data = serviceMeterData_.value(model);
    if (!data.isLoaded_)
        return;
    double const q = signalQuality;
    // The weight rises linearly from wMin_ at cinrMinDl to wMax_ at cinrMaxDl and is flat outside.
    // With bounds 0 and 20, quality 10 and the default weights it is 0.083 + 10 * 0.833 / 20 =
    // 0.4995. The middle branch needs cinrMinDl <= q < cinrMaxDl, so span cannot be zero there,
    // even if the bounds are equal or reversed.
    double weight = data.wMax_;
    if (q < status.cinrMinDl)
        weight = data.wMin_;
    else if (q < status.cinrMaxDl)
    {
        // In double: the server's two 32-bit bounds may lie further apart than an int holds.
        double const span = static_cast<double>(status.cinrMaxDl) - status.cinrMinDl;
        weight = data.wMin_ + (q - status.cinrMinDl) * (data.wMax_ - data.wMin_) / span;
    }
    double const speed = LookUpSpeed(data, signalQuality);
    // The load in percent takes its share off first: speed 1000000 at 50 percent load and weight
    // 0.4995 gives 249750.
    int32_t const estimate = TruncateToInt32(speed * ((1 - status.utilRateDl / 100.0) * weight));

    int level = 0;
    // Counts the leading thresholds the estimate reaches. With the default table, 249750 passes 0,
    // 64000 and 128000 but not 512000, giving level 3. The cap keeps a longer server table from
    // producing a level above 5.
    while (level < MaxServiceLevel && level < data.speedLevelTable_.size() && data.speedLevelTable_.at(level) <= estimate)
        ++level;
    statistics.UpdateServiceMeter(estimate, Network::SERVICE_LEVEL(level), false, status.cinrMinDl, status.cinrMaxDl,
                                  status.utilRateDl, static_cast<int>(data.version_));
}

} // namespace Facilities
} // namespace Zorv

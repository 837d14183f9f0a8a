// The network-status and thresholds servers' replies as the service reads
// them: the status fields into the service meter's weights and tables and the
// tariff, the thresholds into the stored settings. No sum, span or table
// index a server sends may overflow or reach outside its table.
#include "Basis/Network/BaseStationStatus.h"
#include "Basis/Network/NetworkStatistics.h"
#include "Basis/System/PlainTextProperties.h"
#include "Service/Facilities/ServiceMeterManager.h"
#include "Service/Facilities/SignalThresholdManager.h"
#include "Service/Facilities/TariffManager.h"
#include "Service/ServiceSettings.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

using namespace Zorv;

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    if (size < 4 || size > (1u << 16))
        return 0;
    static bool const settings = (ServiceSettings::InitializeSettings(), true);
    (void)settings;
    // The first four bytes: the signal quality the meter weighs.
    int32_t quality = 0;
    std::memcpy(&quality, data, sizeof quality);
    QString const reply = QString::fromUtf8(reinterpret_cast<char const*>(data) + 4, static_cast<int>(size - 4));

    System::PlainTextProperties const properties(reply);
    Network::BaseStationStatus status;
    status.status = properties.GetInt32("bs_status", status.status);
    status.cinrMinDl = properties.GetInt32("cinr_min_dl", status.cinrMinDl);
    status.cinrMaxDl = properties.GetInt32("cinr_max_dl", status.cinrMaxDl);
    status.utilRateDl = properties.GetInt32("dl_rr_util_rate_avg", status.utilRateDl);
    // A meter of its own each time, on the stored data the reply may replace.
    Facilities::ServiceMeterManager meter;
    meter.SetServiceMeterData(Network::DEVICE_MODEL_Huawei, properties);
    Network::NetworkStatistics statistics;
    meter.UpdateNetworkStatisticsServiceMeter(Network::DEVICE_MODEL_Huawei, status, quality, statistics);
    meter.GetSpeedBySignalQuality(Network::DEVICE_MODEL_Huawei, quality);

    Facilities::TariffManager tariff;
    tariff.SetTariffData(properties);
    tariff.UpdateNetworkStatisticsTariff(statistics);
    tariff.IsConnectedWithLimits();

    Facilities::SignalThresholdManager::ProcessReply(reply, "FuzzModel");
    return 0;
}

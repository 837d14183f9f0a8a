#pragma once

#include "Basis/Network/NetworkStatistics.h"
#include "Basis/System/EventHandle.h"

#include <QString>

namespace Zorv {
namespace System {
class PlainTextProperties;
}
namespace Facilities {

// The subscriber's tariff name and turbo offer, as the network-status server
// sends them with its base-station status.
class TariffManager
{
public:
    // Null texts until a reply sets them; the turbo texts go back to null when the offer ends.
    struct Tariff
    {
        bool turboEnabled = false;
        QString turboIcon;
        QString turboTextRu;
        QString turboTextEn;
        QString turboLink;
        QString tariffName;
    };

    void SetTariffData(System::PlainTextProperties const& properties);
    // The tariff is not shown yet: the statistics stay as they are.
    void UpdateNetworkStatisticsTariff(Network::NetworkStatistics& statistics);
    void Reset();
    // The tariffs of a guest or service connection.
    bool IsConnectedWithLimits();
    Tariff GetTariff();

private:
    System::CriticalSection lock_;
    Tariff tariff_;
};

} // namespace Facilities
} // namespace Zorv

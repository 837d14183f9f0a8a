#include "Service/Facilities/TariffManager.h"

#include "Basis/System/PlainTextProperties.h"

namespace Zorv {
namespace Facilities {

using System::CriticalSectionLock;

void TariffManager::SetTariffData(System::PlainTextProperties const& properties)
{
    CriticalSectionLock guard(lock_);
    Tariff tariff;
    tariff.turboEnabled = properties.GetInt32("turbo_enable", 0) != 0;
    if (tariff.turboEnabled)
    {
        tariff.turboIcon = properties.GetString("turbo_icon", "");
        tariff.turboTextRu = properties.GetString("turbo_text_ru", "");
        tariff.turboTextEn = properties.GetString("turbo_text_en", "");
        tariff.turboLink = properties.GetString("turbo_link", "");
    }
    tariff.tariffName = properties.GetString("tariff_name", "");
    tariff_ = tariff;
}

void TariffManager::UpdateNetworkStatisticsTariff(Network::NetworkStatistics&)
{
    CriticalSectionLock guard(lock_);
}

void TariffManager::Reset()
{
    CriticalSectionLock guard(lock_);
    tariff_ = Tariff();
}

bool TariffManager::IsConnectedWithLimits()
{
    CriticalSectionLock guard(lock_);
    return tariff_.tariffName.compare("guest", Qt::CaseInsensitive) == 0 ||
           tariff_.tariffName.compare("service", Qt::CaseInsensitive) == 0;
}

TariffManager::Tariff TariffManager::GetTariff()
{
    CriticalSectionLock guard(lock_);
    return tariff_;
}

} // namespace Facilities
} // namespace Zorv

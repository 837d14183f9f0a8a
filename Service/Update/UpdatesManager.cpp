#include "Service/Update/UpdatesManager.h"

#include "Service/ServiceSettings.h"

namespace Zorv {
namespace Update {

System::Event<void(QString const&, QVariantMap const&)> UpdatesManager::StatisticsEvent;

void UpdatesManager::SetSilentUpdate(bool silent)
{
    ServiceSettings::SetSilentUpdate(silent);
}

} // namespace Update
} // namespace Zorv

#include "Service/Update/UpdatesManager.h"

#include "Service/ServiceSettings.h"
#include "Service/Update/Private/UpdateRegistry.h"

namespace Zorv {
namespace Update {

using System::CriticalSectionLock;

System::Event<void(QString const&, QVariantMap const&)> UpdatesManager::StatisticsEvent;

void UpdatesManager::SetConstantConstraints(System::Version const& osVersion,
                                            System::Version const& applicationPackageVersion, int osBitness,
                                            QString const& osType)
{
    Private::UpdateRegistry::SetConstantConstraints(osVersion, applicationPackageVersion, osBitness, osType);
}

void UpdatesManager::Start()
{
    if (ServiceSettings::IsDownloadFolderCleanAllowed())
        ServiceSettings::SetUpdateFileName(QString());
    DeleteOutdatedContent();
}

void UpdatesManager::SetSilentUpdate(bool silent)
{
    ServiceSettings::SetSilentUpdate(silent);
}

void UpdatesManager::SetTargetingParameters(System::PlainTextProperties const& parameters)
{
    CriticalSectionLock guard(syncRoot_);
    targetingParameters_.Merge(parameters);
    targetingUrlParameters_ = targetingParameters_.GetHttpUrlParameters(false);
}

QString UpdatesManager::GetTargetingUrlParameters() const
{
    CriticalSectionLock guard(syncRoot_);
    return targetingUrlParameters_;
}

void UpdatesManager::RegisterConstraintConfigurationItemId(QString const& id)
{
    constraintConfiguration_.RegisterItemId(id);
}

void UpdatesManager::TryUpdateConstraintConfigurationItem(QString const& id, QString const& name,
                                                          QSharedPointer<Constraint> const& constraint)
{
    constraintConfiguration_.TryUpdateItem(id, name, constraint);
}

QList<ConstraintMap> UpdatesManager::GetConstraintConfiguration() const
{
    return constraintConfiguration_.GetSets();
}

} // namespace Update
} // namespace Zorv

#include "Service/Update/UpdatesManager.h"

#include "Basis/System/Environment.h"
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

UpdatesManager::UpdatesManager()
    : downloader_(System::Delegate<bool()>(this, &UpdatesManager::IsCancelPending),
                  System::Delegate<void(int)>(this, &UpdatesManager::SetDownloadUpdateProgress),
                  constraintConfiguration_),
      sessionId_(System::Environment::INVALID_SESSION_ID),
      deferredInstallSessionId_(System::Environment::INVALID_SESSION_ID)
{
}

// The service stops the manager first.
UpdatesManager::~UpdatesManager() = default;

UpdatesManager::UPDATES_MANAGER_STATE UpdatesManager::GetState() const
{
    CriticalSectionLock guard(syncRoot_);
    return state_;
}

UpdatesManager::UPDATES_MANAGER_MODE UpdatesManager::GetMode() const
{
    CriticalSectionLock guard(syncRoot_);
    return mode_;
}

uint32_t UpdatesManager::GetSessionId() const
{
    CriticalSectionLock guard(syncRoot_);
    return sessionId_;
}

bool UpdatesManager::IsCancelPending() const
{
    CriticalSectionLock guard(syncRoot_);
    return isCancelPending_;
}

bool UpdatesManager::IsRecheckWithinDay() const
{
    CriticalSectionLock guard(syncRoot_);
    return isRecheckWithinDay_;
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

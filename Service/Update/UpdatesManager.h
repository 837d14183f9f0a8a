#pragma once

#include "Basis/System/Event.h"
#include "Basis/System/EventHandle.h"
#include "Basis/System/PlainTextProperties.h"
#include "Basis/System/Version.h"
#include "Service/Update/Constraint.h"
#include "Service/Update/Private/ConstraintConfiguration.h"

#include <QSharedPointer>
#include <QString>
#include <QVariantMap>
#include <cstdint>

namespace Zorv {
namespace Update {

// Application, firmware and content updates. The constraints and targeting
// parameters are kept and the outdated content is cleaned up; the other
// operations are placeholders until the update engine exists, and of them
// only the silent-update choice is stored.
class UpdatesManager
{
public:
    // Raised with a statistics entry's name and values.
    static System::Event<void(QString const&, QVariantMap const&)> StatisticsEvent;

    // The operating system's version, the application package version, the
    // bitness and the operating system type that update items are matched
    // against; set once before any registry is loaded.
    static void SetConstantConstraints(System::Version const& osVersion,
                                       System::Version const& applicationPackageVersion, int osBitness,
                                       QString const& osType);
    // Deletes the numbered content directories that no running program reads,
    // but the newest, then the usage folders whose content directory is gone,
    // all under the content lock. A directory that resists stays for the next
    // start.
    static void DeleteOutdatedContent();
    static void ProcessBeforeServiceStart() {}
    static void InstallSetupContent() {}

    void Start() {}
    void Stop() {}
    // Merges the parameters (a given key takes the new value; none is removed)
    // and renews their URL form, empty values left out.
    void SetTargetingParameters(System::PlainTextProperties const& parameters);
    // The parameters every update check sends.
    QString GetTargetingUrlParameters() const;
    // An id registered again gets an empty set again.
    void RegisterConstraintConfigurationItemId(QString const& id);
    // A constraint for an id never registered is dropped.
    void TryUpdateConstraintConfigurationItem(QString const& id, QString const& name,
                                              QSharedPointer<Constraint> const& constraint);
    // The constraint sets, for the catalogue's registry.
    QList<ConstraintMap> GetConstraintConfiguration() const;
    void SetWwanConnected(bool) {}
    // Stores the choice as the service setting "SilentUpdate".
    void SetSilentUpdate(bool silent);

    void ProcessAgentActivation(bool, uint32_t) {}
    void CheckForUpdate(uint32_t, bool) {}
    void CancelUpdateOperation(uint32_t) {}
    void DownloadUpdate(bool, uint32_t) {}
    void InstallFirmwareUpdate(bool, uint32_t) {}
    void ProcessUpdateInstallUserConfirmation(uint32_t) {}
    void ProcessUpdateInstallationFailed(bool, uint32_t) {}
    void ProcessExternalFirmwareUpdateInstallationFailed(uint32_t) {}

private:
    mutable System::CriticalSection syncRoot_;
    System::PlainTextProperties targetingParameters_;
    QString targetingUrlParameters_;
    Private::ConstraintConfiguration constraintConfiguration_;
};

} // namespace Update
} // namespace Zorv

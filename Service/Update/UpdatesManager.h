#pragma once

#include "Basis/System/Event.h"
#include "Basis/System/PlainTextProperties.h"
#include "Basis/System/Version.h"
#include "Service/Update/Constraint.h"

#include <QSharedPointer>
#include <QString>
#include <QVariantMap>
#include <cstdint>

namespace Zorv {
namespace Update {

// Application, firmware and content updates. Placeholder until the update
// management exists: the operations the service calls; only the silent-update
// choice is stored.
class UpdatesManager
{
public:
    // Raised with a statistics entry's name and values.
    static System::Event<void(QString const&, QVariantMap const&)> StatisticsEvent;

    static void SetConstantConstraints(System::Version const&, System::Version const&, int, QString const&) {}
    static void ProcessBeforeServiceStart() {}
    static void InstallSetupContent() {}

    void Start() {}
    void Stop() {}
    void SetTargetingParameters(System::PlainTextProperties const&) {}
    void RegisterConstraintConfigurationItemId(QString const&) {}
    void TryUpdateConstraintConfigurationItem(QString const&, QString const&, QSharedPointer<Constraint> const&) {}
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
};

} // namespace Update
} // namespace Zorv

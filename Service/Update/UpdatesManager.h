#pragma once

#include "Basis/Network/DeviceModel.h"
#include "Basis/System/DateTime.h"
#include "Basis/System/Event.h"
#include "Basis/System/EventHandle.h"
#include "Basis/System/PlainTextProperties.h"
#include "Basis/System/Version.h"
#include "Basis/Update/UpdateResult.h"
#include "Service/Update/Constraint.h"
#include "Service/Update/Private/ConstraintConfiguration.h"
#include "Service/Update/Private/UpdateDownloader.h"
#include "Service/Update/Private/UpdateInstaller.h"

#include <QSharedPointer>
#include <QString>
#include <QVariantMap>
#include <cstdint>

namespace Zorv {
namespace Update {

// Application, firmware and content updates. The constraints and targeting
// parameters are kept, the outdated content is cleaned up, the items due at
// service start and setup are installed and the statistics events raised;
// the operations left empty wait for the update state machine, and of them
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
    // Installs the items put off until the service starts and takes in the
    // packages a setup installed; raises "LocalRegistryChange" when either
    // changed the local registry.
    static void ProcessBeforeServiceStart();
    // The "/install" run: installs the items left for the setup.
    static void InstallSetupContent();

    // The statistics events; without a subscriber only a warning is logged.
    static void RaiseUpdateCheckStatisticsEvent(Private::UpdateItemsCount const& counts);
    static void RaiseDownloadProgressStatisticsEvent(Private::UpdateItemsCount const& counts);
    static void RaiseDownloadCompletedStatisticsEvent(Private::UpdateItemsCount const& counts);
    static void RaiseLocalRegistryChangedStatisticsEvent(QList<Private::ChangedItem> const& items);

    // The record of the last check that found an update the user has not
    // taken, kept in the settings over restarts. A set always rewrites the
    // whole record and tells every agent; a clear resets the flag alone and
    // tells every agent only when the record was set.
    static void TrySetLastCheckUpdateAvailable(UPDATE_TYPE type, QString const& oldVersion,
                                               QString const& newVersion, Network::DEVICE_MODEL deviceModel);
    static void TryClearLastCheckUpdateAvailable();
    static bool IsLastCheckUpdateAvailable();
    // The last set's values, whatever the flag says.
    static void GetLastCheckUpdateAvailableContext(UPDATE_TYPE& type, System::DateTime& time, QString& oldVersion,
                                                   QString& newVersion, Network::DEVICE_MODEL& deviceModel);

    // Forgets a downloaded setup that the user has started, then deletes the
    // outdated content.
    void Start();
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
    static void RaiseCountStatisticsEventImpl(QString const& eventName, Private::UpdateItemsCount const& counts);
    static void RaiseStatisticsEvent(QString const& eventName, QVariantMap const& data);

    mutable System::CriticalSection syncRoot_;
    System::PlainTextProperties targetingParameters_;
    QString targetingUrlParameters_;
    Private::ConstraintConfiguration constraintConfiguration_;
};

} // namespace Update
} // namespace Zorv

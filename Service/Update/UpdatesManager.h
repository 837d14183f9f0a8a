#pragma once

#include "Basis/Network/DeviceKind.h"
#include "Basis/Network/DeviceModel.h"
#include "Basis/Network/FirmwareUpdateResult.h"
#include "Basis/System/DateTime.h"
#include "Basis/System/Event.h"
#include "Basis/System/EventHandle.h"
#include "Basis/System/PlainTextProperties.h"
#include "Basis/System/SingleThreadSynchronizeInvoke.h"
#include "Basis/System/Version.h"
#include "Basis/Update/UpdateResult.h"
#include "Service/Update/Constraint.h"
#include "Service/Update/Private/ConstraintConfiguration.h"
#include "Service/Update/Private/ListenersGate.h"
#include "Service/Update/Private/QueuedRequests.h"
#include "Service/Update/Private/UpdateDownloader.h"
#include "Service/Update/Private/UpdateInstaller.h"

#include <QSharedPointer>
#include <QString>
#include <QVariantMap>
#include <atomic>
#include <functional>
#include <cstdint>

namespace Zorv {
namespace Communication {
class AgentProxy;
} // namespace Communication

namespace Update {

// The service's update state machine: it decides when to look for updates,
// runs one operation at a time (check, hidden and regular download, hidden
// install, hand-over of a setup to an agent) on its own queue through the
// update engine, and keeps the agents told. It also keeps the constraints and
// targeting parameters, cleans up outdated content and raises the update
// statistics events.
class UpdatesManager
{
public:
    enum UPDATES_MANAGER_STATE : int
    {
        UPDATES_MANAGER_STATE_Idle = 0,
        UPDATES_MANAGER_STATE_CheckingForUpdate = 1,
        UPDATES_MANAGER_STATE_PendingUserAnswer = 2,
        UPDATES_MANAGER_STATE_PendingUserAnswerForFirmware = 3,
        UPDATES_MANAGER_STATE_DownloadingHidden = 4,
        UPDATES_MANAGER_STATE_InstallingHidden = 5,
        UPDATES_MANAGER_STATE_Downloading = 6,
        UPDATES_MANAGER_STATE_Installing = 7,
        UPDATES_MANAGER_STATE_DownloadingFirmware = 8,
        UPDATES_MANAGER_STATE_InstallingFirmware = 9
    };

    // How the running operation was started: automatic with silent updates on
    // or off, an agent's check request, an agent's install request.
    enum UPDATES_MANAGER_MODE : int
    {
        UPDATES_MANAGER_MODE_Sdu = 0,
        UPDATES_MANAGER_MODE_Rdu = 1,
        UPDATES_MANAGER_MODE_Mdu = 2,
        UPDATES_MANAGER_MODE_Fdu = 3
    };

    // A refusal of a regular update keeps automatic checks from asking again
    // for a week.
    static constexpr qint64 USER_REJECTION_WINDOW_SECONDS = 7 * 86400;
    // A check started by the triggers this soon after the last one follows a
    // failed check; it offers no firmware.
    static constexpr qint64 RECHECK_WITHIN_DAY_SECONDS = 86400;

    // The number of no agent connection: automatic operations have no starter.
    static constexpr uint64_t NO_CONNECTION = 0;

    // Raised with a statistics entry's name and values.
    static System::Event<void(QString const&, QVariantMap const&)> StatisticsEvent;

    static QString UPDATES_MANAGER_STATE_ToString(UPDATES_MANAGER_STATE state);
    static QString UPDATES_MANAGER_MODE_ToString(UPDATES_MANAGER_MODE mode);
    // Mdu and Fdu, the modes whose updates the user asks for.
    static bool IsManual(UPDATES_MANAGER_MODE mode);

    // The operating system's version, the application package version, the
    // bitness and the operating system type that update items are matched
    // against; set once before any registry is loaded.
    static void SetConstantConstraints(System::Version const& osVersion,
                                       System::Version const& applicationPackageVersion, int osBitness,
                                       QString const& osType);
    // Deletes the numbered content directories that no running program reads,
    // but the newest, the usage folders whose content directory is gone and
    // whatever in the others is no usage mark, all under the content lock. A
    // directory that resists, or one a stop came in the middle of, stays for
    // the next start.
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

    UpdatesManager();
    ~UpdatesManager();
    UpdatesManager(UpdatesManager const&) = delete;
    UpdatesManager& operator=(UpdatesManager const&) = delete;

    // Forgets a downloaded setup that the user has started, then runs the
    // queue and its triggers timer. The queue's first entry, the start's
    // content work (the items left for the start, then the given steps, then
    // the clean-up of the download folder and the outdated content), waits
    // for ListenersOpened, or for the stop, which skips it. Once only: a
    // second call logs and does nothing.
    void Start(std::function<void()> const& startContentSteps = {});
    // The service's pipes listen: the start's clean-up may begin.
    void ListenersOpened();
    // Stops the timer, cancels what runs (a download ends at its next progress
    // report) and ends the queue without running what waits in it.
    void Stop();
    // Returns once every entry posted to the queue before, and every entry
    // those posted in turn, has run.
    void WaitForQueueDrained();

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

    UPDATES_MANAGER_STATE GetState() const;
    UPDATES_MANAGER_MODE GetMode() const;
    uint32_t GetSessionId() const;
    bool IsCancelPending() const;
    // The states that wait for the user's answer are always in use.
    static bool IsPendingStateEnabled() { return true; }
    bool IsRecheckWithinDay() const;

    // The mobile link: every time it comes up an automatic operation is posted.
    void SetWwanConnected(bool isWwanConnected);
    // Stores the choice as the service setting "SilentUpdate"; a silent check
    // or regular download under way is cancelled.
    void SetSilentUpdate(bool silent);

    // An agent's cancel: ends the operation its connection started or was
    // handed, or that its numbered session was asked about; another's request
    // only logs a warning.
    void CancelUpdateOperation(uint32_t sessionId, uint64_t connection = NO_CONNECTION);
    // An agent's connection has ended: the operation it started or was handed
    // is cancelled. Automatic work and other connections' work go on, and
    // nothing is logged for a connection that held none.
    void CancelOperationOfConnection(uint64_t connection);
    // The user's answer to an offered update: refused (the refusal time is
    // kept) or the regular download is started.
    void DownloadUpdate(bool isRejected, uint32_t sessionId);
    // The user of a silently downloaded update starts its setup.
    void ProcessUpdateInstallUserConfirmation(uint32_t sessionId);
    // The agent could not run the setup; a corrupted one is deleted. Ends the
    // operation and posts an automatic one.
    void ProcessUpdateInstallationFailed(bool isFileCorrupted, uint32_t sessionId);

    // Agents' update requests and their arrival.

    // A check (isForce false) or install (isForce true) request of an agent
    // of the session: starts, takes over or keeps an operation, or is only
    // answered; the session hears at most one answer. The connection is the
    // agent's that asked: the operation is its own.
    void CheckForUpdate(uint32_t sessionId, bool isForce, uint64_t connection = NO_CONNECTION);
    // An agent finished its handshake (isNewAgent) or its session came to the
    // console: an automatic operation is posted, unless an activation posted
    // one within ACTIVATION_CHECK_INTERVAL_MINUTES. That connection alone is
    // also told a firmware update under way and the last-available record.
    void ProcessAgentActivation(bool isNewAgent, Communication::AgentProxy const* agent);

    // Firmware of the current main device. The answer of the session that was
    // asked: refused (the refusal time is kept) or accepted, when the device
    // updates itself or the agent at the console runs the device's external
    // updater. The agent's report that the external updater failed ends the
    // question and posts an automatic operation.
    void InstallFirmwareUpdate(bool isRejected, uint32_t sessionId);
    void ProcessExternalFirmwareUpdateInstallationFailed(uint32_t sessionId);
    // Automatic checks offer firmware again a day after the user refused it.
    static constexpr qint64 FIRMWARE_REJECTION_WINDOW_SECONDS = 86400;
    // Activations come as often as an agent sends them: the automatic
    // operations they post, each a request to the update server and a
    // statistics upload on what may be a metered link, are this far apart.
    static constexpr qint64 ACTIVATION_CHECK_INTERVAL_MINUTES = 10;

    // The routines below run on the update queue only.

    // Starts an operation when Idle; otherwise the request is dropped.
    void Invoker_RunUpdateOperation(bool isManual, bool isForce, uint32_t sessionId,
                                    uint64_t connection = NO_CONNECTION);
    // The schedule of automatic checks, run by the triggers timer.
    void Invoker_TriggersTimerRoutine();

private:
    // Runs the downloader's progress report: to the operation's agent, except
    // in silent operations and hidden downloads.
    void SetDownloadUpdateProgress(int percents);

    // The start's clean-up, first on the queue once the pipes listen: the
    // pipes never wait for it, and the checks, downloads and installs that
    // run there come after it.
    void Invoker_CleanUpOnceListening();

    void SetState(UPDATES_MANAGER_STATE state);
    // Sets the cancel flag and posts the completion; under syncRoot_.
    void RequestCancel();
    void Invoker_CancelCompleted();

    void Invoker_CheckForUpdate();
    // Asks the active session about a regular update; under syncRoot_.
    void AskActiveSession();
    void Invoker_CheckForFirmwareUpdate(bool manualUpdateCheckFailed, bool hiddenItemsPending);

    void Invoker_DownloadUpdate();
    void FinishRegularDownload(Private::UPDATE_DOWNLOAD_RESULT result, UPDATES_MANAGER_MODE mode);
    void Invoker_DownloadUpdateHidden(bool regularUpdateFollows);
    void ContinueAfterHiddenDownload();
    // Adds the download's counts to the operation's and returns the sum.
    Private::UpdateItemsCount AddDownloadedItems(Private::UpdateItemsCount const& counts);

    void Invoker_InstallUpdateHidden();
    // The entry action when its program is a verified file of the download
    // set; empty (with an ERROR line) otherwise.
    QString VerifiedEntryAction() const;
    void HandOverSetup(QString const& entryAction, bool mayAskService);
    // The waiting setup goes to an agent as its set lies on disk: a file
    // that no longer holds what the set was verified with gives the setup up
    // whole (logged). A look at the files decides on the spot unless a file
    // must be read; then the check runs on the queue, off the lock, and the
    // answer follows it, so that no other call waits for the reads.

    // An idle manager's request with silent updates on: true when the
    // waiting setup takes it (offered, handed over or being checked), false
    // when its set is given up. Under syncRoot_.
    bool ServeWaitingSetup(uint32_t sessionId, bool isForce, uint64_t connection);
    // A check request's answer once the set is known whole.
    void OfferWaitingSetup(uint32_t sessionId);
    // The user's answer, or an install request: the setup is handed over,
    // or, with a changed file, given up with a setup file error. Under
    // syncRoot_.
    void HandOverWaitingSetup(uint32_t sessionId, QString const& changed);
    void GiveUpWaitingSetup(QString const& changed);
    // Reads the set's files on the queue for the operation's session, for a
    // request or for the user's answer (isConfirmed). Under syncRoot_.
    void QueueSetupCheck(uint32_t sessionId, bool isConfirmed);
    void Invoker_CheckWaitingSetup(uint32_t sessionId, bool isConfirmed, unsigned int check);

    // An agent's request posted while the manager was idle, run once for it
    // and every alike request counted while it waited.
    void Invoker_RunRequestedOperation(bool isForce, uint32_t sessionId, uint64_t connection, uint64_t batch);

    // The answers to agents' requests by state; under syncRoot_.
    void ServeRequestWhenIdle(uint32_t sessionId, bool isForce, uint64_t connection);
    void ServeRequestDuringCheck(uint32_t sessionId, bool isForce, uint64_t connection);
    // An automatic operation now asks the session at the console: its newest
    // agent, the one told, holds it. Under syncRoot_.
    void HandToActiveSession();
    // UpdateActiveThisAgent to the operation's own session, else UpdateActiveAnotherAgent.
    UPDATE_RESULT ActiveOperationAnswer(uint32_t sessionId) const;
    void AnswerActiveOperation(uint32_t sessionId);
    // The refusal of a request while silent or hidden work runs; an install request is logged.
    void RefuseRequest(uint32_t sessionId, bool isForce, UPDATE_RESULT result);

    // Posts a member with copies of the arguments; nothing without a queue.
    template <typename... A, typename... V>
    void Post(void (UpdatesManager::*member)(A...), V const&... args);
    // One-way call to the newest listed agent of the session.
    template <typename... A>
    static void NotifySession(uint32_t sessionId, QString const& name, A const&... args);
    static void NotifyUpdateResult(uint32_t sessionId, UPDATE_RESULT result);
    // The record of an application update: no versions, no device model.
    static void StoreApplicationRecord();
    // "LastUpdateCheckTime" = now plus a random delay, with the outcome.
    void RecordCheckTime(bool failed) const;

    // Firmware progress from the devices: the device manager's events, whose
    // handlers log and post their twins to the queue.
    void ConnectDeviceEvents(bool subscribe);
    void DeviceManager_CurrentDeviceChanged(Network::DEVICE_KIND device);
    void DeviceManager_FirmwareUpdateDetected(Network::DEVICE_KIND device);
    void DeviceManager_FirmwareUpdateDownloading(Network::DEVICE_KIND device, int percents);
    void DeviceManager_FirmwareUpdateInstalling(Network::DEVICE_KIND device, int percents);
    void DeviceManager_FirmwareUpdateCompleted(Network::DEVICE_KIND device, Network::FIRMWARE_UPDATE_RESULT result);
    void Invoker_ProcessCurrentDeviceChanged(Network::DEVICE_KIND device);
    void Invoker_ProcessFirmwareUpdateDetected(Network::DEVICE_KIND device);
    void Invoker_ProcessFirmwareUpdateDownloading(Network::DEVICE_KIND device, int percents);
    void Invoker_ProcessFirmwareUpdateInstalling(Network::DEVICE_KIND device, int percents);
    void Invoker_ProcessFirmwareUpdateCompleted(Network::DEVICE_KIND device, Network::FIRMWARE_UPDATE_RESULT result);
    // The firmware check's two outcomes; under syncRoot_. An offer returns
    // true when the forced operation answers it at once.
    bool OfferFirmware(bool external, Network::DEVICE_MODEL model, QString const& oldVersion,
                       QString const& newVersion);
    void EndCheckWithoutFirmware(bool manualUpdateCheckFailed, bool hiddenItemsPending);
    // True for the answer of the operation's session while the state waits
    // for it; otherwise a warning naming the call. Under syncRoot_.
    bool IsAnswerExpected(char const* call, uint32_t sessionId, UPDATES_MANAGER_STATE waiting) const;
    // Hands the device's updater to the agent at the console; under syncRoot_.
    void StartExternalFirmwareUpdate(QString const& executable, QString const& arguments);

    static void RaiseCountStatisticsEventImpl(QString const& eventName, Private::UpdateItemsCount const& counts);
    static void RaiseStatisticsEvent(QString const& eventName, QVariantMap const& data);

    QSharedPointer<System::SingleThreadSynchronizeInvoke> invoker_;
    Private::ListenersGate listeners_;
    std::function<void()> startContentSteps_;
    // Recursive: SetState and the routines it calls take it again.
    mutable System::CriticalSection syncRoot_;
    unsigned int triggersTimerId_ = 0;
    Private::ConstraintConfiguration constraintConfiguration_;
    Private::UpdateDownloader downloader_;
    UPDATES_MANAGER_STATE state_ = UPDATES_MANAGER_STATE_Idle;
    UPDATES_MANAGER_MODE mode_ = UPDATES_MANAGER_MODE_Sdu;
    bool isCancelPending_ = false;
    // A check of the waiting setup's files waits on the queue; the user's
    // answer meanwhile is taken by it. Numbered: only the last one queued
    // answers, one of an operation that ended meanwhile does not.
    bool isSetupCheckQueued_ = false;
    bool isSetupConfirmed_ = false;
    unsigned int setupChecks_ = 0;
    // Set when the stop begins: what the queue still holds starts no operation.
    bool isStopping_ = false;
    bool isWwanConnected_ = false;
    uint32_t sessionId_;
    // The agent connection whose request started or took over the operation,
    // or that an automatic one was handed to: only its end cancels the operation.
    uint64_t starter_ = NO_CONNECTION;
    System::PlainTextProperties targetingParameters_;
    QString targetingUrlParameters_;
    // The agents' requests whose posted run has not begun.
    Private::QueuedRequests queuedRequests_;
    uint32_t deferredInstallSessionId_;
    uint64_t deferredInstallStarter_ = NO_CONNECTION;
    qint64 checkIntervalAfterSuccess_ = 0;
    qint64 checkIntervalAfterFailure_ = 0;
    int checkDelayMax_ = 0;
    Private::UpdateItemsCount downloadedItemsCount_;
    bool isRecheckWithinDay_ = false;
    // The firmware fields: the latest download percentage a device reported,
    // and a detection since the firmware question was last put, which lifts
    // the rejection window.
    int firmwareUpdateProgress_ = 0;
    bool isFirmwareUpdateDetected_ = false;
    // When an activation last posted an operation; none yet while unset.
    bool hasActivationCheck_ = false;
    qint64 lastActivationCheckSeconds_ = 0;
    // Counts every post, so that a drain knows when nothing more was posted.
    std::atomic<unsigned int> postedEntries_{0};
};

} // namespace Update
} // namespace Zorv

#include "Basis/System/Environment.h"
#include "Basis/System/Logger.h"
#include "Basis/System/Service.h"
#include "Service/ContentStep.h"
#include "Service/MainService.h"
#include "Service/ServiceSettings.h"
#include "Service/Update/Private/UpdateHelper.h"
#include "Service/Update/Private/UpdateInstaller.h"
#include "Service/Update/Private/WaitingSetup.h"
#include "Service/Update/UpdatesManagerBindings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace Zorv {
namespace Update {

using System::CriticalSectionLock;
using System::Environment;
using namespace Private;

namespace {

// The words of an entry action, split as the agent splits them.
QStringList WordsOf(QString const& entryAction)
{
    return QProcess::splitCommand(entryAction);
}

// The program of an entry action; empty for none.
QString ProgramOf(QString const& entryAction)
{
    QStringList const words = WordsOf(entryAction);
    return words.isEmpty() ? QString() : words.first();
}

// The program as a command of one word, quoted as the agent's split reads it.
QString CommandOf(QString program)
{
    if (!program.contains(' ') && !program.contains('\t') && !program.contains('"'))
        return program;
    return '"' + program.replace('"', QStringLiteral("\"\"\"")) + '"';
}

// Downloads are stored without execute permission; the agent runs the
// verified program as its user.
void MakeRunnable(QString const& entryAction)
{
    QString const program =
        QFileInfo(QDir(UpdateHelper::GetDownloadUpdatePath()), ProgramOf(entryAction)).absoluteFilePath();
    if (!QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                           QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther))
        LOG_ERROR("UpdatesManager: Cannot make the setup program runnable: " << program);
}

} // namespace

void UpdatesManager::Invoker_InstallUpdateHidden()
{
    ContentStep const step("installing the downloaded content");
    QString const contentPath = UpdateHelper::GetNewContentPath();
    QList<ChangedItem> changed;
    QStringList const installed = UpdateInstaller::Invoker_InstallHiddenItems(
        downloader_.GetRemoteRegistry(), downloader_.GetHiddenIdsList(), contentPath, changed,
        // The SIGTERM itself ends the unpack and the check, before the
        // service's stop has got through its other parts to this manager.
        System::Delegate<bool()>([this] { return IsCancelPending() || System::Service::IsStopRequested(); }));
    if (!installed.isEmpty())
        MainService::GetInstance()->NotifyContentUpdated(contentPath, installed);
    if (!changed.isEmpty())
        RaiseLocalRegistryChangedStatisticsEvent(changed);
}

// The agent runs the entry action's program in the download folder as its
// user: only a signed file that this download verified may be that program. A
// bare name is looked up on the search path by the agent's process start, so
// it never counts as a file of the folder. The catalogue is not signed, so
// the program runs alone: arguments it adds are left out.
QString UpdatesManager::VerifiedEntryAction() const
{
    QString const entryAction = downloader_.GetEntryAction();
    QString const program = ProgramOf(entryAction);
    if (program.contains('/'))
    {
        QString const resolved =
            QFileInfo(QDir(UpdateHelper::GetDownloadUpdatePath()), program).canonicalFilePath();
        for (QString const& file : downloader_.GetSignedDownloadedFiles())
        {
            if (resolved.isEmpty() || QFileInfo(file).canonicalFilePath() != resolved)
                continue;
            int const arguments = WordsOf(entryAction).size() - 1;
            if (arguments > 0)
                LOG_WARN("UpdatesManager: The entry action's " << arguments
                                                               << " argument(s) are left out; the setup runs alone");
            return CommandOf(program);
        }
    }
    LOG_ERROR("UpdatesManager: The entry action does not run a verified file of the download: " << program);
    return QString();
}

void UpdatesManager::HandOverSetup(QString const& entryAction, bool mayAskService)
{
    MakeRunnable(entryAction);
    NotifySession(sessionId_, "InstallUpdate", UpdateHelper::GetDownloadUpdatePath(), entryAction, mayAskService);
}

void UpdatesManager::ProcessUpdateInstallUserConfirmation(uint32_t sessionId)
{
    QString const entryAction = ServiceSettings::GetUpdateFileName();
    CriticalSectionLock guard(syncRoot_);
    LOG_INFO("UpdatesManager::ProcessUpdateInstallUserConfirmation(sessionId = "
             << Environment::SessionId_ToString(sessionId)
             << ", sessionId_ = " << Environment::SessionId_ToString(sessionId_) << ")");
    if (entryAction.isEmpty())
    {
        LOG_WARN("UpdatesManager: ProcessUpdateInstallUserConfirmation was called when updateFileName was empty");
        return;
    }
    if (sessionId_ != sessionId)
    {
        LOG_WARN("UpdatesManager: ProcessUpdateInstallUserConfirmation was called for another sessionId_: "
                 << Environment::SessionId_ToString(sessionId_));
        return;
    }
    if (state_ != UPDATES_MANAGER_STATE_Installing && mode_ != UPDATES_MANAGER_MODE_Fdu)
    {
        LOG_WARN("UpdatesManager: ProcessUpdateInstallUserConfirmation was called for a wrong state: "
                 << UPDATES_MANAGER_STATE_ToString(state_));
        return;
    }
    // A check under way answers for this call too.
    if (isSetupCheckQueued_)
    {
        isSetupConfirmed_ = true;
        return;
    }
    WaitingSetup::Finding const finding = WaitingSetup::Look();
    if (!finding.decided)
    {
        QueueSetupCheck(sessionId, true);
        return;
    }
    HandOverWaitingSetup(sessionId, finding.changed);
}

void UpdatesManager::ProcessUpdateInstallationFailed(bool isFileCorrupted, uint32_t sessionId)
{
    {
        CriticalSectionLock guard(syncRoot_);
        LOG_INFO("UpdatesManager::ProcessUpdateInstallationFailed(isFileCorrupted = "
                 << isFileCorrupted << ", sessionId = " << Environment::SessionId_ToString(sessionId)
                 << ", sessionId_ = " << Environment::SessionId_ToString(sessionId_) << ")");
        if (sessionId_ != sessionId)
        {
            LOG_WARN("UpdatesManager: ProcessUpdateInstallationFailed() called for another sessionId_: "
                     << Environment::SessionId_ToString(sessionId_));
            return;
        }
        // The failed setup ends the operation, so the automatic one below can start.
        SetState(UPDATES_MANAGER_STATE_Idle);
    }
    if (isFileCorrupted)
    {
        downloader_.CleanSetupDirectory();
        return;
    }
    // The downloaded files stay for a later attempt.
    ServiceSettings::SetDownloadFolderCleanAllowed(false);
    Post(&UpdatesManager::Invoker_RunUpdateOperation, false, false, Environment::INVALID_SESSION_ID, NO_CONNECTION);
}

} // namespace Update
} // namespace Zorv

#include "Service/ServiceContent.h"

#include "Basis/System/ContentDirectory.h"
#include "Basis/System/GlobalCriticalSection.h"
#include "Basis/System/IO/IOException.h"
#include "Basis/System/LockFile.h"
#include "Basis/System/Logger.h"
#include "Basis/System/RuntimePaths.h"
#include "Basis/System/SystemError.h"
#include "ModemLink/Network/DeviceManager.h"
#include "Service/ContentStep.h"
#include "Service/ServiceSettings.h"

#include <QFile>
#include <cerrno>
#include <cstdio>

namespace Zorv {

using System::CriticalSectionLock;
using System::Delegate;
using System::GlobalCriticalSection;
using System::IO::IOException;

char const* const ServiceContent::CONTENT_LOCK_NAME = System::ContentDirectory::LOCK_NAME;

namespace {

// Only a stranger who takes the name again right after each move makes one
// more needed; past this many the mark takes a random name beside it, which
// no one can take ahead.
int const MAX_ASIDE_MOVES = 3;

// In one rename, to a name that is no mark, for the start's sweep to take
// with the rest of what is no mark: what another user put there is never
// walked nor followed. Root may rename it in the sticky folder. False when
// the name still holds it.
bool MoveAside(QString const& usageDirectory, QString const& mark)
{
    QString const aside = usageDirectory + "/.aside" + System::ContentDirectory::RandomSuffix();
    if (std::rename(QFile::encodeName(mark).constData(), QFile::encodeName(aside).constData()) == 0)
    {
        LOG_WARN("Another entry held the content-usage file's name " << mark << "; it was moved aside to " << aside);
        return true;
    }
    int const error = errno;
    if (error == ENOENT)
        return true;
    LOG_ERROR("Cannot move aside what holds the content-usage file's name " << mark << ": "
                                                                            << System::SystemErrorText(error));
    return false;
}

// Agents write their marks beside the service's, so the usage folder is open
// to everyone: the mark is always a new file of this process's own.
QString WriteUsageMark(QString const& usageDirectory, QString const& mark)
{
    try
    {
        System::ContentDirectory::CreateUsageDirectory(usageDirectory);
    }
    catch (IOException const& error)
    {
        LOG_ERROR("Failed to create content-usage file: " << error.GetMessage());
        return QString();
    }
    for (int move = 1; move <= MAX_ASIDE_MOVES; ++move)
    {
        if (System::ContentDirectory::CreateNewUsageMark(mark))
            return mark;
        if (errno != EEXIST || !MoveAside(usageDirectory, mark))
            break;
    }
    QString const random = System::ContentDirectory::CreateRandomUsageMark(mark);
    if (!random.isEmpty())
        return random;
    int const error = errno;
    LOG_ERROR("Failed to create content-usage file: \"" << mark << "\": " << System::SystemErrorText(error));
    return QString();
}

} // namespace

ServiceContent::ServiceContent(System::CriticalSection& serviceLock, System::SynchronizeInvoke& serviceQueue)
    : serviceLock_(serviceLock), serviceQueue_(serviceQueue)
{
}

QString ServiceContent::ChooseContentDirectoryName(QString const& installLocation)
{
    return System::ContentDirectory::ChooseName(installLocation);
}

QString ServiceContent::GetContentUsageDirectory(QString const& contentName)
{
    return System::ContentDirectory::GetUsageDirectory(contentName);
}

bool ServiceContent::MakeContentLock()
{
    if (!System::MakeLockFolder(System::RuntimePaths::GetLockDirectory()))
        return false;
    GlobalCriticalSection const made(CONTENT_LOCK_NAME, GlobalCriticalSection::FileUse::Own);
    return made.IsOpen();
}

void ServiceContent::ChooseContent()
{
    QString const installLocation = ServiceSettings::GetInstallLocation();
    QString const contentDir = installLocation + System::ContentDirectory::ChooseName(installLocation);
    CriticalSectionLock guard(serviceLock_);
    contentDir_ = contentDir;
}

void ServiceContent::MarkContentInUse()
{
    ContentStep const step("marking the service's use of its content directory");
    QString mark;
    QString const contentDir =
        System::ContentDirectory::MarkUse(ServiceSettings::GetInstallLocation(), "Service", &mark, &WriteUsageMark);
    bool changed = false;
    {
        CriticalSectionLock guard(serviceLock_);
        changed = !contentDir_.isEmpty() && contentDir_ != contentDir;
        contentDir_ = contentDir;
        usageMark_ = mark;
    }
    if (changed)
        PostTakeContentDir();
}

void ServiceContent::Invoker_CleanContent()
{
    ContentStep const step("removing the service's usage mark");
    System::ContentDirectory::UnmarkUse(GetServiceContentUsageMark());
}

void ServiceContent::ReloadContent()
{
    Invoker_CleanContent();
    MarkContentInUse();
}

void ServiceContent::Invoker_TakeContentDir()
{
    Network::DeviceManager::SetContentDir(GetServiceContentDir());
}

void ServiceContent::PostTakeContentDir()
{
    ServiceContent* self = this;
    serviceQueue_.InvokeEntry(new System::SynchronizeInvoke::ThreadMethodEntryTN<void>(
        System::SynchronizeInvoke::Asynchronous, Delegate<void()>(self, &ServiceContent::Invoker_TakeContentDir)));
}

void ServiceContent::NotifyContentUpdated(QString const& newContentPath, QStringList const& itemIds)
{
    ContentUpdated(newContentPath, itemIds);
    ReloadContent();
}

QString ServiceContent::GetServiceContentDir() const
{
    CriticalSectionLock guard(serviceLock_);
    return contentDir_;
}

QString ServiceContent::GetServiceContentUsageMark() const
{
    CriticalSectionLock guard(serviceLock_);
    return usageMark_;
}

} // namespace Zorv

#include "Service/ServiceContent.h"

#include "Basis/System/ContentDirectory.h"
#include "Basis/System/GlobalCriticalSection.h"
#include "Basis/System/IO/Directory.h"
#include "Basis/System/IO/File.h"
#include "Basis/System/IO/IOException.h"
#include "Basis/System/LockFile.h"
#include "Basis/System/Logger.h"
#include "Basis/System/RuntimePaths.h"
#include "Basis/System/SystemError.h"
#include "ModemLink/Network/DeviceManager.h"
#include "Service/ServiceSettings.h"

#include <QFile>
#include <cerrno>
#include <sys/stat.h>

namespace Zorv {

using System::CriticalSectionLock;
using System::Delegate;
using System::GlobalCriticalSection;
using System::IO::Directory;
using System::IO::File;
using System::IO::IOException;

char const* const ServiceContent::CONTENT_LOCK_NAME = System::ContentDirectory::LOCK_NAME;

namespace {

// Agents write their marks beside the service's, so the usage folder is open
// to everyone: whatever another user left under the mark's name goes first
// (never followed), so the mark is always this process's own new file.
void RemoveEntry(QString const& path)
{
    struct stat entry;
    if (lstat(QFile::encodeName(path).constData(), &entry) != 0)
        return;
    if (S_ISDIR(entry.st_mode))
        Directory::Delete(path, false);
    else
        File::Delete(path, false);
}

bool WriteUsageMark(QString const& usageDirectory, QString const& mark)
{
    try
    {
        System::ContentDirectory::CreateUsageDirectory(usageDirectory);
        RemoveEntry(mark);
    }
    catch (IOException const& error)
    {
        LOG_ERROR("Failed to create content-usage file: " << error.GetMessage());
        return false;
    }
    if (System::ContentDirectory::CreateUsageMark(mark))
        return true;
    int const error = errno;
    LOG_ERROR("Failed to create content-usage file: \"" << mark << "\": " << System::SystemErrorText(error));
    return false;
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

void ServiceContent::Invoker_PrepareContent()
{
    QString mark;
    QString const contentDir =
        System::ContentDirectory::MarkUse(ServiceSettings::GetInstallLocation(), "Service", &mark, &WriteUsageMark);
    CriticalSectionLock guard(serviceLock_);
    contentDir_ = contentDir;
    usageMark_ = mark;
}

void ServiceContent::Invoker_CleanContent()
{
    System::ContentDirectory::UnmarkUse(GetServiceContentUsageMark());
}

void ServiceContent::Invoker_ReloadContent()
{
    Invoker_CleanContent();
    Invoker_PrepareContent();
    Network::DeviceManager::SetContentDir(GetServiceContentDir());
}

void ServiceContent::NotifyContentUpdated(QString const& newContentPath, QStringList const& itemIds)
{
    ContentUpdated(newContentPath, itemIds);
    ServiceContent* self = this;
    serviceQueue_.InvokeEntry(new System::SynchronizeInvoke::ThreadMethodEntryTN<void>(
        System::SynchronizeInvoke::Asynchronous, Delegate<void()>(self, &ServiceContent::Invoker_ReloadContent)));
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

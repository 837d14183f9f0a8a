#include "Service/ServiceContent.h"

#include "Basis/System/ContentDirectory.h"
#include "Basis/System/GlobalCriticalSection.h"
#include "Basis/System/IO/Directory.h"
#include "Basis/System/IO/File.h"
#include "Basis/System/IO/IOException.h"
#include "Basis/System/Logger.h"
#include "Basis/System/SystemError.h"
#include "ModemLink/Network/DeviceManager.h"
#include "Service/ServiceSettings.h"

#include <QCoreApplication>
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

void WriteUsageMark(QString const& usageDirectory, QString const& mark)
{
    System::ContentDirectory::CreateUsageDirectory(usageDirectory);
    RemoveEntry(mark);
    if (!System::ContentDirectory::CreateUsageMark(mark))
    {
        int const error = errno;
        throw IOException("Cannot create \"" + mark + "\": " + System::SystemErrorText(error));
    }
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

void ServiceContent::Invoker_PrepareContent()
{
    PrepareContent(System::ContentDirectory::Wait::WithinLimit);
}

void ServiceContent::Invoker_PrepareContentAtStart()
{
    PrepareContent(System::ContentDirectory::Wait::TryOnly);
}

void ServiceContent::PrepareContent(System::ContentDirectory::Wait wait)
{
    QString contentDir;
    QString mark;
    {
        GlobalCriticalSection contentLock(CONTENT_LOCK_NAME, GlobalCriticalSection::FileUse::Own);
        bool const locked = System::ContentDirectory::Lock(contentLock, "the content-usage mark", wait);
        QString const installLocation = ServiceSettings::GetInstallLocation();
        QString const name = ChooseContentDirectoryName(installLocation);
        QString const usageDirectory = GetContentUsageDirectory(name);
        contentDir = installLocation + name;
        if (locked)
        {
            mark = usageDirectory + "/Service_" + QString::number(QCoreApplication::applicationPid());
            try
            {
                WriteUsageMark(usageDirectory, mark);
            }
            catch (IOException const& error)
            {
                LOG_ERROR("Failed to create content-usage file: " << error.GetMessage());
            }
            contentLock.Unlock();
        }
    }
    CriticalSectionLock guard(serviceLock_);
    contentDir_ = contentDir;
    usageMark_ = mark;
}

void ServiceContent::Invoker_CleanContent()
{
    if (GetServiceContentUsageMark().isEmpty())
        return;
    GlobalCriticalSection contentLock(CONTENT_LOCK_NAME, GlobalCriticalSection::FileUse::Own);
    if (!System::ContentDirectory::Lock(contentLock, "deleting the content-usage mark"))
        return;
    try
    {
        File::SafeDelete(GetServiceContentUsageMark(), QString());
    }
    catch (IOException const& error)
    {
        LOG_ERROR("Failed to delete content-usage file: " << error.GetMessage());
    }
    contentLock.Unlock();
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

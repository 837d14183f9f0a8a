#include "AgentCore/AgentContent.h"

#include "AgentCore/AgentSettings.h"
#include "Basis/System/ContentDirectory.h"
#include "Basis/System/GlobalCriticalSection.h"
#include "Basis/System/Logger.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace Zorv {

using System::ContentDirectory;
using System::GlobalCriticalSection;

QString AgentContent::Prepare()
{
    GlobalCriticalSection contentLock(ContentDirectory::LOCK_NAME, GlobalCriticalSection::FileUse::Existing);
    bool const locked = ContentDirectory::Lock(contentLock, "the content-usage mark");
    QString const installLocation = AgentSettings::GetInstallLocation();
    QString const name = ContentDirectory::ChooseName(installLocation);
    if (!locked)
        return installLocation + name;
    QString const usageDirectory = ContentDirectory::GetUsageDirectory(name);
    if (!QDir(usageDirectory).exists())
        ContentDirectory::CreateUsageDirectory(usageDirectory);
    usageMark_ = usageDirectory + "/Agent_" + QString::number(QCoreApplication::applicationPid());
    // The usage folder is open to everyone: never follow what another user put
    // under the mark's name, and never change an existing file.
    if (!ContentDirectory::CreateUsageMark(usageMark_))
        LOG_ERROR("Failed to create content-usage file: " << usageMark_ << ": " << std::strerror(errno));
    contentLock.Unlock();
    return installLocation + name;
}

void AgentContent::Clean()
{
    if (usageMark_.isEmpty())
        return;
    GlobalCriticalSection contentLock(ContentDirectory::LOCK_NAME, GlobalCriticalSection::FileUse::Existing);
    if (!ContentDirectory::Lock(contentLock, "deleting the content-usage mark"))
        return;
    if (::unlink(QFile::encodeName(usageMark_).constData()) != 0 && errno != ENOENT)
        LOG_ERROR("Failed to delete content-usage file: " << usageMark_ << ": " << std::strerror(errno));
    contentLock.Unlock();
}

} // namespace Zorv

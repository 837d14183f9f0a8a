#include "Basis/System/ContentDirectory.h"

#include "Basis/System/Environment.h"
#include "Basis/System/IO/Directory.h"
#include "Basis/System/IO/File.h"

#include <QStringList>

namespace Zorv {
namespace System {

char const* const ContentDirectory::LOCK_NAME = "Velanta_VelantaInternet_Content_ReadWrite_Mutex";

QString ContentDirectory::ChooseName(QString const& installLocation)
{
    QString choice = "Content";
    for (QString const& name : IO::Directory::GetDirectories(installLocation, "Content.*"))
    {
        if (QString::compare(name, choice, Qt::CaseInsensitive) > 0)
            choice = name;
    }
    return choice;
}

QString ContentDirectory::GetUsageDirectory(QString const& contentName)
{
    return Environment::GetGlobalApplicationDataDirectory() + "/Velanta/Velanta Internet/ContentUsage/" + contentName;
}

void ContentDirectory::CreateUsageDirectory(QString const& usageDirectory)
{
    IO::Directory::Create(usageDirectory, false);
    IO::File::SetEmptyAcl(usageDirectory);
}

} // namespace System
} // namespace Zorv

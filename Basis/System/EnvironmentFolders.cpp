// Well-known folders and the location of libBasis itself.
#include "Basis/System/Environment.h"

#include "Basis/System/RuntimePaths.h"

#include <QFile>
#include <QFileInfo>
#include <dlfcn.h>

namespace Zorv {
namespace System {

namespace {

// The file that holds this very code, or empty when the loader cannot tell.
QString LoadedBasisFile()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&Environment::GetBasisPath), &info) == 0 || info.dli_fname == nullptr ||
        info.dli_fname[0] == '\0')
        return QString();
    return QFileInfo(QFile::decodeName(info.dli_fname)).absoluteFilePath();
}

} // namespace

QString Environment::GetGlobalApplicationDataDirectory()
{
    return RuntimePaths::GetGlobalDataDirectory();
}

QString Environment::GetUserApplicationDataDirectory()
{
    return RuntimePaths::GetUserDataDirectory();
}

QString Environment::GetGlobalApplicationsDirectory()
{
    return RuntimePaths::GetApplicationsDirectory();
}

QString Environment::GetSystemDirectory()
{
    return QString();
}

QString Environment::GetGlobalLogsDirectory()
{
    return RuntimePaths::GetGlobalLogsDirectory();
}

QString Environment::GetUserLogsDirectory()
{
    return RuntimePaths::GetUserLogsDirectory();
}

QString Environment::GetCurrentApplicationPath()
{
    return QFileInfo("/proc/self/exe").symLinkTarget();
}

QString Environment::GetCurrentApplicationDirectory()
{
    return QFileInfo(GetCurrentApplicationPath()).absolutePath();
}

QString Environment::GetBasisDirectory()
{
    QString const path = LoadedBasisFile();
    return path.isEmpty() ? GetCurrentApplicationDirectory() : QFileInfo(path).absolutePath();
}

QString Environment::GetBasisPath()
{
    QString const path = LoadedBasisFile();
    return path.isEmpty() ? GetCurrentApplicationDirectory() + "/libBasis.so" : path;
}

} // namespace System
} // namespace Zorv

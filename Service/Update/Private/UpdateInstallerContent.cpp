#include "Service/Update/Private/UpdateInstaller.h"

#include "Basis/Plugin/InterfaceProvider.h"
#include "Basis/Security/SecurityConfiguration.h"
#include "Basis/System/ContentItems.h"
#include "Basis/System/IO/Directory.h"
#include "Basis/System/IO/IOException.h"
#include "Basis/System/IO/Path.h"
#include "Basis/System/Logger.h"
#include "Service/Update/Private/ContentArchive.h"
#include "Service/Update/Private/StagedContentDirectory.h"

#include <QFileInfo>

namespace Zorv {
namespace Update {
namespace Private {

using System::IO::Directory;
using System::IO::IOException;

namespace {

// The service always runs with security on: content goes live only signed,
// and nothing unsigned goes with it into a folder the system trusts. The
// service's stop ends the check.
bool IsTrusted(QString const& directory, System::Delegate<bool()> const& isCanceled)
{
    auto* security = Plugin::InterfaceProvider::GetInterface<Security::SecurityConfiguration>();
    if (!security)
        return false;
    System::CriticalSectionLock guard(*security);
    return security->GetFileSystemConfiguration().IsWhollySignedDirectory(directory, isCanceled);
}

// A file the programs read from content of the id that the wholly signed
// folder lacks, which keeps signed content of another id from taking its place.
QString MissingRequiredFile(QString const& id, QString const& unpacked)
{
    for (QString const& name : System::ContentItems::RequiredFiles(id))
    {
        QFileInfo const file(unpacked + "/" + name);
        if (!file.isFile() || file.isSymLink())
            return name;
    }
    return QString();
}

void DeleteUnpacked(QString const& id, QString const& unpacked)
{
    try
    {
        Directory::SafeDelete(unpacked, QString());
    }
    catch (IOException const& error)
    {
        LOG_WARN("UpdateInstaller: Installing content with ID=" << id << ": " << error.GetMessage());
    }
}

} // namespace

bool UpdateInstaller::InstallContent(QString const& id, QString const& archive, QString const& contentDirectory,
                                     System::Delegate<bool()> const& isCanceled)
{
    // A leading dot names the folders of unfinished work.
    if (id.startsWith('.'))
    {
        LOG_ERROR("UpdateInstaller: Installing content with ID=" << id << ": the id names no content folder");
        return false;
    }
    QString const target = System::IO::Path::Combine(contentDirectory, id);
    QString const unpacked = StagedContentDirectory::StagingPathFor(target);
    try
    {
        Directory::SafeDelete(unpacked, QString());
        Directory::Create(unpacked, false);
    }
    catch (IOException const& error)
    {
        LOG_ERROR("Cannot create a tmp directory for content with ID=" << id << ": " << error.GetMessage());
        return false;
    }
    QString error;
    ContentArchive::Limits limits;
    limits.isCanceled = isCanceled;
    if (!ContentArchive::Unpack(archive, unpacked, error, limits))
    {
        LOG_ERROR("UpdateInstaller: Installing content with ID=" << id << ". The archive was refused: " << error);
        DeleteUnpacked(id, unpacked);
        return false;
    }
    LOG_INFO("UpdateInstaller: Checking the signature of the item with ID=" << id);
    if (!IsTrusted(unpacked, isCanceled))
    {
        LOG_ERROR("UpdateInstaller: Installing content with ID=" << id << ": Directory is non-trusted");
        DeleteUnpacked(id, unpacked);
        return false;
    }
    QString const missing = MissingRequiredFile(id, unpacked);
    if (!missing.isEmpty())
    {
        LOG_ERROR("UpdateInstaller: Installing content with ID=" << id << ": its signed files lack " << missing
                                                                  << ", which the programs read from it");
        DeleteUnpacked(id, unpacked);
        return false;
    }
    try
    {
        StagedContentDirectory::Replace(unpacked, target);
    }
    catch (IOException const& failure)
    {
        LOG_ERROR("UpdateInstaller: Installing content with ID=" << id << ": " << failure.GetMessage());
        DeleteUnpacked(id, unpacked);
        return false;
    }
    LOG_INFO("UpdateInstaller: Successfully installed content with ID=" << id);
    return true;
}

} // namespace Private
} // namespace Update
} // namespace Zorv

#include "ModemLink/Network/NetworkProfileManager.h"

#include "Basis/Communication/SerializationException.h"
#include "Basis/Security/SecureFile.h"
#include "Basis/System/IO/KeptAside.h"
#include "Basis/System/Logger.h"
#include "ModemLink/Network/Private/EncryptedProfileFile.h"
#include "ModemLink/Network/Private/FormerProfileFile.h"
#include "ModemLink/Network/Private/ProfileDocuments.h"
#include "ModemLink/Network/Private/ProfileFileKey.h"

#include <QFile>


namespace Zorv {
namespace Network {

using Private::CustomProfileSet;
using Private::EncryptedProfileFile;
using Private::FormerProfileFile;
using Private::ProfileDocuments;
using System::CriticalSectionLock;

namespace {

// An unreadable file is kept for a person to look at, out of the way of the
// next save.
void KeepAside(QString const& path, char const* what)
{
    QString const aside = System::IO::KeptAside::Keep(path);
    if (!aside.isEmpty())
        LOG_ERROR("NetworkProfileManager: the unreadable " << what << " " << path << " is kept aside as " << aside);
    else
        LOG_ERROR("NetworkProfileManager: the unreadable " << what << " " << path << " cannot be kept aside");
}

} // namespace

void NetworkProfileManager::Load(QString const& defaultProfilesPath, QString const& customProfilesPath)
{
    LoadDefaultProfiles(defaultProfilesPath);
    LoadCustomProfiles(customProfilesPath);
    TryRaiseProfileListUpdated();
    TryRaiseActiveProfileUpdated();
}

bool NetworkProfileManager::Save(QString const& customProfilesPath)
{
    CriticalSectionLock saving(saveLock_);
    Private::ProfileFileKey key;
    bool const haveKey = Private::ProfileFileKey::Obtain(key);
    QByteArray plainText;
    {
        CriticalSectionLock guard(lock_);
        plainText = ProfileDocuments::WriteCustomProfiles(activeProfileId_, customProfiles_);
    }
    QString problem = "there is no usable key";
    if (haveKey && EncryptedProfileFile::Write(customProfilesPath, plainText, key, problem))
        return true;
    LOG_ERROR("NetworkProfileManager: the custom profiles are not saved to " << customProfilesPath << ": " << problem);
    return false;
}

void NetworkProfileManager::SaveSoon(QString const& customProfilesPath)
{
    {
        CriticalSectionLock guard(lock_);
        savePath_ = customProfilesPath;
    }
    saver_.SaveSoon();
}

void NetworkProfileManager::SaveQueued()
{
    QString path;
    {
        CriticalSectionLock guard(lock_);
        path = savePath_;
    }
    Save(path);
}

void NetworkProfileManager::WaitForQueuedSave()
{
    saver_.WaitForQueuedSave();
}

void NetworkProfileManager::LoadDefaultProfiles(QString const& path)
{
    // Installation content: only what the signed content directory vouches for.
    Security::SecureFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    QByteArray const content = file.readAll();
    file.close();
    CriticalSectionLock guard(lock_);
    ProfileDocuments::ReadDefaultProfiles(content, defaultProfiles_);
}

void NetworkProfileManager::LoadCustomProfiles(QString const& path)
{
    QString text;
    EncryptedProfileFile::ReadOutcome const outcome = EncryptedProfileFile::Read(path, text);
    if (outcome == EncryptedProfileFile::ReadOutcome::Absent)
    {
        MigrateFormerProfiles(path);
        return;
    }
    if (outcome == EncryptedProfileFile::ReadOutcome::NotOpened)
    {
        // Only a missing file may be replaced; this one is someone's profiles.
        KeepAside(path, "custom profile file");
        return;
    }
    if (outcome == EncryptedProfileFile::ReadOutcome::CipherUnavailable)
    {
        LOG_ERROR("NetworkProfileManager: the custom profiles of " << path << " cannot be decrypted now");
        return;
    }
    CustomProfileSet read;
    if (outcome == EncryptedProfileFile::ReadOutcome::Undecryptable || !ProfileDocuments::ReadCustomProfiles(text, read))
    {
        KeepAside(path, "custom profile file");
        return;
    }
    CriticalSectionLock guard(lock_);
    if (read.hasActiveId)
        activeProfileId_ = read.activeId;
    for (NetworkProfile const& profile : read.profiles)
        customProfiles_.insert(profile.id, profile);
}

void NetworkProfileManager::MigrateFormerProfiles(QString const& customProfilesPath)
{
    QString const formerPath = FormerProfileFile::GetPath(customProfilesPath);
    QFile former(formerPath);
    if (!former.open(QIODevice::ReadOnly))
    {
        ClearCustomProfiles();
        return;
    }
    QByteArray const bytes = former.readAll();
    former.close();
    bool readable = true;
    try
    {
        CustomProfileSet const read = FormerProfileFile::Read(bytes);
        CriticalSectionLock guard(lock_);
        customProfiles_ = read.profiles;
        activeProfileId_ = read.activeId;
    }
    catch (Communication::SerializationException const&)
    {
        LOG_WARN("Incorrect network profiles data file");
        ClearCustomProfiles();
        readable = false;
    }
    // The former file goes only once its profiles are safely in the new one.
    if (!Save(customProfilesPath))
    {
        LOG_ERROR("NetworkProfileManager: " << formerPath << " stays until its profiles can be saved");
        return;
    }
    if (!readable)
        KeepAside(formerPath, "former profile file");
    else if (!QFile::remove(formerPath))
        LOG_WARN("NetworkProfileManager: cannot delete the converted " << formerPath);
}

void NetworkProfileManager::ClearCustomProfiles()
{
    CriticalSectionLock guard(lock_);
    customProfiles_.clear();
    activeProfileId_.clear();
}

} // namespace Network
} // namespace Zorv

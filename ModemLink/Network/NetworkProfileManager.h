#pragma once

#include "Basis/Network/NetworkProfile.h"
#include "Basis/System/Event.h"
#include "Basis/System/EventHandle.h"
#include "Basis/System/QueuedSaver.h"

#include <QList>
#include <QMap>
#include <QString>

namespace Zorv {
namespace Network {

// The connection profiles: default ones by mobile network id (installation
// content) and the user's custom ones by profile id, one of them active.
// Runs on the caller's thread; events are raised after the lock is released.
class NetworkProfileManager
{
public:
    System::Event<void()> ProfileListUpdated;
    System::Event<void()> ActiveProfileUpdated;

    NetworkProfileManager();

    // Default profiles from the installation's file, then the custom ones from
    // the encrypted file (or, when that is missing, from the former file).
    void Load(QString const& defaultProfilesPath, QString const& customProfilesPath);
    // Writes the custom profiles and the active id encrypted; false (logged)
    // when nothing could be written.
    bool Save(QString const& customProfilesPath);
    // Save on the manager's own thread, one for the changes asked meanwhile:
    // no caller waits for the disk.
    void SaveSoon(QString const& customProfilesPath);
    // Returns once the save queued before this call is on disk.
    void WaitForQueuedSave();
    QList<NetworkProfile> GetAllProfiles() const;
    QList<NetworkProfile> GetSortedProfileList() const;
    NetworkProfile GetProfile(QString const& id) const;
    QString GetActiveProfileId() const;

    void AddChangeNetworkProfile(NetworkProfile const& profile);
    void RemoveNetworkProfile(QString const& id);
    void ActivateNetworkProfile(QString const& id);
    void ProcessNetworkIdChanged(unsigned int networkId);

    static bool ProfileLessThan(NetworkProfile const& left, NetworkProfile const& right);

    void TryRaiseProfileListUpdated();
    void TryRaiseActiveProfileUpdated();

private:
    void LoadDefaultProfiles(QString const& path);
    void LoadCustomProfiles(QString const& path);
    void MigrateFormerProfiles(QString const& customProfilesPath);
    void ClearCustomProfiles();
    void SaveQueued();

    mutable System::CriticalSection lock_;
    QMap<unsigned int, NetworkProfile> defaultProfiles_;
    QMap<QString, NetworkProfile> customProfiles_;
    QString activeProfileId_;
    unsigned int currentNetworkId_;
    QString savePath_;
    // Held for a whole save, so the newest text is the one that stays on disk.
    System::CriticalSection saveLock_;
    System::QueuedSaver saver_{"NetworkProfileManager::Saver", [this] { SaveQueued(); }};
};

} // namespace Network
} // namespace Zorv

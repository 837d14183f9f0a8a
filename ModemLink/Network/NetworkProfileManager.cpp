#include "ModemLink/Network/NetworkProfileManager.h"

#include "Basis/System/Assert.h"

#include <algorithm>

namespace Zorv {
namespace Network {

using System::CriticalSectionLock;

namespace {

NetworkProfile BuiltInAutomaticProfile()
{
    NetworkProfile profile(QString{});
    profile.apn = "internet";
    profile.number = "*99#";
    return profile;
}

} // namespace

NetworkProfileManager::NetworkProfileManager() : currentNetworkId_(0)
{
    defaultProfiles_.insert(0, BuiltInAutomaticProfile());
}

QList<NetworkProfile> NetworkProfileManager::GetAllProfiles() const
{
    QList<NetworkProfile> profiles = GetSortedProfileList();
    CriticalSectionLock guard(lock_);
    profiles.prepend(defaultProfiles_.value(currentNetworkId_));
    return profiles;
}

QList<NetworkProfile> NetworkProfileManager::GetSortedProfileList() const
{
    QList<NetworkProfile> profiles;
    {
        CriticalSectionLock guard(lock_);
        profiles = customProfiles_.values();
    }
    // Stable over the id order, so equal names always come out the same way.
    std::stable_sort(profiles.begin(), profiles.end(), &NetworkProfileManager::ProfileLessThan);
    return profiles;
}

NetworkProfile NetworkProfileManager::GetProfile(QString const& id) const
{
    CriticalSectionLock guard(lock_);
    if (id.isEmpty())
        return defaultProfiles_.value(currentNetworkId_);
    auto const found = customProfiles_.constFind(id);
    return found != customProfiles_.constEnd() ? found.value() : NetworkProfile();
}

QString NetworkProfileManager::GetActiveProfileId() const
{
    CriticalSectionLock guard(lock_);
    return activeProfileId_;
}

void NetworkProfileManager::AddChangeNetworkProfile(NetworkProfile const& profile)
{
    {
        CriticalSectionLock guard(lock_);
        ALARM_IF_UNEQUAL(!profile.IsAuto(), true);
        customProfiles_.insert(profile.id, profile);
        activeProfileId_ = profile.id;
    }
    TryRaiseProfileListUpdated();
    TryRaiseActiveProfileUpdated();
}

void NetworkProfileManager::RemoveNetworkProfile(QString const& id)
{
    {
        CriticalSectionLock guard(lock_);
        auto const found = customProfiles_.find(id);
        if (found == customProfiles_.end())
            return;
        // The predecessor in the list the agent shows, where the default
        // profile comes before the first custom one.
        QList<NetworkProfile> const sorted = GetSortedProfileList();
        int const position = sorted.indexOf(found.value());
        activeProfileId_ = position > 0 ? sorted.at(position - 1).id : QString();
        customProfiles_.erase(found);
    }
    TryRaiseActiveProfileUpdated();
    TryRaiseProfileListUpdated();
}

void NetworkProfileManager::ActivateNetworkProfile(QString const& id)
{
    {
        CriticalSectionLock guard(lock_);
        if (!id.isEmpty() && !customProfiles_.contains(id))
            return;
        activeProfileId_ = id;
    }
    TryRaiseActiveProfileUpdated();
}

void NetworkProfileManager::ProcessNetworkIdChanged(unsigned int networkId)
{
    bool defaultIsActive = false;
    {
        CriticalSectionLock guard(lock_);
        currentNetworkId_ = defaultProfiles_.contains(networkId) ? networkId : 0;
    }
    TryRaiseProfileListUpdated();
    {
        CriticalSectionLock guard(lock_);
        defaultIsActive = activeProfileId_.isEmpty();
    }
    if (defaultIsActive)
        TryRaiseActiveProfileUpdated();
}

bool NetworkProfileManager::ProfileLessThan(NetworkProfile const& left, NetworkProfile const& right)
{
    return left.name.toLower() < right.name.toLower();
}

void NetworkProfileManager::TryRaiseProfileListUpdated()
{
    if (!ProfileListUpdated.IsEmpty())
        ProfileListUpdated();
}

void NetworkProfileManager::TryRaiseActiveProfileUpdated()
{
    if (!ActiveProfileUpdated.IsEmpty())
        ActiveProfileUpdated();
}

} // namespace Network
} // namespace Zorv

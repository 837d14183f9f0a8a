#include "ModemLink/Network/DeviceManager.h"

#include "Basis/System/Assert.h"
#include "Basis/System/Logger.h"
#include "Basis/System/Type.h"

namespace Zorv {
namespace Network {

using System::CriticalSectionLock;

namespace {

// One class of current device while a choice runs.
struct ClassChoice
{
    DEVICE_KIND* current;
    bool (*belongs)(DEVICE_KIND);
    bool settled;
};

bool IsUsable(Device const* device)
{
    if (device == nullptr || !device->IsStarted())
        return false;
    DEVICE_STATE const state = device->GetDeviceState();
    return state != DEVICE_STATE_Absent && state != DEVICE_STATE_PermissionDenied;
}

// PermissionDenied does not end a current choice.
bool IsRetained(Device const* device)
{
    return device != nullptr && device->IsStarted() && device->GetDeviceState() != DEVICE_STATE_Absent;
}

void Fill(ClassChoice (&choices)[3], DEVICE_KIND kind)
{
    for (ClassChoice& choice : choices)
    {
        if (!choice.belongs(kind))
            continue;
        if (!choice.settled)
        {
            *choice.current = kind;
            choice.settled = true;
        }
        return;
    }
}

QString ShortName(Device const* device)
{
    return System::Type::GetShortName(typeid(*device));
}

} // namespace

bool DeviceManager::ChooseCurrentDevice()
{
    if (IsStopping())
        return false;
    CurrentKinds before;
    CurrentKinds after;
    {
        CriticalSectionLock guard(lock_);
        before = current_;
        ClassChoice choices[3] = {
            {&current_.main, &DeviceKindHelper::IsMainDeviceKind, IsRetained(devices_.value(current_.main))},
            {&current_.wifi, &DeviceKindHelper::IsWifiDeviceKind, IsRetained(devices_.value(current_.wifi))},
            {&current_.fixed, &DeviceKindHelper::IsFixedDeviceKind, IsRetained(devices_.value(current_.fixed))}};
        auto const allSettled = [&choices] {
            return choices[0].settled && choices[1].settled && choices[2].settled;
        };
        if (allSettled())
            return false;
        for (DEVICE_KIND kind : registrationOrder_)
        {
            if (IsUsable(devices_.value(kind)))
                Fill(choices, kind);
        }
        // A device without permission is current only when its class has nothing better.
        if (!allSettled())
        {
            for (DEVICE_KIND kind : registrationOrder_)
            {
                Device const* device = devices_.value(kind);
                if (device != nullptr && device->GetDeviceState() == DEVICE_STATE_PermissionDenied)
                    Fill(choices, kind);
            }
        }
        for (ClassChoice& choice : choices)
        {
            if (!choice.settled)
                *choice.current = DEVICE_KIND_Null;
        }
        after = current_;
    }
    RaiseCurrentDeviceChanges(before, after);
    return before.main != after.main || before.wifi != after.wifi || before.fixed != after.fixed;
}

void DeviceManager::RaiseCurrentDeviceChanges(CurrentKinds const& before, CurrentKinds const& after)
{
    if (before.main != after.main && !CurrentMainDeviceChanged.IsEmpty())
        CurrentMainDeviceChanged(after.main);
    if (before.wifi != after.wifi && !CurrentWifiDeviceChanged.IsEmpty())
        CurrentWifiDeviceChanged(after.wifi);
    if (before.fixed != after.fixed && !CurrentFixedDeviceChanged.IsEmpty())
        CurrentFixedDeviceChanged(after.fixed);
}

void DeviceManager::RefreshAllDevices(bool full)
{
    bool closeFirst = full;
    do
    {
        if (IsStopping())
            return;
        ForEachStartedDevice([closeFirst](Device* device) { device->Refresh(closeFirst); });
        closeFirst = false;
    } while (ChooseCurrentDevice());
}

void DeviceManager::RefreshAfterChoice()
{
    if (ChooseCurrentDevice())
        RefreshAllDevices(false);
}

Device* DeviceManager::GetCurrentDevice(DEVICE_KIND CurrentKinds::*member) const
{
    CriticalSectionLock guard(lock_);
    return devices_.value(current_.*member, nullptr);
}

Device* DeviceManager::GetCurrentMainDevice() const
{
    return GetCurrentDevice(&CurrentKinds::main);
}

Device* DeviceManager::GetCurrentWifiDevice() const
{
    return GetCurrentDevice(&CurrentKinds::wifi);
}

Device* DeviceManager::GetCurrentFixedDevice() const
{
    return GetCurrentDevice(&CurrentKinds::fixed);
}

DeviceManager::DeviceSet DeviceManager::FindExclusiveDevices(Device const* device, QString const& exclusivityId) const
{
    DeviceSet found;
    ForEachStartedDevice([&](Device* other) {
        if (other == device)
            return;
        QString const otherId = other->GetExclusivityId();
        if (other->CheckExclusivity(otherId, exclusivityId) || device->CheckExclusivity(exclusivityId, otherId))
            found.insert(other);
    });
    return found;
}

void DeviceManager::AddExclusivePair(Device* device1, Device* device2)
{
    if (ALARM_IF(device1 == device2))
        return;
    LOG_INFO("DeviceManager" << ": adding a pair of exclusive devices: " << ShortName(device1) << ", "
                             << ShortName(device2));
    CriticalSectionLock guard(lock_);
    exclusivePairs_.insert(qMakePair(device1, device2));
}

void DeviceManager::RemoveAllExclusivity(Device* device)
{
    LOG_INFO("DeviceManager" << ": removing exclusive devices for " << ShortName(device));
    CriticalSectionLock guard(lock_);
    for (auto pair = exclusivePairs_.begin(); pair != exclusivePairs_.end();)
    {
        if (pair->first == device || pair->second == device)
            pair = exclusivePairs_.erase(pair);
        else
            ++pair;
    }
}

DeviceManager::DeviceSet DeviceManager::GetExclusiveDevices(Device* device) const
{
    DeviceSet partners;
    CriticalSectionLock guard(lock_);
    for (auto const& pair : exclusivePairs_)
    {
        if (pair.first == device)
            partners.insert(pair.second);
        if (pair.second == device)
            partners.insert(pair.first);
    }
    return partners;
}

void DeviceManager::ProcessSleep()
{
    if (IsStopping())
        return;
    LOG_INFO("DeviceManager::ProcessSleep()");
    ForEachStartedDevice([](Device* device) { device->ProcessSleep(); });
    RefreshAfterChoice();
}

void DeviceManager::ProcessWakeup(unsigned int value)
{
    LOG_INFO("DeviceManager::ProcessWakeup()");
    if (IsStopping())
        return;
    ForEachStartedDevice([value](Device* device) { device->ProcessWakeup(value); });
    RefreshAfterChoice();
}

void DeviceManager::ProcessPossibleWakeup()
{
    if (IsStopping())
        return;
    LOG_INFO("DeviceManager::ProcessPossibleWakeup()");
    ForEachStartedDevice([](Device* device) {
        device->ClearIsAboutToSleepFlag();
        device->Refresh(true);
    });
    RefreshAfterChoice();
}

} // namespace Network
} // namespace Zorv

#include "ModemLink/Network/Private/EmulatedDevice.h"

#include "ModemLink/Network/Private/Facilities/DeviceEmulatorCalls.h"

namespace Zorv {
namespace Network {
namespace Private {

using Facilities::DeviceEmulatorCalls;
using System::CriticalSectionLock;

namespace {

int const FullPinTries = 3;
int const FullPukTries = 10;
int const FullCardUnlockTries = 10;

} // namespace

void EmulatedDevice::EnterPassword(QString const& pin)
{
    bool right = false;
    DEVICE_STATE state = DEVICE_STATE_Absent;
    {
        CriticalSectionLock guard(GetDeviceLock());
        if (GetDeviceState() != DEVICE_STATE_PasswordRequired || sim_.pinTries <= 0)
            return;
        right = pin == sim_.pin;
        sim_.pinTries = right ? FullPinTries : sim_.pinTries - 1;
        SendPinTries();
        if (right)
            state = DEVICE_STATE_Ready;
        else if (sim_.pinTries == 0)
            state = DEVICE_STATE_PasswordResetRequired;
    }
    OnEnterPasswordCompleted(right);
    if (state != DEVICE_STATE_Absent)
        EnterState(state);
}

void EmulatedDevice::ResetPassword(QString const& puk, QString const& newPin)
{
    bool right = false;
    {
        CriticalSectionLock guard(GetDeviceLock());
        if (GetDeviceState() != DEVICE_STATE_PasswordResetRequired || sim_.pukTries <= 0)
            return;
        right = puk == configuration_.puk;
        if (right)
        {
            sim_.pin = newPin;
            SendSimValue(DeviceEmulatorCalls::SetPin, sim_.pin);
            sim_.pinTries = FullPinTries;
            SendPinTries();
        }
        sim_.pukTries = right ? FullPukTries : sim_.pukTries - 1;
        SendSimValue(DeviceEmulatorCalls::SetPukTries, QString::number(sim_.pukTries));
    }
    OnResetPasswordCompleted(right);
    if (right)
        EnterState(DEVICE_STATE_Ready);
}

EmulatedDevice::PinCheck EmulatedDevice::CheckPinOutsideSimStates(QString const& pin,
                                                                   std::function<void()> const& applyRight)
{
    CriticalSectionLock guard(GetDeviceLock());
    DEVICE_STATE const state = GetDeviceState();
    if (!DeviceStateHelper::IsDeviceInitialized(state) || DeviceStateHelper::IsDeviceSimState(state))
        return PinCheck::Ignored;
    PinCheck check = PinCheck::Wrong;
    if (pin == sim_.pin)
    {
        check = PinCheck::Right;
        applyRight();
        sim_.pinTries = FullPinTries;
    }
    else if (sim_.pinTries > 0 && --sim_.pinTries == 0)
    {
        check = PinCheck::WrongLastTry;
    }
    SendPinTries();
    return check;
}

void EmulatedDevice::CompletePinCheck(PinCheck check, std::function<void(bool)> const& completed)
{
    if (check == PinCheck::Ignored)
        return;
    completed(check == PinCheck::Right);
    if (check == PinCheck::WrongLastTry)
        EnterState(DEVICE_STATE_PasswordResetRequired);
}

void EmulatedDevice::ChangePassword(QString const& oldPin, QString const& newPin)
{
    PinCheck const check = CheckPinOutsideSimStates(oldPin, [this, &newPin] {
        sim_.pin = newPin;
        SendSimValue(DeviceEmulatorCalls::SetPin, sim_.pin);
    });
    CompletePinCheck(check, [this](bool success) { OnChangePasswordCompleted(success); });
}

void EmulatedDevice::EnablePassword(QString const& pin)
{
    SetPasswordProtectionEnabled(true, pin);
}

void EmulatedDevice::DisablePassword(QString const& pin)
{
    SetPasswordProtectionEnabled(false, pin);
}

void EmulatedDevice::SetPasswordProtectionEnabled(bool enable, QString const& pin)
{
    PinCheck const check = CheckPinOutsideSimStates(pin, [this, enable] {
        sim_.protectionEnabled = enable;
        SendSimValue(DeviceEmulatorCalls::SetPasswordProtectionEnabled, enable ? "Enabled" : "Disabled");
    });
    CompletePinCheck(check, [this, enable](bool success) {
        if (enable)
            OnEnablePasswordCompleted(success);
        else
            OnDisablePasswordCompleted(success);
    });
    if (check == PinCheck::Right)
        QueueAutomaticScan();
}

void EmulatedDevice::EnterCardUnlockCode(QString const& code)
{
    bool right = false;
    DEVICE_STATE state = DEVICE_STATE_Ready;
    {
        CriticalSectionLock guard(GetDeviceLock());
        if (GetDeviceState() != DEVICE_STATE_CardUnlockCodeRequired || sim_.cardUnlockTries <= 0)
            return;
        right = code == configuration_.unlockCode;
        sim_.cardUnlockTries = right ? FullCardUnlockTries : sim_.cardUnlockTries - 1;
        SendSimValue(DeviceEmulatorCalls::SetCardUnlockTries, QString::number(sim_.cardUnlockTries));
        if (sim_.protectionEnabled)
            state = sim_.pinTries != 0 ? DEVICE_STATE_PasswordRequired : DEVICE_STATE_PasswordResetRequired;
    }
    OnEnterCardUnlockCodeCompleted(right);
    if (right)
        EnterState(state);
}

} // namespace Private
} // namespace Network
} // namespace Zorv

#include "ModemLink/Network/Private/VadApi/VadApiDevice.h"

#include "Basis/System/Logger.h"
#include "ModemLink/Network/Private/Facilities/AtSimCodes.h"
#include "ModemLink/Network/Private/VadApi/VadApiPinStatus.h"

namespace Zorv {
namespace Network {
namespace Private {

using System::CriticalSectionLock;
namespace AtSimCodes = Facilities::AtSimCodes;

namespace {

// PIN protection is the SIM card's facility, for every service class.
char const* const PinFacility = "SC";
constexpr unsigned int AllServiceClasses = 7;
// Tries a kit variant leaves unwritten read as unknown.
constexpr unsigned long UnwrittenTries = static_cast<unsigned long>(-1);

} // namespace

void VadApiDevice::EnterPassword(QString const& pin)
{
    if (IsInitialized())
        Post(&VadApiDevice::Invoker_EnterPassword, pin);
}

void VadApiDevice::ResetPassword(QString const& puk, QString const& newPin)
{
    if (IsInitialized())
        Post(&VadApiDevice::Invoker_ResetPassword, puk, newPin);
}

void VadApiDevice::ChangePassword(QString const& oldPin, QString const& newPin)
{
    if (IsInitialized())
        Post(&VadApiDevice::Invoker_ChangePassword, oldPin, newPin);
}

void VadApiDevice::EnablePassword(QString const& pin)
{
    if (IsInitialized())
        Post(&VadApiDevice::Invoker_EnablePassword, pin, true);
}

void VadApiDevice::DisablePassword(QString const& pin)
{
    if (IsInitialized())
        Post(&VadApiDevice::Invoker_EnablePassword, pin, false);
}

void VadApiDevice::EnterCardUnlockCode(QString const& code)
{
    if (IsInitialized())
        Post(&VadApiDevice::Invoker_EnterCardUnlockCode, code);
}

void VadApiDevice::StoreTries(unsigned long pinTries, unsigned long pukTries)
{
    CriticalSectionLock guard(GetDeviceLock());
    pinTriesRemained_ = ToTries(pinTries);
    pukTriesRemained_ = ToTries(pukTries);
}

ZtResult VadApiDevice::InvokeCodeOperation(char const* name, CodeOperation const& operation)
{
    unsigned long pinTries = UnwrittenTries;
    unsigned long pukTries = UnwrittenTries;
    ZtResult const result = InvokeLogged(name, [&] { return operation(&pinTries, &pukTries); });
    if (result != UNI_ERROR_SUCCESS)
        StoreTries(pinTries, pukTries);
    return result;
}

bool VadApiDevice::QueryPinStatusAfterOperation(unsigned long& status)
{
    unsigned long pinTries = UnwrittenTries;
    unsigned long pukTries = UnwrittenTries;
    ZtResult const queried = InvokeLogged(
        "ZT_GetPINStatus", [&] { return Kit().ZT_GetPINStatus(PinNumber, &status, &pinTries, &pukTries); });
    if (queried != UNI_ERROR_SUCCESS)
    {
        LogCallError("ZT_GetPINStatus", queried);
        return false;
    }
    StoreTries(pinTries, pukTries);
    return true;
}

void VadApiDevice::Invoker_EnterPassword(QString pin)
{
    if (!AtSimCodes::IsValidPin(pin))
    {
        LOG_WARN(GetShortClassName() << ": PIN refused: not 4 to 8 digits");
        OnEnterPasswordCompleted(false);
        return;
    }
    QByteArray const pinText = pin.toLatin1();
    ZtResult const result = InvokeCodeOperation("ZT_VerifyPIN", [&](unsigned long* pinTries, unsigned long* pukTries) {
        return Kit().ZT_VerifyPIN(PinNumber, pinText.constData(), pinTries, pukTries);
    });
    OnEnterPasswordCompleted(result == UNI_ERROR_SUCCESS);
    Invoker_CheckSimAndPin();
}

void VadApiDevice::Invoker_ResetPassword(QString puk, QString newPin)
{
    if (!AtSimCodes::IsValidPuk(puk) || !AtSimCodes::IsValidPin(newPin))
    {
        LOG_WARN(GetShortClassName() << ": PUK or new PIN refused: a PUK is 8 digits, a PIN 4 to 8");
        OnResetPasswordCompleted(false);
        return;
    }
    QByteArray const pukText = puk.toLatin1();
    QByteArray const pinText = newPin.toLatin1();
    ZtResult const result = InvokeCodeOperation("ZT_UnblockPIN", [&](unsigned long* pinTries, unsigned long* pukTries) {
        return Kit().ZT_UnblockPIN(PinNumber, pukText.constData(), pinText.constData(), pinTries, pukTries);
    });
    OnResetPasswordCompleted(result == UNI_ERROR_SUCCESS);
    Invoker_CheckSimAndPin();
}

void VadApiDevice::Invoker_ChangePassword(QString oldPin, QString newPin)
{
    if (!AtSimCodes::IsValidPin(oldPin) || !AtSimCodes::IsValidPin(newPin))
    {
        LOG_WARN(GetShortClassName() << ": PIN change refused: a PIN is 4 to 8 digits");
        OnChangePasswordCompleted(false);
        return;
    }
    QByteArray const oldText = oldPin.toLatin1();
    QByteArray const newText = newPin.toLatin1();
    ZtResult const changed = InvokeCodeOperation("ZT_ChangePIN", [&](unsigned long* pinTries, unsigned long* pukTries) {
        return Kit().ZT_ChangePIN(PinNumber, oldText.constData(), newText.constData(), pinTries, pukTries);
    });
    unsigned long status = 0;
    if (!QueryPinStatusAfterOperation(status))
    {
        OnChangePasswordCompleted(false);
        return;
    }
    OnChangePasswordCompleted(changed == UNI_ERROR_SUCCESS);
    if (status == PinStatusPukRequired)
        Invoker_CheckSimAndPin();
}

void VadApiDevice::RaiseEnableCompleted(bool enable, bool success)
{
    if (enable)
        OnEnablePasswordCompleted(success);
    else
        OnDisablePasswordCompleted(success);
}

void VadApiDevice::Invoker_EnablePassword(QString pin, bool enable)
{
    if (!AtSimCodes::IsValidPin(pin))
    {
        LOG_WARN(GetShortClassName() << ": PIN refused: not 4 to 8 digits");
        RaiseEnableCompleted(enable, false);
        return;
    }
    QByteArray const pinText = pin.toLatin1();
    ZtResult const switched =
        InvokeCodeOperation("ZT_SetPINProtection", [&](unsigned long* pinTries, unsigned long* pukTries) {
            return Kit().ZT_SetPINProtection(PinFacility, enable ? 1 : 0, pinText.constData(), AllServiceClasses, 0,
                                             pinTries, pukTries);
        });
    unsigned long status = 0;
    if (!QueryPinStatusAfterOperation(status))
    {
        RaiseEnableCompleted(enable, false);
        return;
    }
    PASSWORD_PROTECTION_MODE mode = PASSWORD_PROTECTION_MODE_Unknown;
    if (status == PinStatusProtectionOn)
        mode = PASSWORD_PROTECTION_MODE_On;
    else if (status == PinStatusProtectionOff)
        mode = PASSWORD_PROTECTION_MODE_Off;
    else if (status != PinStatusNoSim)
        Invoker_CheckSimAndPin();
    {
        CriticalSectionLock guard(GetDeviceLock());
        passwordProtectionMode_ = mode;
    }
    RaiseEnableCompleted(enable, switched == UNI_ERROR_SUCCESS);
}

void VadApiDevice::Invoker_EnterCardUnlockCode(QString code)
{
    if (!AtSimCodes::IsValidUnlockCode(code))
    {
        LOG_WARN(GetShortClassName() << ": unlock code refused: 1 to 16 digits");
        OnEnterCardUnlockCodeCompleted(false);
        return;
    }
    QByteArray const codeText = code.toLatin1();
    ZtResult const result =
        InvokeLogged("ZT_SetLockCode", [&] { return Kit().ZT_SetLockCode(codeText.constData()); });
    OnEnterCardUnlockCodeCompleted(result == UNI_ERROR_SUCCESS);
    Invoker_CheckSimAndPin();
}

} // namespace Private
} // namespace Network
} // namespace Zorv

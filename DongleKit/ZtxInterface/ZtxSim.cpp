// The XML variant's device information, power, SIM and PIN operations.
#include "DongleKit/HttpAdapter/api_xml/XmlRequests.h"
#include "DongleKit/Public/FunctionTrace.h"
#include "DongleKit/ZtsPublic/CheckedCall.h"
#include "DongleKit/ZtsPublic/SimEntries.h"
#include "DongleKit/ZtsPublic/StateLevel.h"
#include "DongleKit/ZtxInterface/XmlVariant.h"

#include <mutex>
#include <optional>

using namespace DongleKit;
using namespace DongleKit::FunctionTrace;

namespace {

std::mutex deviceInfoLock;
ApiXml::DeviceInfo gDev_info;

unsigned long StatusOf(ApiXml::SimInfo const& sim)
{
    if (sim.simState == ApiXml::kSimPukRequired) {
        return kSimStatusPukRequired;
    }
    if (sim.simState == ApiXml::kSimPinRequired) {
        return kSimStatusPinRequired;
    }
    if (sim.simState == ApiXml::kSimNone) {
        return kSimStatusNoSim;
    }
    if (sim.pinState == ApiXml::kPinDisabled) {
        return kSimStatusReady;
    }
    return sim.simState == ApiXml::kSimAccessible ? kSimStatusReadyProtected : kSimStatusUnknown;
}

ZtResult CopyDeviceText(std::string ApiXml::DeviceInfo::*field, unsigned char size, char* buffer, char const* function)
{
    Entry(function);
    return CheckedCall(function, CheckDeviceOpened(), buffer != nullptr, [&] {
        CopyText(Ztx::RefreshDeviceInfo().*field, size, buffer);
        return UNI_ERROR_SUCCESS;
    });
}

std::optional<std::string> ReadSimText(std::string ApiXml::SimInfo::*field)
{
    ApiXml::SimInfo sim;
    return ApiXml::rr_sim_get_status(sim) == UNI_ERROR_SUCCESS ? std::optional<std::string>(sim.*field) : std::nullopt;
}

enum class PinOperation
{
    Verify,
    Unblock,
    Change,
    Protection
};

// Sends the request, waits for its outcome in the news, then reads the tries left; the outcome is the modem's.
template <typename Send>
ZtResult RunPinOperation(PinOperation operation, int resultIndex, Send const& send, unsigned long* pVerifyRetriesLeft,
                         unsigned long* pUnblockRetriesLeft, char const* function)
{
    if (send() != UNI_ERROR_SUCCESS) {
        return UNI_ERROR_FALSE;
    }
    bool const succeeded = Ztx::WaitForResult(Ztx::AcceptedAt(), Ztx::ResultField::Sim, resultIndex);
    ApiXml::SimInfo sim;
    long pinTries = 0;
    long pukTries = 0;
    if (ApiXml::rr_sim_get_status(sim) == UNI_ERROR_SUCCESS) {
        pinTries = sim.PinRemainingTimes;
        pukTries = sim.PukRemainingTimes;
    }
    if (!succeeded) {
        return UNI_ERROR_FALSE;
    }
    if (operation == PinOperation::Verify || operation == PinOperation::Unblock) {
        ZTS_SetPinReady(pinTries != 0);
    } else if (pinTries == 0) {
        ZTS_SetPinReady(0);
    }
    *pVerifyRetriesLeft = static_cast<unsigned long>(pinTries);
    *pUnblockRetriesLeft = static_cast<unsigned long>(pukTries);
    Number(function, "OutParam", "pVerifyRetriesLeft", pinTries);
    Number(function, "OutParam", "pUnblockRetriesLeft", pukTries);
    return UNI_ERROR_SUCCESS;
}

} // namespace

namespace DongleKit {
namespace Ztx {

ApiXml::DeviceInfo RefreshDeviceInfo()
{
    ApiXml::DeviceInfo device;
    bool const read = ApiXml::get_dev_info(device) == UNI_ERROR_SUCCESS;
    std::lock_guard<std::mutex> guard(deviceInfoLock);
    if (read) {
        gDev_info = device;
    }
    return gDev_info;
}

void ForgetSimForTests()
{
    std::lock_guard<std::mutex> lock(deviceInfoLock);
    gDev_info = ApiXml::DeviceInfo();
}

} // namespace Ztx
} // namespace DongleKit

extern "C" {

ZtResult ZTS_GetManufacturer(unsigned char stringSize, char* buffer)
{
    return CopyDeviceText(&ApiXml::DeviceInfo::Manufacturer, stringSize, buffer, __func__);
}

ZtResult ZTS_GetModelID(unsigned char stringSize, char* buffer)
{
    return CopyDeviceText(&ApiXml::DeviceInfo::Model, stringSize, buffer, __func__);
}

ZtResult ZTS_GetFirmwareRevision(unsigned char stringSize, char* buffer)
{
    return CopyDeviceText(&ApiXml::DeviceInfo::FwVersion, stringSize, buffer, __func__);
}

ZtResult ZTS_GetIMEI(unsigned char imeiSize, char* buffer)
{
    return CopyDeviceText(&ApiXml::DeviceInfo::Imei, imeiSize, buffer, __func__);
}

ZtResult ZTS_GetProductType(unsigned char, char* buffer)
{
    Entry(__func__);
    if (!ZTS_IsDeviceOpened()) {
        return Return(UNI_ERROR_DEVICE_NOT_OPENED, __func__);
    }
    return Return(buffer ? UNI_ERROR_SUCCESS : UNI_ERROR_INVALID_PARAMETER, __func__);
}

ZtResult ZTS_GetIMSI(unsigned char stringSize, char* buffer)
{
    return SimEntries::CopySimText(__func__, stringSize, buffer,
                                   [] { return ReadSimText(&ApiXml::SimInfo::Imsi); });
}

ZtResult ZTS_GetICCID(unsigned char stringSize, char* buffer)
{
    return SimEntries::CopySimText(__func__, stringSize, buffer,
                                   [] { return ReadSimText(&ApiXml::SimInfo::Iccid); });
}

ZtResult ZTS_SetPower(unsigned long powerMode)
{
    Entry(__func__);
    Number(__func__, "InParam", "powerMode", static_cast<long long>(powerMode));
    return CheckedCall(__func__, CheckDeviceOpened(), true, [&] {
        ApiXml::DeviceUpdate update;
        update.radioEnabled = powerMode != 0;
        if (ApiXml::set_dev_properties(update) != UNI_ERROR_SUCCESS) {
            return UNI_ERROR_FALSE;
        }
        ZTS_SetDeviceOnline(powerMode == 1);
        return UNI_ERROR_SUCCESS;
    });
}

ZtResult ZTS_GetPINStatus(unsigned long id, unsigned long* pStatus, unsigned long* pVerifyRetriesLeft,
                          unsigned long* pUnblockRetriesLeft)
{
    return SimEntries::GetPinStatus(__func__, id, pStatus, pVerifyRetriesLeft, pUnblockRetriesLeft, [] {
        SimEntries::SimReading reading;
        ApiXml::SimInfo sim;
        if (ApiXml::rr_sim_get_status(sim) == UNI_ERROR_SUCCESS) {
            reading.status = StatusOf(sim);
            reading.pinTries = sim.PinRemainingTimes;
            reading.pukTries = sim.PukRemainingTimes;
        }
        return reading;
    });
}

ZtResult ZTS_VerifyPIN(unsigned long id, char const* pValue, unsigned long* pVerifyRetriesLeft,
                       unsigned long* pUnblockRetriesLeft)
{
    char const* const function = __func__;
    return SimEntries::VerifyPin(function, id, pValue, pVerifyRetriesLeft, pUnblockRetriesLeft, [&] {
        return RunPinOperation(
            PinOperation::Verify, ApiXml::kPINEnterResult, [&] { return ApiXml::rr_sim_enter_pin(pValue); },
            pVerifyRetriesLeft, pUnblockRetriesLeft, function);
    });
}

ZtResult ZTS_UnblockPIN(unsigned long id, char const* pPUKValue, char const* pNewValue,
                        unsigned long* pVerifyRetriesLeft, unsigned long* pUnblockRetriesLeft)
{
    char const* const function = __func__;
    return SimEntries::UnblockPin(function, id, pPUKValue, pNewValue, pVerifyRetriesLeft, pUnblockRetriesLeft, [&] {
        return RunPinOperation(
            PinOperation::Unblock, ApiXml::kPUKEnterResult,
            [&] { return ApiXml::rr_sim_enter_puk(pPUKValue, pNewValue); }, pVerifyRetriesLeft, pUnblockRetriesLeft,
            function);
    });
}

ZtResult ZTS_ChangePIN(unsigned long id, char const* pOldValue, char const* pNewValue,
                       unsigned long* pVerifyRetriesLeft, unsigned long* pUnblockRetriesLeft)
{
    char const* const function = __func__;
    return SimEntries::ChangePin(function, id, pOldValue, pNewValue, pVerifyRetriesLeft, pUnblockRetriesLeft, [&] {
        return RunPinOperation(
            PinOperation::Change, ApiXml::kPINUpdateResult,
            [&] { return ApiXml::rr_sim_change_pin(pNewValue, pOldValue); }, pVerifyRetriesLeft, pUnblockRetriesLeft,
            function);
    });
}

ZtResult ZTS_SetPINProtection(char const* sFac, unsigned long bEnable, char const* pValue, unsigned int,
                              unsigned long, unsigned long* pVerifyRetriesLeft, unsigned long* pUnblockRetriesLeft)
{
    char const* const function = __func__;
    return SimEntries::SetPinProtection(function, sFac, bEnable, pValue, pVerifyRetriesLeft, pUnblockRetriesLeft, [&] {
        return RunPinOperation(
            PinOperation::Protection, ApiXml::kPINStateUpdateResult,
            [&] { return ApiXml::rr_sim_change_pin_ope_state(bEnable == 1 ? 1 : 0, pValue); }, pVerifyRetriesLeft,
            pUnblockRetriesLeft, function);
    });
}

ZtResult ZTS_GetSPNInfo(SimEntries::SimFileResponse*, SimEntries::SimFileRequest)
{
    return SimEntries::ReadSpnFile(__func__);
}

ZtResult ZTS_GetLockStatus(int*, void*)
{
    Entry(__func__);
    return Return(ZTS_IsDeviceOpened() ? UNI_ERROR_SUCCESS : UNI_ERROR_DEVICE_NOT_OPENED, __func__);
}

ZtResult ZTS_SetLockCode(char const* strcode)
{
    Entry(__func__);
    Text(__func__, "InParam", "strcode", strcode);
    // Nothing is sent, so success would be a lie.
    return Return(ZTS_IsDeviceOpened() ? UNI_ERROR_NOT_SUPPORTED : UNI_ERROR_DEVICE_NOT_OPENED, __func__);
}

ZtResult ZTS_GetLockLefttimes(int* tries)
{
    Entry(__func__);
    if (!ZTS_IsDeviceOpened()) {
        return Return(UNI_ERROR_DEVICE_NOT_OPENED, __func__);
    }
    ApiXml::SimInfo sim;
    if (ApiXml::rr_sim_get_status(sim) != UNI_ERROR_SUCCESS) {
        return Return(UNI_ERROR_FALSE, __func__);
    }
    if (tries) {
        *tries = sim.UnlockNetworkRemainingTimes;
    }
    return Return(UNI_ERROR_SUCCESS, __func__);
}
}

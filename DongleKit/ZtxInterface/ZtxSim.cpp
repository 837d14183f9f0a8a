// The XML variant's device information, power, SIM and PIN operations.
#include "DongleKit/HttpAdapter/api_xml/XmlRequests.h"
#include "DongleKit/Public/FunctionTrace.h"
#include "DongleKit/ZtsPublic/SimRules.h"
#include "DongleKit/ZtsPublic/StateLevel.h"
#include "DongleKit/ZtxInterface/XmlVariant.h"

#include <algorithm>
#include <cstring>
#include <mutex>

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
    if (!ZTS_IsDeviceOpened()) {
        return Return(UNI_ERROR_DEVICE_NOT_OPENED, function);
    }
    if (!buffer) {
        return Return(UNI_ERROR_INVALID_PARAMETER, function);
    }
    std::string const text = Ztx::RefreshDeviceInfo().*field;
    std::memcpy(buffer, text.data(), std::min<size_t>(text.size(), size));
    return Return(UNI_ERROR_SUCCESS, function);
}

ZtResult CopySimText(std::string ApiXml::SimInfo::*field, unsigned char size, char* buffer, char const* function)
{
    Entry(function);
    if (!ZTS_IsPinReady()) {
        return Return(UNI_ERROR_SIM_NOT_READY, function);
    }
    if (!buffer) {
        return Return(UNI_ERROR_INVALID_PARAMETER, function);
    }
    ApiXml::SimInfo sim;
    if (ApiXml::GetSimStatus(sim) != UNI_ERROR_SUCCESS) {
        return Return(UNI_ERROR_FALSE, function);
    }
    std::string const& text = sim.*field;
    std::memcpy(buffer, text.data(), std::min<size_t>(text.size(), size));
    return Return(UNI_ERROR_SUCCESS, function);
}

enum class PinOperation
{
    Verify,
    Unblock,
    Change,
    Protection
};

// Sends the request, waits for its outcome in the news, then reads the tries left.
template <typename Send>
ZtResult RunPinOperation(PinOperation operation, int resultIndex, Send send, unsigned long* pVerifyRetriesLeft,
                         unsigned long* pUnblockRetriesLeft, char const* function)
{
    if (send() != UNI_ERROR_SUCCESS) {
        return Return(UNI_ERROR_FALSE, function);
    }
    bool const succeeded = Ztx::WaitForResult(Ztx::AcceptedAt(), Ztx::ResultField::Sim, resultIndex);
    ApiXml::SimInfo sim;
    long pinTries = 0;
    long pukTries = 0;
    if (ApiXml::GetSimStatus(sim) == UNI_ERROR_SUCCESS) {
        pinTries = sim.PinRemainingTimes;
        pukTries = sim.PukRemainingTimes;
    }
    if (!succeeded) {
        return Return(UNI_ERROR_FALSE, function);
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
    return Return(UNI_ERROR_SUCCESS, function);
}

} // namespace

namespace DongleKit {
namespace Ztx {

ApiXml::DeviceInfo RefreshDeviceInfo()
{
    ApiXml::DeviceInfo device;
    bool const read = ApiXml::GetDeviceInfo(device) == UNI_ERROR_SUCCESS;
    std::lock_guard<std::mutex> guard(deviceInfoLock);
    if (read) {
        gDev_info = device;
    }
    return gDev_info;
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
    return CopySimText(&ApiXml::SimInfo::Imsi, stringSize, buffer, __func__);
}

ZtResult ZTS_GetICCID(unsigned char stringSize, char* buffer)
{
    return CopySimText(&ApiXml::SimInfo::Iccid, stringSize, buffer, __func__);
}

ZtResult ZTS_SetPower(unsigned long powerMode)
{
    Entry(__func__);
    Number(__func__, "InParam", "powerMode", static_cast<long long>(powerMode));
    if (!ZTS_IsDeviceOpened()) {
        return Return(UNI_ERROR_DEVICE_NOT_OPENED, __func__);
    }
    ApiXml::DeviceUpdate update;
    update.radioEnabled = powerMode != 0;
    if (ApiXml::SetDeviceProperties(update) != UNI_ERROR_SUCCESS) {
        return Return(UNI_ERROR_FALSE, __func__);
    }
    ZTS_SetDeviceOnline(powerMode == 1);
    return Return(UNI_ERROR_SUCCESS, __func__);
}

ZtResult ZTS_GetPINStatus(unsigned long id, unsigned long* pStatus, unsigned long* pVerifyRetriesLeft,
                          unsigned long* pUnblockRetriesLeft)
{
    Entry(__func__);
    Number(__func__, "InParam", "id", static_cast<long long>(id));
    if (!ZTS_IsDeviceOnline()) {
        return Return(UNI_ERROR_DEVICE_NOT_ONLINE, __func__);
    }
    if (!pStatus || !pVerifyRetriesLeft || !pUnblockRetriesLeft) {
        return Return(UNI_ERROR_INVALID_PARAMETER, __func__);
    }
    ApiXml::SimInfo sim;
    unsigned long status = kSimStatusUnknown;
    long pinTries = 0;
    long pukTries = 0;
    if (ApiXml::GetSimStatus(sim) == UNI_ERROR_SUCCESS) {
        status = StatusOf(sim);
        pinTries = sim.PinRemainingTimes;
        pukTries = sim.PukRemainingTimes;
    }
    if (status == kSimStatusReadyProtected || status == kSimStatusReady) {
        ZTS_SetPinReady(1);
    }
    *pVerifyRetriesLeft = static_cast<unsigned long>(pinTries);
    *pUnblockRetriesLeft = static_cast<unsigned long>(pukTries);
    *pStatus = status;
    Number(__func__, "OutParam", "pStatus", static_cast<long long>(status));
    Number(__func__, "OutParam", "pVerifyRetriesLeft", pinTries);
    Number(__func__, "OutParam", "pUnblockRetriesLeft", pukTries);
    return Return(UNI_ERROR_SUCCESS, __func__);
}

ZtResult ZTS_VerifyPIN(unsigned long id, char const* pValue, unsigned long* pVerifyRetriesLeft,
                       unsigned long* pUnblockRetriesLeft)
{
    Entry(__func__);
    Number(__func__, "InParam", "id", static_cast<long long>(id));
    Text(__func__, "InParam", "pValue", pValue);
    if (!ZTS_IsDeviceOnline()) {
        return Return(UNI_ERROR_DEVICE_NOT_ONLINE, __func__);
    }
    if (!IsPinText(pValue) || !pVerifyRetriesLeft || !pUnblockRetriesLeft) {
        return Return(UNI_ERROR_INVALID_PARAMETER, __func__);
    }
    return RunPinOperation(
        PinOperation::Verify, ApiXml::kPINEnterResult, [&] { return ApiXml::EnterPin(pValue); }, pVerifyRetriesLeft,
        pUnblockRetriesLeft, __func__);
}

ZtResult ZTS_UnblockPIN(unsigned long id, char const* pPUKValue, char const* pNewValue,
                        unsigned long* pVerifyRetriesLeft, unsigned long* pUnblockRetriesLeft)
{
    Entry(__func__);
    Number(__func__, "InParam", "id", static_cast<long long>(id));
    Text(__func__, "InParam", "pPUKValue", pPUKValue);
    Text(__func__, "InParam", "pNewValue", pNewValue);
    if (!ZTS_IsDeviceOnline()) {
        return Return(UNI_ERROR_DEVICE_NOT_ONLINE, __func__);
    }
    if (!IsPukText(pPUKValue) || !IsPinText(pNewValue) || !pVerifyRetriesLeft ||
        !pUnblockRetriesLeft) {
        return Return(UNI_ERROR_INVALID_PARAMETER, __func__);
    }
    return RunPinOperation(
        PinOperation::Unblock, ApiXml::kPUKEnterResult, [&] { return ApiXml::EnterPuk(pPUKValue, pNewValue); },
        pVerifyRetriesLeft, pUnblockRetriesLeft, __func__);
}

ZtResult ZTS_ChangePIN(unsigned long id, char const* pOldValue, char const* pNewValue,
                       unsigned long* pVerifyRetriesLeft, unsigned long* pUnblockRetriesLeft)
{
    Entry(__func__);
    Number(__func__, "InParam", "id", static_cast<long long>(id));
    Text(__func__, "InParam", "pOldValue", pOldValue);
    Text(__func__, "InParam", "pNewValue", pNewValue);
    if (!ZTS_IsPinReady()) {
        return Return(UNI_ERROR_SIM_NOT_READY, __func__);
    }
    if (!IsPinText(pOldValue) || !IsPinText(pNewValue) || !pVerifyRetriesLeft || !pUnblockRetriesLeft) {
        return Return(UNI_ERROR_INVALID_PARAMETER, __func__);
    }
    return RunPinOperation(
        PinOperation::Change, ApiXml::kPINUpdateResult, [&] { return ApiXml::ChangePin(pNewValue, pOldValue); },
        pVerifyRetriesLeft, pUnblockRetriesLeft, __func__);
}

ZtResult ZTS_SetPINProtection(char const* sFac, unsigned long bEnable, char const* pValue, unsigned int,
                              unsigned long, unsigned long* pVerifyRetriesLeft, unsigned long* pUnblockRetriesLeft)
{
    Entry(__func__);
    Text(__func__, "InParam", "sFac", sFac);
    Number(__func__, "InParam", "bEnable", static_cast<long long>(bEnable));
    Text(__func__, "InParam", "pValue", pValue);
    if (!ZTS_IsPinReady()) {
        return Return(UNI_ERROR_SIM_NOT_READY, __func__);
    }
    if (!IsPinText(pValue) || !pVerifyRetriesLeft || !pUnblockRetriesLeft) {
        return Return(UNI_ERROR_INVALID_PARAMETER, __func__);
    }
    return RunPinOperation(
        PinOperation::Protection, ApiXml::kPINStateUpdateResult,
        [&] { return ApiXml::ChangePinProtection(bEnable == 1, pValue); }, pVerifyRetriesLeft, pUnblockRetriesLeft,
        __func__);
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
    if (ApiXml::GetSimStatus(sim) != UNI_ERROR_SUCCESS) {
        return Return(UNI_ERROR_FALSE, __func__);
    }
    if (tries) {
        *tries = sim.UnlockNetworkRemainingTimes;
    }
    return Return(UNI_ERROR_SUCCESS, __func__);
}
}

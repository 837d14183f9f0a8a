#include "ModemLink/Network/Private/Wimax/BeceemDevice.h"

#include "ModemLink/Network/Private/Wimax/WimaxText.h"

#include <cstddef>
#include <cstring>

namespace Zorv {
namespace Network {
namespace Private {

using System::CriticalSectionLock;

namespace {

// A search record must hold every field read: its size, name, NSP id, RSSI and CINR.
constexpr uint64_t MIN_NSP_RECORD_SIZE = offsetof(WIMAX_API_NSP_INFO, cinr) + 1;
// The progress of a search that has ended.
constexpr uint32_t SEARCH_COMPLETE = 100;

} // namespace

void BeceemDevice::StartScanning()
{
    if (!IsInitialized())
        return;
    WIMAX_API_DEVICE_ID id;
    {
        CriticalSectionLock guard(GetDeviceLock());
        DEVICE_STATE const state = GetDeviceState();
        if (state == DEVICE_STATE_PermissionDenied || state == DEVICE_STATE_HardwareOff ||
            state == DEVICE_STATE_SoftwareOff)
            return;
        id = TakeCardDeviceId();
    }
    WIMAX_API_RET const result =
        InvokeLogged("CmdNetworkSearch()", [this, &id]() { return extensions_.CmdNetworkSearch(&id); });
    if (result == WIMAX_API_RET_PERMISSION_DENIED)
        ProcessPermissionDenied();
}

QList<BeceemDevice::SearchedNsp> BeceemDevice::ReadSearchList(WIMAX_API_NSP_INFO const* list,
                                                              uint32_t listSize) const
{
    QList<SearchedNsp> records;
    if (list == nullptr)
        return records;
    auto const* bytes = reinterpret_cast<unsigned char const*>(list);
    uint64_t offset = 0;
    while (offset < listSize)
    {
        uint64_t const remaining = listSize - offset;
        uint64_t size = 0;
        if (remaining >= sizeof size)
            std::memcpy(&size, bytes + offset, sizeof size);
        if (size < MIN_NSP_RECORD_SIZE || size > remaining)
        {
            LOG_ERROR(GetShortClassName() << ": the network search record at byte " << offset << " has the size "
                                          << size << " in a list of " << listSize
                                          << " bytes; the rest of the list is skipped");
            break;
        }
        WIMAX_API_NSP_INFO record;
        std::memcpy(&record, bytes + offset, qMin<uint64_t>(size, sizeof record));
        records.append(SearchedNsp{WimaxText::FromField(record.nspName), record.nspId, record.rssi, record.cinr});
        offset += size;
    }
    return records;
}

void BeceemDevice::NetworkSearchRoutine(WIMAX_API_DEVICE_ID* id, WIMAX_API_NSP_INFO* list, uint32_t listSize,
                                        uint32_t searchProgress)
{
    if (id == nullptr)
        return;
    DEVICE_STATE state;
    {
        CriticalSectionLock guard(GetDeviceLock());
        if (id->deviceIndex != GetAttachedDeviceIndex())
            return;
        state = GetDeviceState();
    }
    if (state != DEVICE_STATE_Ready && state != DEVICE_STATE_Scanning)
        return;
    LOG_INFO(GetShortClassName() << "::NetworkSearchRoutine(deviceIndex = " << static_cast<int>(id->deviceIndex)
                                 << ", listSize = " << listSize << ", searchProgress = " << searchProgress << ")");
    QList<SearchedNsp> const records = ReadSearchList(list, listSize);
    QSet<int> const preferred = GetPreferredWimaxNetworkIds();
    for (SearchedNsp const& nsp : records)
    {
        if (preferred.contains(static_cast<int>(nsp.id)))
        {
            TakeSearchedNsp(nsp);
            return;
        }
    }
    if (searchProgress != SEARCH_COMPLETE)
        return;
    QSet<int> const ignored = GetIgnoredWimaxNetworkIds();
    for (SearchedNsp const& nsp : records)
    {
        if (!ignored.contains(static_cast<int>(nsp.id)))
        {
            TakeSearchedNsp(nsp);
            return;
        }
    }
    RaiseScanningFailed();
}

void BeceemDevice::TakeSearchedNsp(SearchedNsp const& nsp)
{
    int const cinr = DecodeCinr(nsp.cinr);
    int const rssi = DecodeRssi(nsp.rssi);
    if (cinr == 0 && rssi == 0)
    {
        LOG_ERROR(GetShortClassName() << ": RSSI and CINR are 0. Skipping the scan response");
        return;
    }
    PostBlinkState(BLINK_INVOKER_STATE_None);
    if (!TryRaiseOnScanningSucceeded(nsp.name, QString(), cinr, rssi, 0.0, 0,
                                     CalculateSignalQualityPercentBySignalQuality(cinr)))
        RaiseScanningFailed();
}

void BeceemDevice::RaiseScanningFailed()
{
    PostBlinkStateUnlessAlready(BLINK_INVOKER_STATE_NoNetwork);
    OnScanningFailed();
}

} // namespace Private
} // namespace Network
} // namespace Zorv

#pragma once

#include "DongleKit/DongleKitApi.h"
#include "DongleKit/HttpAdapter/api_json/FormRecords.h"
#include "DongleKit/Public/VariantTable.h"
#include "DongleKit/ZtsPublic/SimEntries.h"

#include <cstdint>
#include <string>

// What the parts of the form variant share: its ZTJ_ entry points, the poll
// step's consumers and the operations one part runs for another.
extern "C" {
ZtResult ZTJ_SdkAttach(void);
// The SIM's provider name: the form API has no query for it.
ZtResult ZTJ_GetSPNInfo(DongleKit::SimEntries::SimFileResponse* pSpnInfo);
// Power mode 1 makes the device count as online; nothing reaches the modem.
ZtResult ZTJ_SetPower(unsigned long powerMode);
// The modem's firmware-update states; the kit exports none of them.
ZtResult ZTJ_GetCheckVersionState(unsigned long* pState);
ZtResult ZTJ_GetCurrentUpgradeState(unsigned long* pState);
ZtResult ZTJ_GetUpdateResult(unsigned long* pResult);
// The message settings (whichever variant is attached) and the stores' counts.
ZtResult ZTJ_GetSMSConfig(ZtSmsSettings* settings);
ZtResult ZTJ_SetSMSConfig(ZtSmsSettings* settings);
ZtResult ZTJ_GetSMSCount(unsigned long* pDeviceUsed, unsigned long* pDeviceTotal, unsigned long* pSimUsed,
                         unsigned long* pSimTotal);
#define ZTJ_DECLARE(name, parameters, arguments) ZtResult ZTJ_##name parameters;
ZT_DISPATCHED_ENTRY_POINTS(ZTJ_DECLARE)
#undef ZTJ_DECLARE
}

namespace DongleKit {
namespace Ztj {

// Detected devices now (the device manager's count).
unsigned long DetectedDevices();

// Before a kit thread starts: what its requests read is made, and the kit's
// threads are set to stop before the library goes (at exit or unloading).
void PrepareThreadStart();

// The network cache: cleared at open and close, filled by each successful poll.
void ZTJ_Network_Reset();
void OnPollNetwork(ApiForm::PollingInfo const& poll);
// The network-type text as the kit's radio interface code and as a signal-detail kind.
unsigned long RadioInterfaceOf(std::string const& text);
int SignalKindOf(std::string const& text);
// Ends the network-operation thread and releases a waiting scan or registration.
void StopNetworkOperations();

// The session: the poll's state, the close hook, the state and rates the polling thread thins by.
// A poll's state counts only when no start, stop or close came after the mark taken before it was asked.
uint64_t SessionChangeMark();
void OnPollSessionState(int state, uint64_t askedAt);
void OnCloseDeviceSession();
int ZTJ_WDS_GetSessionState(uint64_t& sentRate, uint64_t& receivedRate);
// Twice per 10 ticks of the polling thread and after every successful poll.
void DataTransferStep();
void StopStatistics();

// The poll's new-message, new-report and new-broadcast flags.
void OnNewMessageFlag();
void OnNewReportFlag();
void OnNewBroadcastFlag();

// The USSD service's end; the firmware-update step after every poll, with its
// callback (none that the caller binds sets it).
void StopUssdService();
using FirmwareStateCallback = void (*)(unsigned long state);
void SetFirmwareStateCallback(FirmwareStateCallback callback);
void FirmwareUpdateStep();

void FillVariantTable(VariantTable& table);

} // namespace Ztj
} // namespace DongleKit

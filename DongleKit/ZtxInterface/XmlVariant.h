#pragma once

#include "DongleKit/DongleKitApi.h"
#include "DongleKit/HttpAdapter/api_xml/XmlRecords.h"
#include "DongleKit/Public/VariantTable.h"
#include "DongleKit/ZtsPublic/SimEntries.h"

#include <cstdint>
#include <string>
#include <vector>

// What the parts of the XML variant share: its ZTS_ entry points, the news
// record's consumers and the operation-result wait.
extern "C" {
ZtResult ZTS_SdkAttach(void);
// The SIM-file read of the SPN refresh: the XML API supplies no data.
ZtResult ZTS_GetSPNInfo(DongleKit::SimEntries::SimFileResponse* response,
                        DongleKit::SimEntries::SimFileRequest request);
// Radio on (1) or off; not an entry point of its own.
ZtResult ZTS_SetPower(unsigned long powerMode);
#define ZTS_DECLARE(name, parameters, arguments) ZtResult ZTS_##name parameters;
ZT_DISPATCHED_ENTRY_POINTS(ZTS_DECLARE)
#undef ZTS_DECLARE
}

namespace DongleKit {
namespace Ztx {

// The operation-result wait: up to this many one-second reads.
constexpr int kResultWaitSeconds = 60;

enum class ResultField
{
    Connection,
    Sim
};

// Taken once the modem has accepted a request: only news fetched after it counts.
uint64_t AcceptedAt();
// Waits for "Success" (true) or "Fail" (false, unless failure is not final) or
// the end of the wait (false).
bool WaitForResult(uint64_t acceptedAt, ResultField field, int index, bool failIsFinal = true);

// The news record's consumers, on the polling thread under its lock.
void OnNewMessages(std::vector<ApiXml::SmsMessage> const& messages);
void WDS_TtransferCallback(ApiXml::Transfer const& transfer);
// The current network's state, from every network refresh.
void _process_connect_state(int state);
// Before a kit thread starts: what its requests read is made, and the kit's
// threads are set to stop before it is destroyed (at exit or unloading).
void PrepareThreadStart();
// Ends the network refresh thread (detach leaves no kit thread behind).
void StopNetworkRefresh();
// The last current network a refresh read (its WWAN address for the data session).
ApiXml::CurrentNetwork LastNetwork();

// The device-information cache, re-read by each query.
ApiXml::DeviceInfo RefreshDeviceInfo();

// For the kit's unit tests: the variant's caches, lists, callbacks and news
// record as at load, which otherwise live for the process. Detached first.
void ForgetStateForTests();
// Its parts, one for each source file's state.
void ForgetNetworkForTests();
void ForgetSimForTests();
void ForgetSmsForTests();
void ForgetDataForTests();

// The table of the XML variant.
void FillVariantTable(VariantTable& table);

} // namespace Ztx
} // namespace DongleKit

#pragma once

#include "DongleKit/DongleKitApi.h"
#include "DongleKit/HttpAdapter/api_json/FormRecords.h"
#include "DongleKit/Public/VariantTable.h"

#include <cstdint>
#include <string>

// What the parts of the form variant share: its ZTJ_ entry points, the poll
// step's consumers and the operations one part runs for another.
extern "C" {
ZtResult ZTJ_SdkAttach(void);
// Power mode 1 makes the device count as online; nothing reaches the modem.
ZtResult ZTJ_SetPower(unsigned long powerMode);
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
void ResetNetworkCache();
void OnPollNetwork(ApiForm::PollingInfo const& poll);
// The network-type text as the kit's radio interface code and as a signal-detail kind.
unsigned long RadioInterfaceOf(std::string const& text);
int SignalKindOf(std::string const& text);
// Ends the network-operation thread and releases a waiting scan or registration.
void StopNetworkOperations();

void FillVariantTable(VariantTable& table);

} // namespace Ztj
} // namespace DongleKit

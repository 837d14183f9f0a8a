#include "ModemLink/Network/Private/VadApi/VadApiDevice.h"

#include "Basis/System/Logger.h"

namespace Zorv {
namespace Network {
namespace Private {

using System::CriticalSectionLock;

// The kit calls these on threads of its own. They only note the notice here;
// the data session, SMS and USSD handling builds on them.
template <typename Action>
void VadApiDevice::WithInstance(Action const& action)
{
    CriticalSectionLock guard(instanceLock_);
    if (instance_ != nullptr)
        action(*instance_);
}

void VadApiDevice::SessionStateRoutine(unsigned long state, unsigned long sessionEndReason)
{
    WithInstance([=](VadApiDevice& device) {
        LOG_INFO(device.GetShortClassName() << "::SessionStateRoutine(state = " << state
                                            << ", sessionEndReason = " << sessionEndReason << ")");
    });
}

void VadApiDevice::SessionStateIpv6Routine(unsigned long state, unsigned long sessionEndReason)
{
    WithInstance([=](VadApiDevice& device) {
        LOG_INFO(device.GetShortClassName() << "::SessionStateIpv6Routine(state = " << state
                                            << ", sessionEndReason = " << sessionEndReason << ")");
    });
}

void VadApiDevice::NewSmsRoutine(unsigned long storageType, unsigned long kind, unsigned long index)
{
    WithInstance([=](VadApiDevice& device) {
        LOG_INFO(device.GetShortClassName() << "::NewSmsRoutine(storageType = " << storageType << ", kind = " << kind
                                            << ", index = " << index << ")");
    });
}

void VadApiDevice::NewClass0SmsRoutine(sms_info*)
{
    // The message's text and number are personal: not even their lengths are needed here.
    WithInstance([](VadApiDevice& device) { LOG_INFO(device.GetShortClassName() << "::NewClass0SmsRoutine()"); });
}

long VadApiDevice::UssdEventRoutine(unsigned long enableResponse, unsigned long dataLen, char const*,
                                    unsigned long dcs)
{
    WithInstance([=](VadApiDevice& device) {
        LOG_INFO(device.GetShortClassName() << "::UssdEventRoutine(enableResponse = " << enableResponse
                                            << ", dataLen = " << dataLen << ", dcs = " << dcs << ")");
    });
    return 0;
}

} // namespace Private
} // namespace Network
} // namespace Zorv

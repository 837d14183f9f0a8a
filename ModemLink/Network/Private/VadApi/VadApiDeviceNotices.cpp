#include "ModemLink/Network/Private/VadApi/VadApiDevice.h"

#include "Basis/System/Logger.h"

#include <cstring>

namespace Zorv {
namespace Network {
namespace Private {

using System::CriticalSectionLock;

// The kit calls these on threads of its own: they reach the device only
// through its instance and hand the work to its worker.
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
        device.Post(&VadApiDevice::Invoker_ProcessSessionStateChanged, SessionFamilyIpv4, state, sessionEndReason);
    });
}

void VadApiDevice::SessionStateIpv6Routine(unsigned long state, unsigned long sessionEndReason)
{
    WithInstance([=](VadApiDevice& device) {
        device.Post(&VadApiDevice::Invoker_ProcessSessionStateChanged, SessionFamilyIpv6, state, sessionEndReason);
    });
}

void VadApiDevice::NewSmsRoutine(unsigned long storageType, unsigned long kind, unsigned long index)
{
    WithInstance([=](VadApiDevice& device) {
        LOG_INFO(device.GetShortClassName() << "::NewSmsRoutine(storageType = " << storageType
                                            << ", SmsType = " << kind << ", index = " << index << ")");
        device.Post(&VadApiDevice::Invoker_ReadAndDeleteSms, storageType, index, kind != 0);
    });
}

void VadApiDevice::NewClass0SmsRoutine(sms_info* message)
{
    // The record lives only during the call: the message is built here.
    WithInstance([message](VadApiDevice& device) {
        LOG_INFO(device.GetShortClassName() << "::NewClass0SmsRoutine()");
        if (message != nullptr)
            device.OnMessageReceived(device.GetMessageFromSmsInfo(*message, false));
    });
}

long VadApiDevice::UssdEventRoutine(unsigned long enableResponse, unsigned long dataLen, char const* data,
                                    unsigned long dcs)
{
    // The kit pads its answer: the text ends at the first NUL.
    QString const text =
        data == nullptr ? QString() : QString::fromLatin1(data, static_cast<int>(strnlen(data, dataLen)));
    WithInstance([&](VadApiDevice& device) {
        // The answer itself is personal: it is not logged.
        LOG_INFO(device.GetShortClassName() << "::UssdEventRoutine(enableResponse = " << enableResponse
                                            << ", dataLen = " << dataLen << ", dcs = " << dcs << ")");
        device.Post(&VadApiDevice::Invoker_ProcessUssdEvent, enableResponse, text, dcs);
    });
    return 0;
}

} // namespace Private
} // namespace Network
} // namespace Zorv

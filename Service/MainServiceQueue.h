#pragma once

// What the main service's connection control shares between its files:
// posting to the service queue, the device names of the trace lines and the
// values that travel with their own serialiser.
#include "Basis/Communication/ProtocolMessage.h"
#include "Basis/System/Logger.h"
#include "Basis/System/SynchronizeInvoke.h"
#include "Basis/System/Type.h"
#include "ModemLink/Network/Device.h"
#include "ModemLink/Network/DeviceManager.h"
#include "Service/MainService.h"
#include "Service/ServiceFacade.h"

#include <utility>

namespace Zorv {

// Before the service has its queue (a host that only serves the pipes) nothing is posted.
template <typename... P, typename... A>
void MainService::Post(void (MainService::*member)(P...), A const&... args)
{
    QSharedPointer<System::SingleThreadSynchronizeInvoke> const queue = invoker_;
    if (queue.isNull())
        return;
    queue->InvokeEntry(new System::SynchronizeInvoke::ThreadMethodEntryTN<void, P...>(
        System::SynchronizeInvoke::Asynchronous, System::Delegate<void(P...)>(this, member), args...));
}

namespace MainServiceDetail {

// The short class name of the device registered for the kind, for trace lines.
inline QString DeviceName(Network::DEVICE_KIND kind)
{
    Network::DeviceManager* const devices = ServiceFacade::GetDeviceManager();
    Network::Device* const device = devices ? devices->GetDevice(kind) : nullptr;
    return device ? System::Type::GetShortName(typeid(*device)) : QString();
}

// The state's text, or its number when it is outside the enumeration.
inline QString DeviceStateText(Network::DEVICE_STATE state)
{
    try
    {
        return Network::DeviceStateHelper::DEVICE_STATE_ToString(state);
    }
    catch (int)
    {
        return QString::number(state);
    }
}

// A value written by its own serialiser.
template <typename T>
struct Serialized
{
    T value;
};

template <typename T>
Serialized<T> Wire(T value)
{
    return Serialized<T>{std::move(value)};
}

template <typename T>
Communication::ProtocolMessage& operator<<(Communication::ProtocolMessage& message, Serialized<T> const& item)
{
    return T::Serialize(message, item.value);
}

} // namespace MainServiceDetail
} // namespace Zorv

// "MainService::<name>(device = <class><text>)" at information level.
#define LOG_DEVICE_EVENT(handler, kind, text)                                                                 \
    LOG_INFO("MainService::" handler "(device = " << ::Zorv::MainServiceDetail::DeviceName(kind) << text << ")")

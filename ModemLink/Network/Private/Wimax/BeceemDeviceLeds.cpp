#include "ModemLink/Network/Private/Wimax/BeceemDevice.h"

#include "Basis/Network/IpHelper.h"
#include "Basis/System/Assert.h"
#include "ModemLink/Network/Private/Wimax/BeceemMessages.h"
#include "ModemLink/Network/Private/Wimax/WimaxTimeBase.h"

namespace Zorv {
namespace Network {
namespace Private {

using System::CriticalSectionLock;

namespace {

// The card's two LED lines and the value that puts either to rest.
constexpr unsigned int GPIO_CONNECTION_LED = 13;
constexpr unsigned int GPIO_TRAFFIC_LED = 15;
constexpr unsigned int GPIO_REST = 1;

// Where each packet counter's latest answer is kept.
int CounterSlot(uint64_t counterId)
{
    if (counterId == BeceemMessages::RECEIVED_PACKETS_COUNTER)
        return 0;
    if (counterId == BeceemMessages::TRANSMITTED_PACKETS_COUNTER)
        return 1;
    return -1;
}

char const* BlinkStateArgument(int state)
{
    static char const* const texts[] = {
        "state = BLINK_INVOKER_STATE_None", "state = BLINK_INVOKER_STATE_Connecting",
        "state = BLINK_INVOKER_STATE_NoNetwork", "state = BLINK_INVOKER_STATE_Connected"};
    return state >= 0 && state < 4 ? texts[state] : nullptr;
}

} // namespace

// Chipset messages

void BeceemDevice::BeceemProprietaryCallbackRoutine(void* context, void const* message, uint32_t length)
{
    if (message == nullptr)
        return;
    QByteArray const copy(static_cast<char const*>(message),
                          static_cast<int>(qMin<uint32_t>(length, BeceemMessages::LONGEST_READ_BYTES)));
    // The library keeps the callback after the device is gone: only the living instance is reached.
    Instance::Run([&](BeceemDevice& device) {
        if (&device == context)
            device.ProcessProprietaryMessage(copy);
    });
}

void BeceemDevice::ProcessProprietaryMessage(QByteArray const& message)
{
    int16_t type = 0;
    uint16_t subtype = 0;
    if (!BeceemMessages::ReadHeader(message, type, subtype))
    {
        LOG_WARN(GetShortClassName() << ": a chipset message of " << message.size() << " bytes is ignored");
        return;
    }
    if (type == BeceemMessages::TYPE_DEVICE_INFO && subtype == BeceemMessages::SUBTYPE_DEVICE_INFO)
        ProcessDeviceInformation(message);
    else if (type == BeceemMessages::TYPE_SET_WIMAX_OPTIONS &&
             subtype == BeceemMessages::SUBTYPE_SET_WIMAX_OPTIONS_RESP)
        ProcessOptionsAnswer(message);
    else if (type == BeceemMessages::TYPE_NETWORK_LAYER_CONTROL &&
             subtype == BeceemMessages::SUBTYPE_IP_REFRESH_INDICATION)
        ProcessIpRefresh();
    else if (type == BeceemMessages::TYPE_PACKET_COUNTER && subtype == BeceemMessages::SUBTYPE_PACKET_COUNTER)
        ProcessPacketCounter(message);
}

void BeceemDevice::ProcessDeviceInformation(QByteArray const& message)
{
    BeceemMessages::DeviceInformation read;
    if (!BeceemMessages::ReadDeviceInformation(message, read))
    {
        LOG_WARN(GetShortClassName() << ": a device information answer of " << message.size()
                                     << " bytes is too short and is ignored");
        return;
    }
    DeviceInfo info;
    info.supportedNetworkTechnologies = NETWORK_TECHNOLOGY_Wimax;
    info.deviceModel = DEVICE_MODEL_Beceem;
    info.driverVersion = read.driverVersion;
    info.modelName = "Tandry";
    info.firmwareVersion = read.firmwareVersion;
    info.macAddress = FormatMacAddress(read.macAddress);
    SetDeviceInfo(info);
    CheckVersions(info);
    deviceInfoReceivedEvent_.Set();
}

void BeceemDevice::ProcessOptionsAnswer(QByteArray const& message)
{
    uint64_t status = 0;
    if (!BeceemMessages::ReadOptionsStatus(message, status))
    {
        LOG_WARN(GetShortClassName() << ": a WiMAX options answer of " << message.size()
                                     << " bytes is too short and is ignored");
        return;
    }
    LOG_INFO(GetShortClassName() << "::BeceemProprietaryCallbackRoutine(msg.usType = TYPE_SET_WIMAX_OPTIONS, "
                                    "msg.usSubType = SUBTYPE_SET_WIMAX_OPTIONS_RESP)");
    if (status == 0)
        LOG_INFO(GetShortClassName() << ": Switching to Split EAP Supplicant mode succeeded");
    else
        LOG_ERROR(GetShortClassName() << ": Switching to Split EAP Supplicant mode failed");
}

void BeceemDevice::ProcessIpRefresh()
{
    LOG_INFO(GetShortClassName() << "::BeceemProprietaryCallbackRoutine(msg.usType = TYPE_NETWORK_LAYER_CONTROL, "
                                    "msg.usSubType = SUBTYPE_IP_REFRESH_INDICATION)");
    IpHelper::RefreshIpAddress(GetDeviceInfo().macAddress);
}

void BeceemDevice::ProcessPacketCounter(QByteArray const& message)
{
    uint64_t counterId = 0;
    uint64_t value = 0;
    if (!BeceemMessages::ReadPacketCounter(message, counterId, value))
    {
        LOG_WARN(GetShortClassName() << ": a packet counter answer of " << message.size()
                                     << " bytes is too short and is ignored");
        return;
    }
    int const slot = CounterSlot(counterId);
    if (slot < 0)
        return;
    CriticalSectionLock guard(blinkLock_);
    lastCounterValues_[slot] = value;
}

void BeceemDevice::SendProprietaryMessage(QByteArray const& message)
{
    extensions_.SendBeceemProprietaryMessage(message.constData(), static_cast<uint32_t>(message.size()));
}

void BeceemDevice::SendGpioMessage(unsigned int gpio, unsigned int value)
{
    SendProprietaryMessage(BeceemMessages::MakeGpioWrite(gpio, value));
}

void BeceemDevice::SendGlobalLedMessage(bool mode)
{
    SendProprietaryMessage(BeceemMessages::MakeLedConfiguration(mode));
}

void BeceemDevice::RequestReceivedTransmittedPackets()
{
    SendProprietaryMessage(BeceemMessages::MakePacketCounterRequest(BeceemMessages::RECEIVED_PACKETS_COUNTER));
    SendProprietaryMessage(BeceemMessages::MakePacketCounterRequest(BeceemMessages::TRANSMITTED_PACKETS_COUNTER));
}

// LED queue

QSharedPointer<System::SingleThreadSynchronizeInvoke> BeceemDevice::GetBlinkInvoker() const
{
    CriticalSectionLock guard(blinkLock_);
    return blinkInvoker_;
}

BeceemDevice::BLINK_INVOKER_STATE BeceemDevice::GetBlinkState() const
{
    CriticalSectionLock guard(blinkLock_);
    return blinkState_;
}

void BeceemDevice::PostBlinkState(BLINK_INVOKER_STATE state)
{
    QSharedPointer<System::SingleThreadSynchronizeInvoke> const invoker = GetBlinkInvoker();
    if (invoker.isNull())
        return;
    BeceemDevice* self = this;
    invoker->InvokeEntry(new System::SynchronizeInvoke::ThreadMethodEntryT1<void, BLINK_INVOKER_STATE>(
        System::SynchronizeInvoke::Asynchronous,
        System::Delegate<void(BLINK_INVOKER_STATE)>(self, &BeceemDevice::BlinkInvoker_SetState), state));
}

void BeceemDevice::PostBlinkStateUnlessAlready(BLINK_INVOKER_STATE state)
{
    if (GetBlinkState() != state)
        PostBlinkState(state);
}

void BeceemDevice::RestLeds()
{
    QSharedPointer<System::SingleThreadSynchronizeInvoke> const invoker = GetBlinkInvoker();
    if (invoker.isNull())
        return;
    BeceemDevice* self = this;
    invoker->InvokeNowOrSync(System::Delegate<void(BLINK_INVOKER_STATE)>(self, &BeceemDevice::BlinkInvoker_SetState),
                             BLINK_INVOKER_STATE_None);
}

void BeceemDevice::ResetGpioLines()
{
    blinkPhase_ = false;
    SendGpioMessage(GPIO_CONNECTION_LED, GPIO_REST);
    SendGpioMessage(GPIO_TRAFFIC_LED, GPIO_REST);
}

void BeceemDevice::BlinkInvoker_SetState(BLINK_INVOKER_STATE state)
{
    if (char const* argument = BlinkStateArgument(state))
        LOG_INFO(GetShortClassName() << "::BlinkInvoker_SetState(" << argument << ")");
    QSharedPointer<System::SingleThreadSynchronizeInvoke> const invoker = GetBlinkInvoker();
    if (!invoker.isNull())
    {
        invoker->StopTimer(blinkTimerId_);
        BeceemDevice* self = this;
        System::Delegate<void()> const tick(self, &BeceemDevice::BlinkInvoker_TimerRoutine);
        if (state == BLINK_INVOKER_STATE_Connecting || state == BLINK_INVOKER_STATE_NoNetwork)
            invoker->StartTimer(blinkTimerId_, tick, WimaxTimeBase::Default.slowBlinkMilliseconds, false);
        else if (state == BLINK_INVOKER_STATE_Connected)
            invoker->StartTimer(blinkTimerId_, tick, WimaxTimeBase::Default.fastBlinkMilliseconds, false);
    }
    {
        CriticalSectionLock guard(blinkLock_);
        blinkState_ = state;
    }
    ResetGpioLines();
}

void BeceemDevice::BlinkInvoker_SetLedMode(bool mode)
{
    {
        CriticalSectionLock guard(blinkLock_);
        isLedModeEnabled_ = mode;
    }
    if (!mode)
        ResetGpioLines();
    SendGlobalLedMessage(mode);
}

void BeceemDevice::BlinkInvoker_ApplyCurrentLedMode()
{
    bool mode;
    {
        CriticalSectionLock guard(blinkLock_);
        mode = isLedModeEnabled_;
    }
    BlinkInvoker_SetLedMode(mode);
}

void BeceemDevice::BlinkInvoker_TimerRoutine()
{
    BLINK_INVOKER_STATE state;
    {
        CriticalSectionLock guard(blinkLock_);
        if (!isLedModeEnabled_)
            return;
        state = blinkState_;
    }
    switch (state)
    {
    case BLINK_INVOKER_STATE_None:
        break;
    case BLINK_INVOKER_STATE_Connecting:
        SendGpioMessage(GPIO_CONNECTION_LED, !blinkPhase_);
        blinkPhase_ = !blinkPhase_;
        break;
    case BLINK_INVOKER_STATE_NoNetwork:
        SendGpioMessage(GPIO_CONNECTION_LED, !blinkPhase_);
        SendGpioMessage(GPIO_TRAFFIC_LED, blinkPhase_);
        blinkPhase_ = !blinkPhase_;
        break;
    case BLINK_INVOKER_STATE_Connected:
        BlinkInvoker_ConnectedTick();
        break;
    default:
        UNEXPECTED_SWITCH_VALUE(state);
    }
}

void BeceemDevice::BlinkInvoker_ConnectedTick()
{
    RequestReceivedTransmittedPackets();
    uint64_t traffic = 0;
    {
        CriticalSectionLock guard(blinkLock_);
        // Counters that went down wrap to a huge difference, which still counts as traffic.
        for (int slot = 0; slot < 2; ++slot)
        {
            traffic += lastCounterValues_[slot] - previousCounterValues_[slot];
            previousCounterValues_[slot] = lastCounterValues_[slot];
        }
    }
    if (traffic != 0)
    {
        SendGpioMessage(GPIO_TRAFFIC_LED, blinkPhase_);
        blinkPhase_ = !blinkPhase_;
    }
    else if (blinkPhase_)
    {
        SendGpioMessage(GPIO_TRAFFIC_LED, GPIO_REST);
        blinkPhase_ = false;
    }
}

} // namespace Private
} // namespace Network
} // namespace Zorv

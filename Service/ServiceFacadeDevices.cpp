// The facade's device manager: its settings, device kinds and modem models,
// and the signal thresholds it asks for.
#include "Service/ServiceFacade.h"

#include "Basis/System/Logger.h"
#include "Basis/System/ProductVersion.h"
#include "ModemLink/Network/DeviceManager.h"
#include "Service/Facilities/SignalThresholdManager.h"
#include "Service/ServiceSettings.h"

namespace Zorv {

using namespace Network;
using System::CriticalSectionLock;

namespace {

// Each model listed here is enabled on the serial modem and also ends up in
// supportedDeviceModels_, from which InitializeManagers registers its last-plug constraint.
DEVICE_MODEL const SerialModemModels[] = {DEVICE_MODEL_Huawei, DEVICE_MODEL_VelantaZjtMarlo,
                                          DEVICE_MODEL_AlcatelLteOneTouch, DEVICE_MODEL_AlcatelOneTouch};

// While the service stops, the devices get thresholds that filter nothing.
SignalThresholds const StoppingThresholds(-124, -11);

} // namespace

// InitializeManagers calls this before it creates the threshold manager, so a device that asks for
// thresholds during registration gets the fallback of GetSignalThresholds.
void ServiceFacade::InitializeDeviceManager()
{
    CriticalSectionLock guard(syncRoot_);
    deviceManager_ = new DeviceManager(DeviceManager::SignalThresholdsDelegate(&ServiceFacade::GetSignalThresholds));
    deviceManager_->SetDeviceEmulatorPipeName("Velanta_VelantaInternet_DeviceEmulator_Pipe");
    deviceManager_->SetProductVersion(ProductVersion::BUILD_TAG);
    deviceManager_->SetExpectedIntelEpDriverVersion("5.10.105401");
    deviceManager_->SetExpectedIntelKpDriverVersion("6.1.102402");
    deviceManager_->SetExpectedBeceemDriverVersion("5.2.135.0");
    deviceManager_->SetExpectedBeceemFirmwareVersion("5.2.2982");
    deviceManager_->SetExpectedSamsungDriverVersion("USB-339");

    if (ServiceSettings::IsEmulationEnabled())
    {
        deviceManager_->RegisterDevice(DEVICE_KIND_Emulated);
        deviceManager_->RegisterDevice(DEVICE_KIND_EmulatedWifi);
    }
    deviceManager_->RegisterDevice(DEVICE_KIND_ComPort);
    Device* const serialModem = deviceManager_->GetDevice(DEVICE_KIND_ComPort);
    // The device can be absent or not initialized even after RegisterDevice. The models then stay
    // out of the supported set, which thus names only those really enabled.
    if (serialModem != nullptr && serialModem->IsInitialized())
    {
        for (DEVICE_MODEL model : SerialModemModels)
        {
            serialModem->EnableDeviceModel(model);
            supportedDeviceModels_.insert(model);
        }
    }
    deviceManager_->RegisterDevice(DEVICE_KIND_Airport);
    deviceManager_->RegisterDevice(DEVICE_KIND_Vad);

    // Walks the kinds by number, DEVICE_KIND_Vad included, and logs those that have a device. A
    // kind numbered above DEVICE_KIND_Vad would be left out of the log until the bound is raised.
    for (int kind = DEVICE_KIND_Null; kind <= DEVICE_KIND_Vad; ++kind)
    {
        if (deviceManager_->GetDevice(static_cast<DEVICE_KIND>(kind)) != nullptr)
            LOG_INFO("ServiceFacade: Registered device: " << DeviceKindHelper::ToString(static_cast<DEVICE_KIND>(kind)));
    }

    deviceManager_->SetSupplicantLogEnabled(ServiceSettings::IsSupplicantLogEnabled());
    deviceManager_->SetPollingLogEnabled(ServiceSettings::IsPollingLogEnabled());
    deviceManager_->SetPreferredWimaxNetworkIds(QSet<int>());
    deviceManager_->SetIgnoredWimaxNetworkIds(QSet<int>());
    deviceManager_->SetConnectionModePreferenceSettings(false, true);
}

// Takes syncRoot_ twice for short reads, and calls the manager with neither held. A null manager,
// as before its creation or after Deinitialize, gives the same -124 and -11 as a stopping service,
// so the devices always get a usable answer.
SignalThresholds ServiceFacade::GetSignalThresholds(DEVICE_MODEL model)
{
    if (IsStopping())
        return StoppingThresholds;
    Facilities::SignalThresholdManager* const manager = GetSignalThresholdManager();
    return manager != nullptr ? manager->GetSignalThresholds(model) : StoppingThresholds;
}

} // namespace Zorv

#pragma once

#include "ModemLink/Network/DeviceManager.h"

#include <QMap>
#include <initializer_list>

namespace Zorv {
namespace Testing {

// The process-wide factories of the kinds, put back as they were when this
// was made: a test that fakes or removes a kind leaves it as it found it.
class KeptDeviceFactories
{
public:
    explicit KeptDeviceFactories(std::initializer_list<Network::DEVICE_KIND> kinds)
    {
        for (Network::DEVICE_KIND kind : kinds)
            kept_.insert(kind, Network::DeviceManager::GetDeviceFactory(kind));
    }

    ~KeptDeviceFactories()
    {
        for (auto kind = kept_.cbegin(); kind != kept_.cend(); ++kind)
            Network::DeviceManager::SetDeviceFactory(kind.key(), kind.value());
    }

    KeptDeviceFactories(KeptDeviceFactories const&) = delete;
    KeptDeviceFactories& operator=(KeptDeviceFactories const&) = delete;

private:
    QMap<Network::DEVICE_KIND, Network::DeviceManager::DeviceFactory> kept_;
};

} // namespace Testing
} // namespace Zorv

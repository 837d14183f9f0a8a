#pragma once

#include "Basis/System/DynamicLibrary.h"

#include <QString>

namespace Zorv {
namespace Network {
namespace Private {
namespace Facilities {

// The modem maker's NDIS library "Huawei/libNDIS.so" under a folder, bound by
// name; usable only when every entry point was found.
class HuaweiNdisApi : public System::DynamicLibrary
{
public:
    using StatusCallback = void (*)(int status, int reason);

    explicit HuaweiNdisApi(QString const& directory);

    bool IsInitialized() const { return isInitialized_; }

    bool (*NdisConnect)(void* parameters);
    void (*NdisDisconnect)();
    int (*NdisGetConnState)();
    bool (*NdisOpen)();
    bool (*NdisClose)();
    bool (*NdisRegisterConnStatusCallbackEx)(StatusCallback callback);
    bool (*NdisUnRegisterCallbackEx)(StatusCallback callback);

private:
    bool isInitialized_;
};

} // namespace Facilities
} // namespace Private
} // namespace Network
} // namespace Zorv

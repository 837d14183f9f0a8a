#include "ModemLink/Network/Private/Facilities/HuaweiNdisApi.h"

#include "Basis/System/IO/Path.h"

namespace Zorv {
namespace Network {
namespace Private {
namespace Facilities {

namespace {

// The entry point into its slot; false when the library has none.
template <typename Function>
bool Bind(System::DynamicLibrary const& library, char const* name, Function* slot)
{
    *slot = reinterpret_cast<Function>(library.GetSymbol(name));
    return *slot != nullptr;
}

} // namespace

HuaweiNdisApi::HuaweiNdisApi(QString const& directory)
    : NdisConnect(nullptr),
      NdisDisconnect(nullptr),
      NdisGetConnState(nullptr),
      NdisOpen(nullptr),
      NdisClose(nullptr),
      NdisRegisterConnStatusCallbackEx(nullptr),
      NdisUnRegisterCallbackEx(nullptr),
      isInitialized_(false)
{
    if (!Load(System::IO::Path::Combine(System::IO::Path::Combine(directory, "Huawei"), "libNDIS.so")))
        return;
    isInitialized_ = Bind(*this, "NdisConnect", &NdisConnect) && Bind(*this, "NdisDisconnect", &NdisDisconnect) &&
                     Bind(*this, "NdisGetConnState", &NdisGetConnState) && Bind(*this, "NdisOpen", &NdisOpen) &&
                     Bind(*this, "NdisClose", &NdisClose) &&
                     Bind(*this, "NdisRegisterConnStatusCallbackEx", &NdisRegisterConnStatusCallbackEx) &&
                     Bind(*this, "NdisUnRegisterCallbackEx", &NdisUnRegisterCallbackEx);
}

} // namespace Facilities
} // namespace Private
} // namespace Network
} // namespace Zorv

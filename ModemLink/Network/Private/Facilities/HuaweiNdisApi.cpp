#include "ModemLink/Network/Private/Facilities/HuaweiNdisApi.h"

#include "Basis/System/IO/Path.h"
#include "Basis/System/Logger.h"

#include <QFileInfo>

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
    QString const path = System::IO::Path::Combine(System::IO::Path::Combine(directory, "Huawei"), "libNDIS.so");
    // The maker ships the library for other systems only: here its absence is the normal case.
    if (!QFileInfo::exists(path))
    {
        LOG_INFO("HuaweiNdisApi: no NDIS library at " << path << "; modems in NDIS mode cannot connect");
        return;
    }
    if (!Load(path))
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

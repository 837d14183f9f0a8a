#pragma once

#include <QString>

namespace Zorv {
namespace Network {

enum DEVICE_MODEL : int
{
    DEVICE_MODEL_Unknown = 0,
    DEVICE_MODEL_Intel_5150 = 1,
    DEVICE_MODEL_Intel_5350 = 2,
    DEVICE_MODEL_Intel_6150 = 3,
    DEVICE_MODEL_Intel_6250 = 4,
    DEVICE_MODEL_Beceem = 5,
    DEVICE_MODEL_Samsung_E100 = 6,
    DEVICE_MODEL_Samsung_U200 = 7,
    DEVICE_MODEL_Gct = 8,
    DEVICE_MODEL_Huawei = 9,
    DEVICE_MODEL_Vad = 10,
    DEVICE_MODEL_VadIcera = 11,
    DEVICE_MODEL_PexaZjtMarlo = 12,
    DEVICE_MODEL_VelantaZjtMarlo = 13,
    DEVICE_MODEL_ZjtQdl = 14,
    DEVICE_MODEL_AlcatelLteOneTouch = 15,
    DEVICE_MODEL_AlcatelOneTouch = 16,
    DEVICE_MODEL_Mbn = 17
};

class DeviceModelHelper
{
public:
    static QString DEVICE_MODEL_ToString(DEVICE_MODEL model);
    // The id of update constraints and the agent's update state.
    static QString GetDeviceModelId(DEVICE_MODEL model);
    // The id of base-station status requests and the service meter; "default"
    // for every model without one of its own, never a report.
    static QString GetDeviceModelIdPelmo(DEVICE_MODEL model);
    static QString GetThresholdVendorName(DEVICE_MODEL model);
    static QString GetThresholdModelName(DEVICE_MODEL model);
};

} // namespace Network
} // namespace Zorv

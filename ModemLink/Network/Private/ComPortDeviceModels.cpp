#include "ModemLink/Network/Private/ComPortDeviceModels.h"

#include <QStringList>

namespace Zorv {
namespace Network {
namespace Private {

using namespace Facilities;

AT_DEVICE_MODEL DeviceModelToAtDeviceModel(DEVICE_MODEL model)
{
    switch (model)
    {
    case DEVICE_MODEL_Huawei:
        return AT_DEVICE_MODEL_Huawei;
    case DEVICE_MODEL_Vad:
        return AT_DEVICE_MODEL_Vad;
    case DEVICE_MODEL_VadIcera:
        return AT_DEVICE_MODEL_VadIcera;
    case DEVICE_MODEL_PexaZjtMarlo:
    case DEVICE_MODEL_VelantaZjtMarlo:
        return AT_DEVICE_MODEL_ZjtMarlo;
    case DEVICE_MODEL_AlcatelLteOneTouch:
        return AT_DEVICE_MODEL_AlcatelLteOneTouch;
    case DEVICE_MODEL_AlcatelOneTouch:
        return AT_DEVICE_MODEL_AlcatelOneTouch;
    default:
        return AT_DEVICE_MODEL_Unknown;
    }
}

NETWORK_TECHNOLOGIES SupportedTechnologiesOf(AT_DEVICE_MODEL family, QString const& modelName)
{
    NETWORK_TECHNOLOGIES const withoutLte = NETWORK_TECHNOLOGIES(NETWORK_TECHNOLOGY_2g) | NETWORK_TECHNOLOGY_3g;
    switch (family)
    {
    case AT_DEVICE_MODEL_Huawei:
        for (char const* lteModel : {"E392", "E3276", "E3272", "E3372", "M150-2"})
        {
            if (modelName.contains(lteModel, Qt::CaseInsensitive))
                return withoutLte | NETWORK_TECHNOLOGY_Lte;
        }
        return withoutLte;
    case AT_DEVICE_MODEL_ZjtMarlo:
    case AT_DEVICE_MODEL_AlcatelLteOneTouch:
        return withoutLte | NETWORK_TECHNOLOGY_Lte;
    default:
        return withoutLte;
    }
}

} // namespace Private
} // namespace Network
} // namespace Zorv

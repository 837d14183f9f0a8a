#include "ModemLink/Network/Private/ComPortDeviceModels.h"

#include <gtest/gtest.h>

using namespace Zorv::Network;
using namespace Zorv::Network::Private;
using namespace Zorv::Network::Private::Facilities;

namespace {

TEST(ComPortDeviceModelsTest, ModelsMapToTheirControllerFamily)
{
    std::pair<DEVICE_MODEL, AT_DEVICE_MODEL> const cases[] = {
        {DEVICE_MODEL_Huawei, AT_DEVICE_MODEL_Huawei},
        {DEVICE_MODEL_Vad, AT_DEVICE_MODEL_Vad},
        {DEVICE_MODEL_VadIcera, AT_DEVICE_MODEL_VadIcera},
        {DEVICE_MODEL_PexaZjtMarlo, AT_DEVICE_MODEL_ZjtMarlo},
        {DEVICE_MODEL_VelantaZjtMarlo, AT_DEVICE_MODEL_ZjtMarlo},
        {DEVICE_MODEL_ZjtQdl, AT_DEVICE_MODEL_Unknown},
        {DEVICE_MODEL_AlcatelLteOneTouch, AT_DEVICE_MODEL_AlcatelLteOneTouch},
        {DEVICE_MODEL_AlcatelOneTouch, AT_DEVICE_MODEL_AlcatelOneTouch},
        {DEVICE_MODEL_Mbn, AT_DEVICE_MODEL_Unknown},
    };
    for (auto const& test : cases)
        EXPECT_EQ(DeviceModelToAtDeviceModel(test.first), test.second) << test.first;
}

TEST(ComPortDeviceModelsTest, LteBelongsToSomeFamiliesAndHuaweiModels)
{
    struct
    {
        AT_DEVICE_MODEL family;
        char const* modelName;
        int technologies;
    } const cases[] = {
        {AT_DEVICE_MODEL_Huawei, "e3372h-153", 14}, {AT_DEVICE_MODEL_Huawei, "M150-2", 14},
        {AT_DEVICE_MODEL_Huawei, "E1750", 12},      {AT_DEVICE_MODEL_ZjtMarlo, "", 14},
        {AT_DEVICE_MODEL_AlcatelLteOneTouch, "", 14}, {AT_DEVICE_MODEL_AlcatelOneTouch, "E3372", 12},
        {AT_DEVICE_MODEL_Unknown, "E392", 12},
    };
    for (auto const& test : cases)
        EXPECT_EQ(int(SupportedTechnologiesOf(test.family, test.modelName)), test.technologies) << test.modelName;
}

} // namespace

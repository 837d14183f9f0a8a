#include "Basis/Network/DeviceModel.h"

#include "Basis/Network/EnumNames.h"

namespace Zorv {
namespace Network {

namespace {

char const* const modelNames[] = {
    "DEVICE_MODEL_Unknown",         "DEVICE_MODEL_Intel_5150",         "DEVICE_MODEL_Intel_5350",
    "DEVICE_MODEL_Intel_6150",      "DEVICE_MODEL_Intel_6250",         "DEVICE_MODEL_Beceem",
    "DEVICE_MODEL_Samsung_E100",    "DEVICE_MODEL_Samsung_U200",       "DEVICE_MODEL_Gct",
    "DEVICE_MODEL_Huawei",          "DEVICE_MODEL_Vad",                "DEVICE_MODEL_VadIcera",
    "DEVICE_MODEL_PexaZjtMarlo",    "DEVICE_MODEL_VelantaZjtMarlo",    "DEVICE_MODEL_ZjtQdl",
    "DEVICE_MODEL_AlcatelLteOneTouch", "DEVICE_MODEL_AlcatelOneTouch", "DEVICE_MODEL_Mbn"};

char const* const modelIds[] = {
    "default",       "intel_5150",       "intel_5350",        "intel_6150",      "intel_6250",
    "beceem",        "samsung_e100",     "samsung_u200",      "gct",             "huawei",
    "vad",           "vad_icera",        "pexa_zjt_marlo",    "velanta_zjt_marlo", "zjt_qdl",
    "alcatel_lte_onetouch", "alcatel_onetouch", "default"};

// Only the models the network-status server knows have ids and threshold names of their own.
char const* const pelmoIds[] = {"default",    "intel_5150", "intel_5350",   "intel_6150",  "intel_6250",
                                "beceem",     "samsung_e100", "samsung_u200", "gct"};
char const* const thresholdVendors[] = {"", "Intel", "Intel", "Intel", "Intel", "Beceem", "Samsung", "Samsung", "Gct"};
char const* const thresholdModels[] = {"", "EP", "EP", "KP", "KP"};

} // namespace

QString DeviceModelHelper::DEVICE_MODEL_ToString(DEVICE_MODEL model)
{
    return Private::StrictName(modelNames, model);
}

QString DeviceModelHelper::GetDeviceModelId(DEVICE_MODEL model)
{
    return Private::StrictName(modelIds, model);
}

QString DeviceModelHelper::GetDeviceModelIdPelmo(DEVICE_MODEL model)
{
    return Private::LenientName(pelmoIds, model, "default");
}

QString DeviceModelHelper::GetThresholdVendorName(DEVICE_MODEL model)
{
    return Private::LenientName(thresholdVendors, model, "");
}

QString DeviceModelHelper::GetThresholdModelName(DEVICE_MODEL model)
{
    return Private::LenientName(thresholdModels, model, "");
}

} // namespace Network
} // namespace Zorv

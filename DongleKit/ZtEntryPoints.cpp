// The ZT_ entry points of DongleKit: each hands its arguments unchanged to the
// variant that the last attach chose.
#include "DongleKit/DongleKitApi.h"
#include "DongleKit/Public/ConfigFile.h"
#include "DongleKit/Public/KitLog.h"
#include "DongleKit/Public/VariantTable.h"
#include "DongleKit/ZtjInterface/FormVariant.h"
#include "DongleKit/ZtxInterface/XmlVariant.h"

#include <atomic>

namespace DongleKit {

namespace {

// What a variant answers for an entry point it leaves empty.
constexpr ZtResult kEmptySlot = UNI_ERROR_NOT_SUPPORTED;

// Written by ZT_SdkAttach only; detaching leaves it.
std::atomic<long> iType{0};

VariantTable& ChosenVariant()
{
    return iType.load() == kFormVariantType ? FormVariant() : XmlVariant();
}

VariantTable MakeTable()
{
    VariantTable table;
    table.SetLogPath = &SetLogPathOfEitherVariant;
    return table;
}

} // namespace

VariantTable& XmlVariant()
{
    static VariantTable table = [] {
        VariantTable xml = MakeTable();
        Ztx::FillVariantTable(xml);
        return xml;
    }();
    return table;
}

VariantTable& FormVariant()
{
    static VariantTable table = [] {
        VariantTable form = MakeTable();
        Ztj::FillVariantTable(form);
        return form;
    }();
    return table;
}

ZtResult SetLogPathOfEitherVariant(char const* path)
{
    if (!path) {
        return UNI_ERROR_INVALID_PARAMETER;
    }
    ZTLOGSETPATH(path);
    return UNI_ERROR_SUCCESS;
}

} // namespace DongleKit

using namespace DongleKit;

extern "C" {

ZtResult ZT_SdkAttach(void)
{
    iType = ZTCFG_ReadInt("FEATURE", "SdkType", 0, ConfigFile::kFileName);
    auto attach = ChosenVariant().SdkAttach;
    return attach ? attach() : kEmptySlot;
}

ZtResult ZT_GetSMSConfig(ZtSmsSettings* settings)
{
    auto get = FormVariant().GetSMSConfig;
    return get ? get(settings) : kEmptySlot;
}

ZtResult ZT_SetSMSConfig(ZtSmsSettings* settings)
{
    auto set = FormVariant().SetSMSConfig;
    return set ? set(settings) : kEmptySlot;
}

#define ZT_DISPATCH(name, parameters, arguments)                                      \
    ZtResult ZT_##name parameters                                                     \
    {                                                                                 \
        auto implementation = ChosenVariant().name;                                  \
        return implementation ? implementation arguments : kEmptySlot;  \
    }
ZT_DISPATCHED_ENTRY_POINTS(ZT_DISPATCH)
#undef ZT_DISPATCH
}

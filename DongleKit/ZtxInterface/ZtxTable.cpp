#include "DongleKit/ZtxInterface/XmlVariant.h"

namespace DongleKit {
namespace Ztx {

void FillVariantTable(VariantTable& table)
{
    table.SdkAttach = &ZTS_SdkAttach;
#define ZTX_SLOT(name, parameters, arguments) table.name = &ZTS_##name;
    ZT_DISPATCHED_ENTRY_POINTS(ZTX_SLOT)
#undef ZTX_SLOT
}

} // namespace Ztx
} // namespace DongleKit

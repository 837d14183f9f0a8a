#pragma once

namespace Zorv {
namespace Facilities {

// The tariff. Placeholder: created and deleted by the service facade, without
// behaviour, until the operator facilities exist.
class TariffManager
{
};

} // namespace Facilities
} // namespace Zorv

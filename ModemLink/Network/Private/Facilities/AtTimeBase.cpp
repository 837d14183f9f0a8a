#include "ModemLink/Network/Private/Facilities/AtTimeBase.h"

namespace Zorv {
namespace Network {
namespace Private {
namespace Facilities {

AtTimeBase AtTimeBase::Default(500, 1000);

} // namespace Facilities
} // namespace Private
} // namespace Network
} // namespace Zorv

#include "ModemLink/Network/Private/Wimax/WimaxTimeBase.h"

namespace Zorv {
namespace Network {
namespace Private {

// The chipset answers its device-information request at once when it works at
// all; ten seconds covers a card still busy with its own start.
WimaxTimeBase WimaxTimeBase::Default{3000, 500, 50, 10000};

} // namespace Private
} // namespace Network
} // namespace Zorv

// Reading the port between exchanges.
#include "ModemLink/Network/Private/Facilities/AtHelper.h"

#include <QSocketNotifier>

namespace Zorv {
namespace Network {
namespace Private {
namespace Facilities {

void AtHelper::WatchPort()
{
    portWatch_.reset(new QSocketNotifier(port_.GetDescriptor(), QSocketNotifier::Read));
    QObject::connect(portWatch_.get(), &QSocketNotifier::activated, [this] { ReadBetweenExchanges(); });
}

// The read takes every byte waiting, so the watch does not fire again for them;
// while reading is not permitted the watch stops, or it would fire at once again.
void AtHelper::ReadBetweenExchanges()
{
    if (!port_.IsOpen() || !IsOperationPermitted())
    {
        if (portWatch_)
            portWatch_->setEnabled(false);
        return;
    }
    ReadPortData();
}

void AtHelper::ResumeWatch()
{
    if (portWatch_ && !portWatch_->isEnabled() && port_.IsOpen() && IsOperationPermitted())
        portWatch_->setEnabled(true);
}

// The watch stops first: the descriptor's number may soon belong to another
// file. It is only stopped, as this may run inside its own signal.
void AtHelper::ClosePort()
{
    if (portWatch_)
        portWatch_->setEnabled(false);
    port_.Close();
}

} // namespace Facilities
} // namespace Private
} // namespace Network
} // namespace Zorv

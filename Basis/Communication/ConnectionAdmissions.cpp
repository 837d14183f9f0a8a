#include "Basis/Communication/ConnectionAdmissions.h"

namespace Zorv {
namespace Communication {

using System::CriticalSectionLock;

std::shared_ptr<void> ConnectionAdmissions::Admit(PeerCredentials const& peer, ConnectionLimits const& limits,
                                                  QString& refusal)
{
    {
        CriticalSectionLock guard(lock_);
        if (total_ >= limits.perListener)
        {
            refusal = QString("%1 connections are open (the limit)").arg(total_);
            return {};
        }
        int& ofUser = perUser_[peer.known ? peer.uid : static_cast<uid_t>(-1)];
        if (peer.known && ofUser >= limits.perUser)
        {
            refusal = QString("uid %1 holds %2 connections (the limit)").arg(peer.uid).arg(ofUser);
            return {};
        }
        ++ofUser;
        ++total_;
    }
    std::shared_ptr<ConnectionAdmissions> const self = shared_from_this();
    return std::shared_ptr<void>(static_cast<void*>(this), [self, peer](void*) { self->Release(peer); });
}

void ConnectionAdmissions::Release(PeerCredentials const& peer)
{
    CriticalSectionLock guard(lock_);
    --total_;
    auto const ofUser = perUser_.find(peer.known ? peer.uid : static_cast<uid_t>(-1));
    if (ofUser != perUser_.end() && --*ofUser == 0)
        perUser_.erase(ofUser);
}

} // namespace Communication
} // namespace Zorv

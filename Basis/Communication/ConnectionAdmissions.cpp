/*
 * Decides which connections a listener may hold and which one gives way when it is full. Admit()
 * checks the opening rate, the total and the user's share under one lock and hands out a ticket
 * that stands for the connection until it is destroyed. SettlePeerRule() later tells whether the
 * peer passes, which can free a place. A ticket picked to give way is marked Closing under the
 * lock, and its close function runs after the lock is released.
 */
#include "Basis/Communication/ConnectionAdmissions.h"

#include "Basis/System/Environment.h"

namespace Zorv {
namespace Communication {

using System::CriticalSectionLock;

namespace {

// The rate is counted in fixed windows: the first opening after this time starts a new one from
// zero.
uint32_t const RateWindowMilliseconds = 1000;

// Peers without credentials share one key. They are counted under it, but Admit() applies the
// per-user limit to known peers alone.
uid_t UserKey(PeerCredentials const& peer)
{
    return peer.known ? peer.uid : static_cast<uid_t>(-1);
}

} // namespace

std::shared_ptr<ConnectionAdmissions::Ticket> ConnectionAdmissions::Admit(PeerCredentials const& peer,
                                                                          ConnectionLimits const& limits,
                                                                          bool overListener, QString& refusal)
{
    // Copied under the lock and called outside it: closing can end the other connection and so
    // destroy its ticket, whose Release() takes the same lock.
    std::function<void()> close;
    std::shared_ptr<Ticket> ticket;
    {
        CriticalSectionLock guard(lock_);
        // Comes first, so attempts refused further down still count towards the rate.
        if (!CountOpening(peer, limits))
        {
            refusal = QString("uid %1 opened more than %2 connections within a second")
                          .arg(peer.uid)
                          .arg(limits.perUserPerSecond);
            return {};
        }
        limit_ = limits.perListener;
        int const open = CountOpen();
        if (open >= limits.perListener && !overListener)
        {
            refusal = QString("%1 connections are open (the limit)").arg(open);
            return {};
        }
        int& ofUser = perUser_[UserKey(peer)];
        if (peer.known && ofUser >= limits.perUser)
        {
            refusal = QString("uid %1 holds %2 connections (the limit)").arg(peer.uid).arg(ofUser);
            return {};
        }
        // With the default limits the kept room is full at 256 + 64 = 320 open connections; from
        // then on each newcomer let in needs a stranger's place.
        if (open >= limits.perListener + limits.keptForControl)
        {
            Ticket* const room = FindStrangersPlace();
            if (room == nullptr)
            {
                refusal = QString("%1 connections are open (the limit with the room kept for root and the user "
                                  "at the seat)")
                              .arg(open);
                return {};
            }
            // Takes the connection out of CountOpen() at once, though its ticket still counts for
            // its user until it is released.
            room->rule_ = PeerRule::Closing;
            close = room->close_;
        }
        ++ofUser;
        ticket = std::make_shared<Ticket>(shared_from_this(), peer);
        ticket->mayPass_ = overListener;
        tickets_.append(ticket.get());
    }
    if (close)
        close();
    return ticket;
}

int ConnectionAdmissions::CountOpen() const
{
    int open = 0;
    for (Ticket const* ticket : tickets_)
        open += ticket->rule_ == PeerRule::Closing ? 0 : 1;
    return open;
}

// The list runs from oldest to newest, so each pass finds the oldest match. Two passes are needed
// to let a newer connection that failed the rule go before an older one that is still undecided.
ConnectionAdmissions::Ticket* ConnectionAdmissions::FindStrangersPlace() const
{
    for (Ticket* ticket : tickets_)
    {
        if (ticket->rule_ == PeerRule::Fails)
            return ticket;
    }
    for (Ticket* ticket : tickets_)
    {
        if (ticket->rule_ == PeerRule::Unknown && !ticket->mayPass_)
            return ticket;
    }
    return nullptr;
}

bool ConnectionAdmissions::CountOpening(PeerCredentials const& peer, ConnectionLimits const& limits)
{
    if (!peer.known || peer.uid == 0)
        return true;
    uint32_t const now = System::Environment::GetTickCount();
    Openings& openings = openings_[peer.uid];
    // The unsigned difference survives the tick counter's wrap: since = 4294966796 and now = 500
    // give 1000, so a new window begins.
    if (openings.count == 0 || now - openings.since >= RateWindowMilliseconds)
        openings = Openings{now, 0};
    // With a limit of 20 the 20th opening in a window passes and the 21st is refused.
    return ++openings.count <= limits.perUserPerSecond;
}

void ConnectionAdmissions::Settle(Ticket* ticket, bool passes)
{
    std::function<void()> close;
    {
        CriticalSectionLock guard(lock_);
        // A connection already chosen to give way stays chosen, whatever its handshake says, since
        // its place has been given to another.
        if (ticket->rule_ == PeerRule::Closing)
            return;
        ticket->rule_ = passes ? PeerRule::Passes : PeerRule::Fails;
        if (CountOpen() <= limit_)
            return;
        // Over the limit, a failing peer gives up its own place. A passing one looks for the
        // oldest that failed; if there is none, all stay.
        Ticket* room = passes ? nullptr : ticket;
        for (int i = 0; room == nullptr && i < tickets_.size(); ++i)
        {
            if (tickets_[i]->rule_ == PeerRule::Fails)
                room = tickets_[i];
        }
        if (room == nullptr)
            return;
        room->rule_ = PeerRule::Closing;
        close = room->close_;
    }
    if (close)
        close();
}

void ConnectionAdmissions::Release(Ticket* ticket)
{
    CriticalSectionLock guard(lock_);
    tickets_.removeOne(ticket);
    auto const ofUser = perUser_.find(UserKey(ticket->peer_));
    // Dropping the entry at zero keeps the table from growing with users who have left.
    if (ofUser != perUser_.end() && --*ofUser == 0)
        perUser_.erase(ofUser);
}

ConnectionAdmissions::Ticket::Ticket(std::shared_ptr<ConnectionAdmissions> const& admissions,
                                     PeerCredentials const& peer)
    : admissions_(admissions), peer_(peer)
{
}

ConnectionAdmissions::Ticket::~Ticket()
{
    admissions_->Release(this);
}

void ConnectionAdmissions::Ticket::SetClose(std::function<void()> const& close)
{
    bool closing = false;
    {
        CriticalSectionLock guard(admissions_->lock_);
        close_ = close;
        // Read under the lock that stores the function: either the chooser finds close_ set and
        // calls it, or this call sees Closing and does so itself.
        closing = rule_ == PeerRule::Closing;
    }
    // Chosen to make room before its close was known (another listener of the same admissions).
    if (closing && close)
        close();
}

void ConnectionAdmissions::Ticket::SettlePeerRule(bool passes)
{
    admissions_->Settle(this, passes);
}

} // namespace Communication
} // namespace Zorv

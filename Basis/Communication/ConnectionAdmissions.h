#pragma once

#include "Basis/Communication/PeerCredentials.h"
#include "Basis/System/EventHandle.h"

#include <QHash>
#include <QList>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

namespace Zorv {
namespace Communication {

// What one listener lets its peers hold: local users are strangers until
// their handshake, and each connection costs threads.
struct ConnectionLimits
{
    // A connection must be admitted within this time (0: no limit): by its
    // first complete frame, or by its owner's handshake where the listener
    // leaves admission to the owner.
    int admissionMilliseconds = 10000;
    // A frame that has started must be complete within this time (0: no
    // limit): a peer writes each frame in one go, so a stalled one is held on purpose.
    int frameMilliseconds = 10000;
    // Per listener, or in all for listeners that share their admissions (the
    // service's pipes): what strangers may hold together.
    int perListener = 256;
    // Per peer uid, so one user's flood never shuts out another's agent
    // (connections without credentials count for the listener only).
    int perUser = 32;
    // Kept over perListener for the peers that may pass the peer rule (root
    // and the user at the seat), where the listener can tell them at accept:
    // a full share of connections for each of the two.
    int keptForControl = 2 * 32;
    // New connections of one uid within a second (root is exempt): an agent
    // opens one and retries once a second, so this leaves room for a few
    // programs of one user while a connect/close flood cannot keep the
    // accept thread to itself.
    int perUserPerSecond = 20;
};

// The connections a listener holds, counted in total and per peer uid, and
// how fast each uid opens them.
class ConnectionAdmissions : public std::enable_shared_from_this<ConnectionAdmissions>
{
public:
    class Ticket;

    // A ticket the connection holds until it ends; null, with the reason for
    // a log line, when a limit is reached. With overListener (a peer that may
    // pass the peer rule) a connection is admitted into the room kept over the
    // listener's limit, and once that is full a stranger's connection is
    // closed to make room for it.
    std::shared_ptr<Ticket> Admit(PeerCredentials const& peer, ConnectionLimits const& limits, bool overListener,
                                  QString& refusal);

private:
    enum class PeerRule
    {
        Unknown,
        Passes,
        Fails,
        Closing
    };

    // False when the uid has opened its share of connections this second.
    bool CountOpening(PeerCredentials const& peer, ConnectionLimits const& limits);
    // The connections not being closed already.
    int CountOpen() const;
    // The oldest connection of a stranger: one that failed the peer rule,
    // else one not admitted as a peer that may pass it; null for none.
    Ticket* FindStrangersPlace() const;
    void Settle(Ticket* ticket, bool passes);
    void Release(Ticket* ticket);

    struct Openings
    {
        uint32_t since = 0;
        int count = 0;
    };

    System::CriticalSection lock_;
    int limit_ = 0;
    QHash<uid_t, int> perUser_;
    QHash<uid_t, Openings> openings_;
    // Oldest first.
    QList<Ticket*> tickets_;
};

// A connection's place at its listener, released when the connection ends.
class ConnectionAdmissions::Ticket
{
public:
    Ticket(std::shared_ptr<ConnectionAdmissions> const& admissions, PeerCredentials const& peer);
    ~Ticket();
    Ticket(Ticket const&) = delete;
    Ticket& operator=(Ticket const&) = delete;

    // How the listener closes the connection to make room.
    void SetClose(std::function<void()> const& close);
    // Whether the peer passes the peer rule, once its owner knows: over the
    // listener's limit, one that passes takes the place of the oldest
    // connection of a peer that fails it; one that fails is closed.
    void SettlePeerRule(bool passes);

private:
    friend class ConnectionAdmissions;

    std::shared_ptr<ConnectionAdmissions> const admissions_;
    PeerCredentials const peer_;
    PeerRule rule_ = PeerRule::Unknown;
    // Admitted as a peer that may pass the peer rule.
    bool mayPass_ = false;
    std::function<void()> close_;
};

} // namespace Communication
} // namespace Zorv

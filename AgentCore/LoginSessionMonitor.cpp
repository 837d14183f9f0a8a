/*
 * Finds the login session of this process, then lets the Qt event loop watch logind's monitor
 * descriptor and calls changed_ when the session's active state differs from the last one seen.
 * Nothing is reported before Start has succeeded, and the state found at the start is not
 * reported.
 */
#include "AgentCore/LoginSessionMonitor.h"

#include "Basis/System/Logger.h"

#include <QSocketNotifier>
#include <cstdlib>
#include <systemd/sd-login.h>

namespace Zorv {

LoginSessionMonitor::LoginSessionMonitor(Changed changed, QObject* parent)
    : QObject(parent), changed_(std::move(changed)), monitor_(nullptr), active_(false)
{}

LoginSessionMonitor::~LoginSessionMonitor()
{
    // The notifier watches a descriptor that belongs to the monitor, so it goes first.
    notifier_.reset();
    if (monitor_ != nullptr)
        sd_login_monitor_unref(monitor_);
}

bool LoginSessionMonitor::Start()
{
    char* session = nullptr;
    if (sd_pid_get_session(0, &session) < 0 || session == nullptr)
    {
        LOG_INFO("LoginSessionMonitor: the agent runs in no login session; user switches are not followed");
        return false;
    }
    session_ = session;
    std::free(session);
    if (sd_login_monitor_new("session", &monitor_) < 0)
    {
        monitor_ = nullptr;
        LOG_WARN("LoginSessionMonitor: logind cannot be followed; user switches are not followed");
        return false;
    }
    // Read after the monitor exists, so a switch in between still wakes the notifier.
    active_ = IsActive();
    notifier_.reset(new QSocketNotifier(sd_login_monitor_get_fd(monitor_), QSocketNotifier::Read));
    connect(notifier_.data(), &QSocketNotifier::activated, this, [this] { SessionsChanged(); });
    return true;
}

bool LoginSessionMonitor::IsActive() const
{
    // An error code is negative and counts as inactive.
    return sd_session_is_active(session_.constData()) > 0;
}

void LoginSessionMonitor::SessionsChanged()
{
    // Without the flush the descriptor stays readable and the notifier fires again and again.
    sd_login_monitor_flush(monitor_);
    bool const active = IsActive();
    if (active == active_)
        return;
    active_ = active;
    changed_(active);
}

} // namespace Zorv

#pragma once

#include <QByteArray>
#include <QObject>
#include <QScopedPointer>
#include <functional>

class QSocketNotifier;
struct sd_login_monitor;

namespace Zorv {

// Follows whether the agent's own login session is the foreground one of its
// seat (a user switch), through logind. Without a login session it logs once
// and stays off.
class LoginSessionMonitor : public QObject
{
public:
    using Changed = std::function<void(bool active)>;

    explicit LoginSessionMonitor(Changed changed, QObject* parent = nullptr);
    ~LoginSessionMonitor() override;

    // False, logged, when there is nothing to follow.
    bool Start();

private:
    void SessionsChanged();
    bool IsActive() const;

    Changed changed_;
    QByteArray session_;
    sd_login_monitor* monitor_;
    QScopedPointer<QSocketNotifier> notifier_;
    bool active_;
};

} // namespace Zorv

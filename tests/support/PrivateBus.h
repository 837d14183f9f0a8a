#pragma once

#include <QProcess>
#include <QString>

namespace Zorv {
namespace Testing {

// A private dbus-daemon for one test, listening under the test's VELANTA_ROOT:
// anyone may own any name, send to anyone and listen in.
class PrivateBus
{
public:
    // kind: "session" or "system"; the socket's file name is the kind followed by "-bus".
    explicit PrivateBus(QString const& kind);
    ~PrivateBus();
    PrivateBus(PrivateBus const&) = delete;
    PrivateBus& operator=(PrivateBus const&) = delete;

    // The bus's address, empty when it did not start.
    QString const& GetAddress() const { return address_; }
    // Why it did not start.
    QString const& GetError() const { return error_; }

private:
    QProcess daemon_;
    QString address_;
    QString error_;
};

} // namespace Testing
} // namespace Zorv

/*
 * Writes a bus configuration under VELANTA_ROOT, starts dbus-daemon on it and keeps the address it
 * prints; the destructor stops the daemon. On failure the constructor returns with address_ empty,
 * and error_ holds the path it could not write or the daemon's error output.
 */
#include "tests/support/PrivateBus.h"

#include "tests/support/TestFiles.h"

namespace Zorv {
namespace Testing {

PrivateBus::PrivateBus(QString const& kind)
{
    QString const root = qEnvironmentVariable("VELANTA_ROOT");
    QString const config = root + "/" + kind + "-bus.conf";
    if (!WriteTestFile(config, "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                               " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                               "<busconfig><type>" +
                                   kind.toUtf8() + "</type><listen>unix:path=" + root.toUtf8() + "/" +
                                   kind.toUtf8() +
                                   "-bus</listen><auth>EXTERNAL</auth>"
                                   "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                                   "<allow receive_sender=\"*\"/><allow eavesdrop=\"true\"/><allow own=\"*\"/>"
                                   "</policy></busconfig>\n"))
    {
        error_ = "cannot write " + config;
        return;
    }
    // --nofork keeps the daemon this process's own child, so that terminate reaches it. The
    // printed address doubles as the sign that the bus is listening.
    daemon_.start("dbus-daemon", {"--config-file=" + config, "--nofork", "--print-address"});
    if (!daemon_.waitForReadyRead(10000))
    {
        error_ = QString::fromUtf8(daemon_.readAllStandardError());
        return;
    }
    address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
}

PrivateBus::~PrivateBus()
{
    daemon_.terminate();
    daemon_.waitForFinished(10000);
}

} // namespace Testing
} // namespace Zorv

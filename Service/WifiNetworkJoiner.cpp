#include "Service/WifiNetworkJoiner.h"

#include "Basis/System/Logger.h"
#include "Basis/System/NmcliCommand.h"

#include <QDir>
#include <QTemporaryFile>

namespace Zorv {

namespace {

// Beyond NetworkManager's own wait.
int const TimeLimitMilliseconds = (WifiNetworkJoiner::WAIT_SECONDS + 15) * 1000;

// A failure line is a sentence or two; a tool that floods is cut short.
int const MaxFailureTextBytes = 500;

char const* const WifiConnectionType = "802-11-wireless";

QStringList Adapter(QString const& adapterId)
{
    return adapterId.isEmpty() ? QStringList() : QStringList{"ifname", adapterId};
}

} // namespace

WifiNetworkJoiner::WifiNetworkJoiner() : stopping_(false), worker_("WifiNetworkJoiner") {}

WifiNetworkJoiner::~WifiNetworkJoiner()
{
    stopping_ = true;
    worker_.Dispose(false);
}

void WifiNetworkJoiner::Start(QString const& networkName, QString const& password, QString const& adapterId)
{
    WifiNetworkJoiner* self = this;
    worker_.InvokeNowOrAsync(System::Delegate<void()>([self, networkName, password, adapterId] {
        if (self->Join(networkName, password, adapterId))
            LOG_INFO("WifiNetworkJoiner: the Wi-Fi network \"" << networkName << "\" is joined");
    }));
}

bool WifiNetworkJoiner::RunTool(QStringList const& arguments, QByteArray* output)
{
    if (stopping_)
        return false;
    using System::NmcliCommand;
    NmcliCommand::Result const result = NmcliCommand::Run(
        arguments, TimeLimitMilliseconds, output ? NmcliCommand::Channels::Output : NmcliCommand::Channels::Merged,
        &stopping_);
    if (result.outcome == NmcliCommand::Outcome::NotStarted)
    {
        LOG_WARN("WifiNetworkJoiner: nmcli did not start: " << result.error);
        return false;
    }
    if (result.outcome == NmcliCommand::Outcome::Stopped || result.outcome == NmcliCommand::Outcome::TimedOut)
    {
        LOG_WARN("WifiNetworkJoiner: nmcli " << arguments.value(0)
                                             << (result.outcome == NmcliCommand::Outcome::Stopped
                                                     ? " stopped with the service"
                                                     : " ran out of time"));
        return false;
    }
    if (!result.Succeeded())
    {
        LOG_WARN("WifiNetworkJoiner: nmcli failed with "
                 << result.exitCode << ": " << QString::fromUtf8(result.output.left(MaxFailureTextBytes)).trimmed());
        return false;
    }
    if (output)
        *output = result.output;
    return true;
}

bool WifiNetworkJoiner::HasWifiConnection(QString const& networkName)
{
    QByteArray listing;
    if (!RunTool({"--terse", "--fields", "NAME,TYPE", "connection", "show"}, &listing))
        return false;
    for (QString const& line : System::NmcliCommand::SplitRecords(listing))
    {
        QStringList const fields = System::NmcliCommand::SplitTerseLine(line);
        if (fields.size() == 2 && fields[0] == networkName && fields[1] == WifiConnectionType)
            return true;
    }
    return false;
}

bool WifiNetworkJoiner::Join(QString const& networkName, QString const& password, QString const& adapterId)
{
    bool const known = HasWifiConnection(networkName);
    QString const wait = QString::number(WAIT_SECONDS);
    if (!known && password.isEmpty())
        return RunTool(QStringList{"--wait", wait, "device", "wifi", "connect", networkName} + Adapter(adapterId));
    QStringList const up{"--wait", wait, "connection", "up", "id", networkName};
    if (password.isEmpty())
        return RunTool(up);
    // QTemporaryFile is created 0600.
    QTemporaryFile secrets(QDir::tempPath() + "/velanta-wifi-XXXXXX");
    if (!secrets.open())
    {
        LOG_WARN("WifiNetworkJoiner: no private file for the password: " << secrets.errorString());
        return false;
    }
    secrets.write("802-11-wireless-security.psk:" + password.toUtf8() + '\n');
    secrets.flush();
    if (!known && !RunTool(QStringList{"connection", "add", "type", "wifi", "con-name", networkName, "ssid",
                                       networkName, "wifi-sec.key-mgmt", "wpa-psk"} +
                           Adapter(adapterId)))
        return false;
    return RunTool(up + QStringList{"passwd-file", secrets.fileName()});
}

} // namespace Zorv

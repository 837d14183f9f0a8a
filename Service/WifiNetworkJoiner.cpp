#include "Service/WifiNetworkJoiner.h"

#include "Basis/System/ChildProcess.h"
#include "Basis/System/Logger.h"
#include "Basis/System/RuntimePaths.h"

#include <QDir>
#include <QTemporaryFile>

namespace Zorv {

namespace {

// Beyond NetworkManager's own wait.
int const TimeLimitMilliseconds = (WifiNetworkJoiner::WAIT_SECONDS + 15) * 1000;

bool RunTool(QStringList const& arguments)
{
    System::ChildProcess tool;
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.start(WifiNetworkJoiner::GetToolPath(), arguments);
    if (!tool.waitForStarted(TimeLimitMilliseconds))
    {
        LOG_WARN("WifiNetworkJoiner: nmcli did not start: " << tool.errorString());
        return false;
    }
    if (!tool.waitForFinished(TimeLimitMilliseconds))
    {
        tool.kill();
        tool.waitForFinished();
        LOG_WARN("WifiNetworkJoiner: nmcli " << arguments.value(0) << " ran out of time");
        return false;
    }
    if (tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
    {
        LOG_WARN("WifiNetworkJoiner: nmcli failed with " << tool.exitCode() << ": "
                                                         << QString::fromLocal8Bit(tool.readAll()).trimmed());
        return false;
    }
    return true;
}

QStringList Adapter(QString const& adapterId)
{
    return adapterId.isEmpty() ? QStringList() : QStringList{"ifname", adapterId};
}

} // namespace

QString WifiNetworkJoiner::GetToolPath()
{
    return System::RuntimePaths::GetRoot() + "/usr/bin/nmcli";
}

bool WifiNetworkJoiner::Join(QString const& networkName, QString const& password, QString const& adapterId)
{
    QString const wait = QString::number(WAIT_SECONDS);
    if (password.isEmpty())
        return RunTool(QStringList{"--wait", wait, "device", "wifi", "connect", networkName} + Adapter(adapterId));
    // QTemporaryFile is created 0600.
    QTemporaryFile secrets(QDir::tempPath() + "/velanta-wifi-XXXXXX");
    if (!secrets.open())
    {
        LOG_WARN("WifiNetworkJoiner: no private file for the password: " << secrets.errorString());
        return false;
    }
    secrets.write("802-11-wireless-security.psk:" + password.toUtf8() + '\n');
    secrets.flush();
    return RunTool(QStringList{"connection", "add", "type", "wifi", "con-name", networkName, "ssid", networkName,
                               "wifi-sec.key-mgmt", "wpa-psk"} +
                   Adapter(adapterId)) &&
           RunTool({"--wait", wait, "connection", "up", "id", networkName, "passwd-file", secrets.fileName()});
}

} // namespace Zorv

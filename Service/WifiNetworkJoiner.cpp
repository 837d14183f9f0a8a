#include "Service/WifiNetworkJoiner.h"

#include "Basis/System/ChildProcess.h"
#include "Basis/System/Logger.h"
#include "Basis/System/RuntimePaths.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryFile>

namespace Zorv {

namespace {

// Beyond NetworkManager's own wait.
int const TimeLimitMilliseconds = (WifiNetworkJoiner::WAIT_SECONDS + 15) * 1000;
// How soon a running tool sees that the service stops.
int const StopCheckMilliseconds = 100;

char const* const WifiConnectionType = "802-11-wireless";

QStringList Adapter(QString const& adapterId)
{
    return adapterId.isEmpty() ? QStringList() : QStringList{"ifname", adapterId};
}

// The fields of one line of nmcli's terse output: ':' separates them, and a
// backslash escapes ':' and itself inside a value.
QStringList TerseFields(QString const& line)
{
    QStringList fields{QString()};
    for (int i = 0; i < line.size(); ++i)
    {
        if (line[i] == '\\' && i + 1 < line.size())
            fields.last() += line[++i];
        else if (line[i] == ':')
            fields << QString();
        else
            fields.last() += line[i];
    }
    return fields;
}

} // namespace

WifiNetworkJoiner::WifiNetworkJoiner() : stopping_(false), worker_("WifiNetworkJoiner") {}

WifiNetworkJoiner::~WifiNetworkJoiner()
{
    stopping_ = true;
    worker_.Dispose(false);
}

QString WifiNetworkJoiner::GetToolPath()
{
    return System::RuntimePaths::GetRoot() + "/usr/bin/nmcli";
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
    System::ChildProcess tool;
    tool.setProcessChannelMode(output ? QProcess::SeparateChannels : QProcess::MergedChannels);
    tool.start(GetToolPath(), arguments);
    if (!tool.waitForStarted(TimeLimitMilliseconds))
    {
        LOG_WARN("WifiNetworkJoiner: nmcli did not start: " << tool.errorString());
        return false;
    }
    QElapsedTimer running;
    running.start();
    while (!tool.waitForFinished(StopCheckMilliseconds) && tool.state() != QProcess::NotRunning)
    {
        if (stopping_ || running.hasExpired(TimeLimitMilliseconds))
        {
            tool.kill();
            tool.waitForFinished();
            LOG_WARN("WifiNetworkJoiner: nmcli " << arguments.value(0) << (stopping_ ? " stopped with the service"
                                                                                       : " ran out of time"));
            return false;
        }
    }
    if (tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
    {
        LOG_WARN("WifiNetworkJoiner: nmcli failed with " << tool.exitCode() << ": "
                                                         << QString::fromLocal8Bit(tool.readAllStandardOutput() +
                                                                                   tool.readAllStandardError())
                                                                .trimmed());
        return false;
    }
    if (output)
        *output = tool.readAllStandardOutput();
    return true;
}

bool WifiNetworkJoiner::HasWifiConnection(QString const& networkName)
{
    QByteArray listing;
    if (!RunTool({"--terse", "--fields", "NAME,TYPE", "connection", "show"}, &listing))
        return false;
    for (QString const& line : QString::fromUtf8(listing).split('\n', Qt::SkipEmptyParts))
    {
        QStringList const fields = TerseFields(line);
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

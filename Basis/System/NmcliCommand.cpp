#include "Basis/System/NmcliCommand.h"

#include "Basis/System/ChildProcess.h"
#include "Basis/System/RuntimePaths.h"

#include <QElapsedTimer>
#include <QProcessEnvironment>

namespace Zorv {
namespace System {

namespace {

// How soon a silent tool sees its time limit or the caller's stop flag.
int const CheckMilliseconds = 100;

// Only what the tool needs: its own helpers on the usual path, messages in the
// C locale (the parsing reads English keywords), and the system bus where a
// container names it elsewhere.
QProcessEnvironment MinimalEnvironment()
{
    QProcessEnvironment environment;
    environment.insert("PATH", "/usr/sbin:/usr/bin:/sbin:/bin");
    environment.insert("LC_ALL", "C");
    QByteArray const systemBus = qgetenv("DBUS_SYSTEM_BUS_ADDRESS");
    if (!systemBus.isEmpty())
        environment.insert("DBUS_SYSTEM_BUS_ADDRESS", QString::fromLocal8Bit(systemBus));
    return environment;
}

// Appends what has arrived; false when the output has grown past its bound.
bool Collect(QProcess& tool, QByteArray& output)
{
    QByteArray const arrived = tool.read(NmcliCommand::MAX_OUTPUT_BYTES + 1 - output.size());
    output += arrived;
    return output.size() <= NmcliCommand::MAX_OUTPUT_BYTES;
}

void End(QProcess& tool)
{
    tool.kill();
    tool.waitForFinished(-1);
}

} // namespace

QString NmcliCommand::GetToolPath()
{
    return RuntimePaths::GetRoot() + "/usr/bin/nmcli";
}

NmcliCommand::Result NmcliCommand::Run(QStringList const& arguments, int timeLimitMilliseconds, Channels channels,
                                       std::atomic<bool> const* stop)
{
    Result result;
    ChildProcess tool;
    tool.setProcessEnvironment(MinimalEnvironment());
    tool.setStandardInputFile(QProcess::nullDevice());
    if (channels == Channels::Merged)
        tool.setProcessChannelMode(QProcess::MergedChannels);
    else
        tool.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer running;
    running.start();
    tool.start(GetToolPath(), arguments, QIODevice::ReadOnly);
    // A program that cannot start says so at once; a slow start counts towards the limit.
    if (!tool.waitForStarted(-1))
    {
        result.error = tool.errorString();
        End(tool);
        return result;
    }
    for (;;)
    {
        bool const arrived = tool.waitForReadyRead(CheckMilliseconds);
        if (!Collect(tool, result.output))
        {
            result.output.chop(result.output.size() - MAX_OUTPUT_BYTES);
            result.outcome = Outcome::TooMuchOutput;
            break;
        }
        if (!arrived && tool.state() == QProcess::NotRunning)
        {
            result.outcome = tool.exitStatus() == QProcess::NormalExit ? Outcome::Exited : Outcome::Crashed;
            result.exitCode = tool.exitCode();
            return result;
        }
        if (stop != nullptr && *stop)
        {
            result.outcome = Outcome::Stopped;
            break;
        }
        if (running.hasExpired(timeLimitMilliseconds))
        {
            result.outcome = Outcome::TimedOut;
            break;
        }
    }
    End(tool);
    return result;
}

QStringList NmcliCommand::SplitTerseLine(QString const& line)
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

} // namespace System
} // namespace Zorv

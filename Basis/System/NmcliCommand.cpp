#include "Basis/System/NmcliCommand.h"

#include "Basis/System/ChildProcess.h"
#include "Basis/System/RuntimePaths.h"

#include <QElapsedTimer>
#include <QProcessEnvironment>
#include <algorithm>

namespace Zorv {
namespace System {

namespace {

// How soon a silent tool sees its time limit or the caller's stop flag.
int const CheckMilliseconds = 100;

// Only what the tool needs: its own helpers on the usual path, messages in the
// C locale (the parsing reads English keywords) with UTF-8 characters (in the
// plain C locale every non-ASCII character of a name comes out as "?"), and
// the system bus where a container names it elsewhere.
QProcessEnvironment MinimalEnvironment()
{
    QProcessEnvironment environment;
    environment.insert("PATH", "/usr/sbin:/usr/bin:/sbin:/bin");
    environment.insert("LC_ALL", "C.UTF-8");
    QByteArray const systemBus = qgetenv("DBUS_SYSTEM_BUS_ADDRESS");
    if (!systemBus.isEmpty())
        environment.insert("DBUS_SYSTEM_BUS_ADDRESS", QString::fromLocal8Bit(systemBus));
    return environment;
}

// Appends what has arrived, asking no more than that (a read takes a block
// of the size it is asked for); false when the output has grown past its bound.
bool Collect(QProcess& tool, QByteArray& output)
{
    qint64 const wanted = std::min<qint64>(tool.bytesAvailable(), NmcliCommand::MAX_OUTPUT_BYTES + 1 - output.size());
    if (wanted > 0)
        output += tool.read(wanted);
    return output.size() <= NmcliCommand::MAX_OUTPUT_BYTES;
}

// The length of the UTF-8 sequence at the position, 0 when none begins there
// (overlong forms, surrogates and code points past U+10FFFF included).
int Utf8SequenceLength(QByteArray const& bytes, int at)
{
    auto const byte = [&bytes](int i) { return static_cast<unsigned char>(bytes.at(i)); };
    unsigned char const lead = byte(at);
    if (lead < 0x80)
        return 1;
    int const length = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                       : lead >= 0xF0 && lead <= 0xF4                                   ? 4
                                                                                        : 0;
    if (length == 0 || at + length > bytes.size())
        return 0;
    for (int i = 1; i < length; ++i)
    {
        if ((byte(at + i) & 0xC0) != 0x80)
            return 0;
    }
    unsigned char const second = byte(at + 1);
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) || (lead == 0xF0 && second < 0x90) ||
        (lead == 0xF4 && second > 0x8F))
        return 0;
    return length;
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

QString NmcliCommand::DecodeOutput(QByteArray const& output)
{
    QString text;
    text.reserve(output.size());
    for (int at = 0; at < output.size();)
    {
        int const length = Utf8SequenceLength(output, at);
        if (length == 0)
        {
            text += QChar(0xDC00 + static_cast<unsigned char>(output.at(at)));
            ++at;
            continue;
        }
        text += QString::fromUtf8(output.constData() + at, length);
        at += length;
    }
    return text;
}

QStringList NmcliCommand::SplitRecords(QByteArray const& output)
{
    return DecodeOutput(output).split('\n', Qt::SkipEmptyParts);
}

} // namespace System
} // namespace Zorv

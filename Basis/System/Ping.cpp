#include "Basis/System/Ping.h"

#include "Basis/System/ChildProcess.h"
#include "Basis/System/Environment.h"
#include "Basis/System/Logger.h"
#include "Basis/System/Type.h"

#include <QRegularExpression>

namespace Zorv {
namespace System {

namespace {

// Beyond the reply wait, time for name resolution and the tool's own start.
int const ToolGraceMilliseconds = 10000;

// The tool takes whole seconds; a partial second is rounded up so it never waits less.
int WaitSeconds(unsigned short waitTime)
{
    return qMax(1, (waitTime + 999) / 1000);
}

} // namespace

Ping::Ping(QString const& host, unsigned short waitTime) : roundTripTime_(INVALID_PING_RTT), status_(STATUS_NOT_RUN)
{
    Run(host, waitTime);
}

bool Ping::IsAcceptableHost(QString const& host)
{
    // Names, IPv4 and IPv6 addresses (with a zone after '%').
    static QRegularExpression const pattern("^[A-Za-z0-9_:][A-Za-z0-9._:%-]{0,252}$");
    return pattern.match(host).hasMatch();
}

void Ping::Run(QString const& host, unsigned short waitTime)
{
    uint32_t const start = Environment::GetTickCount();
    status_ = STATUS_FAILED;
    // No address to ping, as on a link without a gateway: nothing is run or reported.
    if (host.isEmpty())
        return;
    if (!IsAcceptableHost(host))
    {
        LOG_WARN(Type::GetShortName<Ping>() << ": refused host " << host.left(64));
        return;
    }
    QString const seconds = QString::number(WaitSeconds(waitTime));
    ChildProcess tool;
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.setStandardOutputFile(QProcess::nullDevice());
    tool.start("ping", {"-c", "1", "-q", "-s", "32", "-W", seconds, "--", host}, QIODevice::ReadOnly);
    if (!tool.waitForStarted(ToolGraceMilliseconds))
    {
        LOG_ERROR(Type::GetShortName<Ping>() << ": cannot run ping: " << tool.errorString());
        return;
    }
    if (!tool.waitForFinished(WaitSeconds(waitTime) * 1000 + ToolGraceMilliseconds))
    {
        LOG_WARN(Type::GetShortName<Ping>() << ": ping of " << host << " took too long and was stopped");
        tool.kill();
        tool.waitForFinished(ToolGraceMilliseconds);
        return;
    }
    if (tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        return;
    uint32_t const elapsed = Environment::GetTickCount() - start;
    // A run longer than the field can hold reads as the longest real time, not a wrapped one.
    roundTripTime_ = static_cast<uint16_t>(qMin<uint32_t>(elapsed, MAX_PING_RTT));
    status_ = STATUS_SUCCEEDED;
}

} // namespace System
} // namespace Zorv

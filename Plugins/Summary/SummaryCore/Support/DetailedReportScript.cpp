#include "Plugins/Summary/SummaryCore/Support/DetailedReportScript.h"

#include "Basis/System/ChildProcess.h"
#include "Basis/System/Logger.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <sys/stat.h>

namespace Zorv {
namespace Support {

namespace {

// How long a cancelled script may go on before the run notices and kills it:
// short beside the user's reaction, long enough to keep the waiting thread idle.
int const CancelCheckMilliseconds = 50;
// The longest host name DNS allows; its labels are at most 63 characters.
int const MaxHostNameLength = 253;
int const MaxLabelLength = 63;

// The output holds the subscriber's identities: nothing the script makes may
// be readable by another user.
class PrivateFilesProcess : public System::ChildProcess
{
protected:
    void setupChildProcess() override
    {
        ChildProcess::setupChildProcess();
        ::umask(S_IRWXG | S_IRWXO);
    }
};

QString AcceptedHost(QString const& host, char const* what)
{
    if (host.isEmpty() || DetailedReportScript::IsHostName(host))
        return host;
    LOG_WARN("DetailedReportScript: the " << what << " host is not a host name; the script's default is used");
    return QString();
}

// False when the script was cancelled or overran the limit; it is then killed.
bool WaitForEnd(QProcess& process, int timeLimit, std::atomic<bool> const& canceled)
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (!process.waitForFinished(CancelCheckMilliseconds))
    {
        if (process.state() == QProcess::NotRunning)
            return true;
        if (canceled || elapsed.elapsed() >= timeLimit)
        {
            process.kill();
            process.waitForFinished(-1);
            return false;
        }
    }
    return true;
}

} // namespace

DetailedReportScript::DetailedReportScript(QString const& folder, Options const& options)
    : folder_(folder), options_(options)
{
    options_.operatorHost = AcceptedHost(options.operatorHost, "operator's");
    options_.referenceHost = AcceptedHost(options.referenceHost, "reference");
}

QString DetailedReportScript::OutputPath(int outputIndex) const
{
    return folder_ + "/netinfo" + QString::number(outputIndex) + ".txt";
}

bool DetailedReportScript::IsHostName(QString const& text)
{
    static QRegularExpression const label(
        QString("^[A-Za-z0-9]([A-Za-z0-9-]{0,%1}[A-Za-z0-9])?$").arg(MaxLabelLength - 2));
    if (text.isEmpty() || text.size() > MaxHostNameLength)
        return false;
    for (QString const& part : text.split('.'))
        if (!label.match(part).hasMatch())
            return false;
    return true;
}

void DetailedReportScript::Cancel()
{
    canceled_ = true;
}

QString DetailedReportScript::Run(QString const& scriptText, int outputIndex)
{
    QString const output = OutputPath(outputIndex);
    // An earlier run's file must never pass for this run's output.
    QFile::remove(output);
    if (canceled_)
        return QString();

    PrivateFilesProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.setWorkingDirectory(folder_);
    process.start(options_.interpreter,
                  {"-s", "--", output, options_.operatorHost, options_.referenceHost}, QIODevice::ReadWrite);
    if (!process.waitForStarted(-1))
    {
        LOG_WARN("DetailedReportScript: the interpreter " << options_.interpreter << " did not start: "
                                                          << process.errorString() << "; no detailed part");
        return QString();
    }
    process.write(scriptText.toUtf8());
    while (process.bytesToWrite() > 0 && process.waitForBytesWritten(-1))
    {
    }
    process.closeWriteChannel();

    if (!WaitForEnd(process, options_.timeLimitMilliseconds, canceled_))
    {
        LOG_WARN("DetailedReportScript: the script was " << (canceled_ ? "cancelled" : "stopped at its time limit")
                                                         << "; no detailed part");
        return QString();
    }
    if (process.exitStatus() != QProcess::NormalExit)
    {
        LOG_WARN("DetailedReportScript: the script crashed; no detailed part");
        return QString();
    }
    QFile file(output);
    if (!file.open(QIODevice::ReadOnly))
    {
        LOG_WARN("DetailedReportScript: the script's output cannot be read: " << file.errorString()
                                                                              << "; no detailed part");
        return QString();
    }
    return QString::fromLocal8Bit(file.readAll());
}

} // namespace Support
} // namespace Zorv

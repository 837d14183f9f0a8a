#include "FixAssist/Support/TroubleshootHelper.h"

#include "Basis/System/ChildProcess.h"
#include "Basis/System/Logger.h"
#include "Basis/System/RuntimePaths.h"
#include "FixAssist/TroubleshooterSettings.h"

#include <QTimer>

namespace Zorv {
namespace Support {

char const* const TroubleshootHelper::ROOT_RUNNER = "FixAssistRootRunner";

QStringList const& TroubleshootHelper::GetContextNames()
{
    static QStringList const names{"QJZ_IMEI",       "QJZ_ICCID",       "QJZ_IMSI",
                                   "QJZ_IP_ADDRESS", "QJZ_MAC_ADDRESS", "QJZ_BASESTATION_ID"};
    return names;
}

namespace {

// How long a run ended at quit may take to go: it was sent SIGKILL.
int const END_AT_QUIT_WAIT_MILLISECONDS = 1000;

class CommandRun : public System::ChildProcess
{
public:
    QString shownProgram;
};

} // namespace

TroubleshootHelper::TroubleshootHelper(QObject* parent) : QObject(parent) {}

TroubleshootHelper::~TroubleshootHelper()
{
    EndAll();
}

bool TroubleshootHelper::Prepare(QString const& command, bool runAsAdmin, QMap<QString, QString> const& context,
                                 QString const& workingDirectory, Invocation* invocation)
{
    QStringList words = QProcess::splitCommand(command);
    if (words.isEmpty())
        return false;
    QProcessEnvironment variables;
    for (auto entry = context.cbegin(); entry != context.cend(); ++entry)
    {
        QString const name = entry.key().toUpper();
        if (GetContextNames().contains(name))
            variables.insert(name, entry.value());
        else
            LOG_WARN("TroubleshootHelper: the context name '" << name << "' is not one of the context's: dropped");
    }
    invocation->context = variables;
    invocation->workingDirectory = workingDirectory;
    if (!runAsAdmin)
    {
        invocation->program = words.takeFirst();
        invocation->arguments = words;
        return true;
    }
    invocation->program = System::RuntimePaths::GetPkexecPath();
    invocation->arguments = QStringList{System::RuntimePaths::GetInstallDirectory() + "/" + ROOT_RUNNER,
                                        "--directory", workingDirectory, "--"};
    invocation->arguments << words;
    for (QString const& name : variables.keys())
        invocation->standardInput += (name + '=' + variables.value(name)).toUtf8() + '\0';
    return true;
}

bool TroubleshootHelper::RunCmd(QString const& command, bool runAsAdmin, QMap<QString, QString> const& context,
                                QString const& workingDirectory)
{
    Invocation invocation;
    if (!Prepare(command, runAsAdmin, context, workingDirectory, &invocation))
    {
        LOG_ERROR("TroubleshootHelper: the command '" << command << "' names no program");
        return false;
    }
    auto* run = new CommandRun;
    run->setParent(this);
    run->shownProgram = invocation.program;
    run->setProgram(invocation.program);
    run->setArguments(invocation.arguments);
    run->setWorkingDirectory(invocation.workingDirectory);
    // pkexec drops the environment: a root run gets the context on its input alone.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!runAsAdmin)
        environment.insert(invocation.context);
    run->setProcessEnvironment(environment);
    // Its output is the user's, on FixAssist's own streams; the log never holds it.
    run->setProcessChannelMode(QProcess::ForwardedChannels);

    int const limit = TroubleshooterSettings::GetCommandTimeLimitMilliseconds();
    auto* deadline = new QTimer(run);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, run, [run, limit] {
        LOG_ERROR("TroubleshootHelper: '" << run->shownProgram << "' ran longer than " << limit / 1000
                                          << " s and is ended");
        run->kill();
    });
    connect(run, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this,
            [this, run, deadline](int exitCode, QProcess::ExitStatus status) {
                bool const overran = !deadline->isActive();
                deadline->stop();
                int const code = status == QProcess::NormalExit && !overran ? exitCode : -1;
                LOG_INFO("TroubleshootHelper: '" << run->shownProgram << "' ended with exit code " << code);
                run->deleteLater();
                emit RunEnded(run->shownProgram, code);
            });
    LOG_INFO("TroubleshootHelper: starting '" << command << "'" << (runAsAdmin ? " as root" : "") << " with "
                                              << invocation.context.keys().size() << " context values");
    connect(run, &QProcess::errorOccurred, this, [this, run](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        LOG_ERROR("TroubleshootHelper: cannot start '" << run->shownProgram << "': " << run->errorString());
        run->deleteLater();
        emit RunEnded(run->shownProgram, -1);
    });
    deadline->start(limit);
    run->start();
    // Kept until the program starts, then written; the end of input ends the context.
    run->write(invocation.standardInput);
    run->closeWriteChannel();
    return true;
}

int TroubleshootHelper::GetRunningCount() const
{
    int count = 0;
    for (CommandRun* run : findChildren<CommandRun*>(QString(), Qt::FindDirectChildrenOnly))
        count += run->state() != QProcess::NotRunning ? 1 : 0;
    return count;
}

void TroubleshootHelper::EndAll()
{
    for (CommandRun* run : findChildren<CommandRun*>(QString(), Qt::FindDirectChildrenOnly))
    {
        if (run->state() == QProcess::NotRunning)
            continue;
        LOG_WARN("TroubleshootHelper: '" << run->shownProgram << "' is still running at quit and is ended");
        run->disconnect(this);
        run->kill();
        run->waitForFinished(END_AT_QUIT_WAIT_MILLISECONDS);
    }
}

} // namespace Support
} // namespace Zorv

#include "Basis/System/DesktopLaunch.h"

#include "Basis/System/DetachedProgram.h"
#include "Basis/System/Logger.h"

#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <sys/wait.h>

namespace Zorv {
namespace System {

namespace {

// The freedesktop opener: it hands the address to the handler the user chose.
QString const UrlOpener = QStringLiteral("xdg-open");

// The opener for ADDRESS; its failure is logged with AFTERWARDS appended.
bool StartOpener(QString const& address, QString const& afterwards)
{
    // The opener says by its exit code that it found no handler; it is waited
    // for off this thread and never stopped, as it may run as the browser itself.
    QString const opener = QStandardPaths::findExecutable(UrlOpener);
    if (!opener.isEmpty() && StartDetachedProgram(opener, {address}, [afterwards](int status) {
            if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
                LOG_ERROR("DesktopLaunch: " << UrlOpener << " exited with code " << WEXITSTATUS(status) << afterwards);
            else if (WIFSIGNALED(status))
                LOG_ERROR("DesktopLaunch: " << UrlOpener << " ended by signal " << WTERMSIG(status) << afterwards);
        }))
        return true;
    LOG_ERROR("DesktopLaunch: cannot start the program '" << UrlOpener << "'" << afterwards);
    return false;
}

} // namespace

bool DesktopLaunch::Start(QString const& program, QStringList const& arguments)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    if (!program.isEmpty() && process.startDetached())
        return true;
    LOG_ERROR("DesktopLaunch: cannot start the program '" << program << "'");
    return false;
}

bool DesktopLaunch::OpenUrl(QUrl const& url)
{
    // An address without a scheme would reach the opener as a word of its own,
    // an option among them. The address itself is not logged: a status link
    // carries the modem's identities.
    if (!url.isValid() || url.isRelative())
    {
        LOG_ERROR("DesktopLaunch: " << UrlOpener << " is not started for an address without a scheme");
        return false;
    }
    return StartOpener(url.toString(QUrl::FullyEncoded), QString());
}

bool DesktopLaunch::OpenFile(QString const& path)
{
    return StartOpener(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded),
                       "; nothing shows the file, which is at " + path);
}

} // namespace System
} // namespace Zorv

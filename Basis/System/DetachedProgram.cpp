#include "Basis/System/DetachedProgram.h"

#include "Basis/System/Logger.h"
#include "Basis/System/ProgramSpawn.h"

#include <QFile>
#include <QVector>

#include <cerrno>
#include <cstring>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace Zorv {
namespace System {

bool StartDetachedProgram(QString const& program, QStringList const& arguments,
                          std::function<void(int waitStatus)> const& ended)
{
    QList<QByteArray> words{QFile::encodeName(program)};
    for (QString const& argument : arguments)
        words << argument.toLocal8Bit();
    QVector<char*> argv;
    for (QByteArray& word : words)
        argv << word.data();
    argv << nullptr;
    pid_t pid = 0;
    int const error = SpawnProgram(pid, argv.first(), argv.data(), environ, SpawnGroup::OwnSession);
    if (error != 0)
    {
        LOG_ERROR("Cannot start " << program << ": " << std::strerror(error));
        return false;
    }
    std::thread([pid, ended] {
        int status = 0;
        int result = 0;
        while ((result = ::waitpid(pid, &status, 0)) < 0 && errno == EINTR)
        {
        }
        if (result == pid && ended)
            ended(status);
    }).detach();
    return true;
}

} // namespace System
} // namespace Zorv

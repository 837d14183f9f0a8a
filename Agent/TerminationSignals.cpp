#include "Agent/TerminationSignals.h"

#include "Basis/System/Logger.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace Zorv {

namespace {

int signalPipe[2] = {-1, -1};

void NoteSignal(int number)
{
    int const saved = errno;
    char const byte = static_cast<char>(number);
    ssize_t const written = ::write(signalPipe[1], &byte, 1);
    static_cast<void>(written);
    errno = saved;
}

} // namespace

bool TerminationSignals::Install()
{
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    struct sigaction action = {};
    action.sa_handler = &NoteSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    return ::sigaction(SIGTERM, &action, nullptr) == 0 && ::sigaction(SIGINT, &action, nullptr) == 0;
}

TerminationSignals::TerminationSignals(QCoreApplication* application, char const* program)
    : QObject(application), application_(application), program_(program),
      notifier_(new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this))
{
    connect(notifier_, &QSocketNotifier::activated, this, &TerminationSignals::ReadSignal);
}

void TerminationSignals::ReadSignal()
{
    char byte = 0;
    while (::read(signalPipe[0], &byte, 1) == 1)
        LOG_INFO(program_ << ": " << (byte == SIGTERM ? "SIGTERM" : "SIGINT") << " received, closing");
    application_->quit();
}

} // namespace Zorv

/*
 * Runs one fake modem per object and talks to it over a Unix socket, one request and its answer at
 * a time. The constructor starts the program, reads its port lines until "ready" and only then
 * connects; without that connection Control answers with an error line of its own. Do, GetJournal,
 * Await and Stop all go through Control. Calls wait on the caller's thread.
 */
#include "tests/support/FakeModemProcess.h"

#include "Basis/System/RuntimePaths.h"
#include "tests/support/TestRoot.h"

#include <QFile>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace Zorv {
namespace Testing {

namespace {

int const StartMilliseconds = 30000;
int const AnswerMilliseconds = 30000;

int ConnectControl(QString const& path)
{
    int const fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    QByteArray const name = QFile::encodeName(path);
    if (fd < 0 || name.size() >= static_cast<int>(sizeof address.sun_path))
        return -1;
    // The length check leaves a zero byte after the path, as the address was zeroed: of the 108
    // bytes sun_path has on Linux, a path may fill 107.
    std::memcpy(address.sun_path, name.constData(), static_cast<size_t>(name.size()));
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
    {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool IsFinalLine(QByteArray const& line)
{
    // "OK" must be the whole line, so "OK 3" is ordinary content, while anything that begins with
    // "ERROR" ends the answer.
    return line == "OK" || line.startsWith("ERROR");
}

} // namespace

FakeModemProcess::FakeModemProcess(QString const& family, QStringList const& extraArguments) : control_(-1)
{
    // Numbers the folders modem1, modem2 and so on, so that several modems under one root do not
    // share links or a socket.
    static std::atomic<int> counter{0};
    folder_ = System::RuntimePaths::GetRoot() + "/modem" + QString::number(++counter);
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(GetBuildBinaryDirectory() + "/FakeModem",
                   QStringList{"--family", family, "--folder", folder_} + extraArguments);
    QByteArray output;
    // The output is gathered because "ready" may arrive in pieces. The limit applies to each wait,
    // not to the whole start, and the loop also ends when the program exits.
    while (!output.contains("ready\n") && process_.waitForReadyRead(StartMilliseconds))
        output += process_.readAll();
    for (QByteArray const& line : output.split('\n'))
    {
        // "<role> <link> -> <device>"
        int const arrow = line.indexOf(" -> ");
        // In "at /r/at -> /dev/pts/3" the first space is at 2 and the arrow at 8, so the role is
        // "at" and the link is the 5 characters from 3, "/r/at".
        if (arrow > 0)
            ports_[QString::fromUtf8(line.left(line.indexOf(' ')))] =
                QString::fromUtf8(line.mid(line.indexOf(' ') + 1, arrow - line.indexOf(' ') - 1));
    }
    if (output.contains("ready\n"))
        control_ = ConnectControl(folder_ + "/control");
}

FakeModemProcess::~FakeModemProcess()
{
    Stop();
}

QStringList FakeModemProcess::Control(QString const& line)
{
    if (control_ < 0)
        return {"ERROR the fake modem is not running"};
    QByteArray const request = line.toUtf8() + "\n";
    // MSG_NOSIGNAL turns a closed connection into an error return; otherwise SIGPIPE could end the
    // test process.
    if (::send(control_, request.constData(), static_cast<size_t>(request.size()), MSG_NOSIGNAL) != request.size())
        return {"ERROR cannot send to the fake modem"};
    QByteArray received;
    QStringList answer;
    for (;;)
    {
        // Lines already received are used up before reading again, since one read may bring
        // several lines or only part of one.
        int const end = received.indexOf('\n');
        if (end >= 0)
        {
            QByteArray const answerLine = received.left(end);
            received.remove(0, end + 1);
            answer.append(QString::fromUtf8(answerLine));
            if (IsFinalLine(answerLine))
                return answer;
            continue;
        }
        pollfd descriptor{control_, POLLIN, 0};
        char buffer[4096];
        ssize_t count = -1;
        if (::poll(&descriptor, 1, AnswerMilliseconds) == 1)
            count = ::recv(control_, buffer, sizeof buffer, 0);
        // Covers a timeout, a read error and a closed connection (0). Lines that came before stay
        // in the answer, ahead of the error.
        if (count <= 0)
            return answer << "ERROR no answer from the fake modem";
        received.append(buffer, static_cast<int>(count));
    }
}

bool FakeModemProcess::Do(QString const& line)
{
    // Control returns at least one line on every path, so last() has something to read.
    return Control(line).last() == "OK";
}

QStringList FakeModemProcess::GetJournal()
{
    QStringList commands;
    for (QString const& entry : Control("journal"))
    {
        if (entry.startsWith("at "))
            commands.append(entry.mid(3));
    }
    return commands;
}

bool FakeModemProcess::Await(QString const& commandPattern, int timeoutMilliseconds)
{
    // A timeout at or above AnswerMilliseconds can fail on the socket wait first.
    return Do(QString("await %1 %2").arg(commandPattern).arg(timeoutMilliseconds));
}

int FakeModemProcess::Stop()
{
    // Makes a repeated call harmless, such as the destructor's after a test has stopped the modem
    // itself.
    if (process_.state() == QProcess::NotRunning)
        return process_.exitCode();
    if (control_ >= 0)
    {
        Control("quit");
        ::close(control_);
        control_ = -1;
    }
    // Without a control connection no "quit" was sent, so a program that does not end by itself is
    // killed after this wait.
    if (!process_.waitForFinished(StartMilliseconds))
    {
        process_.kill();
        process_.waitForFinished();
    }
    return process_.exitCode();
}

} // namespace Testing
} // namespace Zorv

#include "tools/FakeModem/ControlClient.h"

#include <QLocalSocket>
#include <cstdio>

namespace Zorv {
namespace Tools {

namespace {

// An "await" line may wait as long as it names; this only ends a dead modem's wait.
int const AnswerMilliseconds = 600000;
int const ConnectMilliseconds = 10000;

bool IsFinalLine(QByteArray const& line)
{
    return line == "OK" || line.startsWith("ERROR");
}

// True when the answer ends in OK; every answer line is printed on the way.
bool Ask(QLocalSocket& socket, QString const& line)
{
    socket.write(line.toUtf8() + '\n');
    if (!socket.waitForBytesWritten(ConnectMilliseconds))
    {
        std::fprintf(stderr, "FakeModem: cannot send to the fake modem: %s\n", qPrintable(socket.errorString()));
        return false;
    }
    for (;;)
    {
        while (socket.canReadLine())
        {
            QByteArray const answer = socket.readLine().trimmed();
            std::printf("%s\n", answer.constData());
            if (IsFinalLine(answer))
                return answer == "OK";
        }
        if (!socket.waitForReadyRead(AnswerMilliseconds))
        {
            std::fprintf(stderr, "FakeModem: no answer from the fake modem: %s\n", qPrintable(socket.errorString()));
            return false;
        }
    }
}

} // namespace

int SendControlLines(QString const& socketPath, QStringList const& lines)
{
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(ConnectMilliseconds))
    {
        std::fprintf(stderr, "FakeModem: cannot reach %s: %s\n", qPrintable(socketPath),
                     qPrintable(socket.errorString()));
        return 1;
    }
    for (QString const& line : lines)
    {
        bool const answeredOk = Ask(socket, line);
        std::fflush(stdout);
        if (!answeredOk)
            return 1;
    }
    return 0;
}

} // namespace Tools
} // namespace Zorv

// A second process that serves messages on a pipe, as the service does: each
// client may call "Deliver" with a message and gets the number of its
// properties back. Prints "ready" once it listens and ends, exit code 0, when
// its standard input closes. A hostile message must only cost its sender the
// connection; this process keeps serving the next client.
#include "Basis/Communication/PipeProtocol.h"
#include "Basis/Communication/RemoteInvoker.h"
#include "Basis/Network/Message.h"
#include "Basis/System/HelpRequest.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstring>
#include <list>
#include <mutex>
#include <unistd.h>

using namespace Zorv::Communication;
using Zorv::Network::Message;

namespace {

class MessageInvoker : public RemoteInvoker
{
public:
    void InitCallbacks() override { RegisterCallback<&MessageInvoker::Deliver>("Deliver", this); }

    int Deliver(QSharedPointer<Message> const& message) { return message ? message->ToVariantMap().size() : -1; }
};

struct Client
{
    QSharedPointer<Protocol> protocol;
    MessageInvoker invoker;
};

char const Usage[] =
    "usage: MessageServerPeer PIPE\n"
    "Listens on the pipe PIPE of the run-time pipe folder (below VELANTA_ROOT) and answers each client's\n"
    "\"Deliver\" call with the number of the message's properties; prints \"ready\" once it listens and ends,\n"
    "exit code 0, when its standard input closes.\n";

} // namespace

int main(int argc, char** argv)
{
    if (Zorv::System::AnswerHelpRequest(argc, argv, Usage))
        return 0;
    if (Zorv::System::RefuseUnknownOption(argc, argv, {}))
        return 2;
    QCoreApplication application(argc, argv);
    // "--" ends no options here: it names no pipe either.
    if (argc != 2 || std::strcmp(argv[1], "--") == 0)
    {
        std::fputs(Usage, stderr);
        return 64;
    }
    QString const pipeName = QString::fromLocal8Bit(argv[1]);
    std::mutex lock;
    std::list<Client> clients;
    PipeProtocol::StartListening(pipeName, [&](QSharedPointer<Protocol> protocol) {
        std::lock_guard<std::mutex> guard(lock);
        clients.emplace_back();
        clients.back().protocol = protocol;
        clients.back().invoker.SetProtocol(protocol);
        protocol->Start();
    });
    std::printf("ready\n");
    std::fflush(stdout);
    char byte;
    while (::read(STDIN_FILENO, &byte, 1) > 0)
    {
    }
    PipeProtocol::StopListening(pipeName);
    std::lock_guard<std::mutex> guard(lock);
    for (Client& client : clients)
    {
        client.protocol->Disconnect();
        client.invoker.SetProtocol({});
    }
    return 0;
}

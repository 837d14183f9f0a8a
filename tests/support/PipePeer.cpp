// The other process of the transport tests: connects to a pipe, makes count
// one-way "Record" calls and a "Total" request, says "Finished" once it has
// the total, answers "Reverse" and ends when the test closes the connection. Exit code 0 when all went as expected.
#include "Basis/Communication/PipeProtocol.h"
#include "Basis/Communication/RemoteInvoker.h"
#include "Basis/System/HelpRequest.h"

#include <QCoreApplication>
#include <algorithm>
#include <cstdlib>
#include <cstring>

using namespace Zorv::Communication;
using Zorv::System::EventHandle;

namespace {

class PeerInvoker : public RemoteInvoker
{
public:
    void InitCallbacks() override { RegisterCallback<&PeerInvoker::Reverse>("Reverse", this); }

    QString Reverse(QString const& text)
    {
        QString reversed = text;
        std::reverse(reversed.begin(), reversed.end());
        return reversed;
    }
};

// Only guards against a hang: the test answers at once, later on a loaded machine.
int const WaitMilliseconds = 90000;

char const Usage[] =
    "usage: PipePeer PIPE COUNT\n"
    "Connects to the pipe PIPE of the run-time pipe folder (below VELANTA_ROOT), makes COUNT one-way\n"
    "\"Record\" calls and a \"Total\" request, calls \"Finished\" once it has the total, answers \"Reverse\"\n"
    "and ends when the other side closes the connection; exit code 0 when all went as expected.\n";

} // namespace

int main(int argc, char** argv)
{
    if (Zorv::System::AnswerHelpRequest(argc, argv, Usage))
        return 0;
    if (Zorv::System::RefuseUnknownOption(argc, argv, {}))
        return 2;
    QCoreApplication application(argc, argv);
    if (argc != 3 || std::strcmp(argv[1], "--") == 0)
    {
        std::fputs(Usage, stderr);
        return 64;
    }
    int const count = std::atoi(argv[2]);
    QSharedPointer<Protocol> protocol = PipeProtocol::Connect(QString::fromLocal8Bit(argv[1]));
    if (!protocol)
        return 2;
    EventHandle ended = EventHandle::CreateAutoResetEvent();
    PeerInvoker invoker;
    protocol->SetDisposedDelegate([&ended] { ended.Set(); });
    invoker.SetProtocol(protocol);
    protocol->Start();

    long long expected = 0;
    for (int i = 0; i < count; ++i)
    {
        invoker.InvokeAsync("Record", i, QString("record"));
        expected += i;
    }
    int code = 0;
    auto const total = invoker.BeginInvoke<long long>("Total");
    if (!total->IsSent() || !total->Wait(WaitMilliseconds) || !total->IsCompleted() || total->EndInvoke() != expected)
        code = 3;
    invoker.InvokeAsync("Finished");
    if (!ended.WaitOne(WaitMilliseconds))
        code = 4;
    invoker.SetProtocol({});
    protocol.reset();
    return code;
}

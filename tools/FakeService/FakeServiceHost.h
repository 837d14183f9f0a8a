#pragma once

#include "tools/ToolSupport/PipeHost.h"

#include <QStringList>

namespace Zorv {
namespace Testing {

// The service's end of the agent pipe for tests and hand use: it takes one
// agent at a time, answers (or refuses) its handshake, prints every call the
// agent sends with its arguments, and pushes the calls it is told to.
class FakeServiceHost : public PipeHost
{
public:
    enum HANDSHAKE
    {
        Answer, // answer the handshake, then push the start script
        Refuse, // close the connection when the handshake comes
        Silent  // never answer anything
    };

    FakeServiceHost(HANDSHAKE handshake, QStringList const& startScript, QTextStream& out);
    ~FakeServiceHost() override;

protected:
    void ReceiveCall(int kind, int id, QString const& name, Communication::ProtocolMessage& arguments) override;
    // "push NAME ARG...".
    bool RunVerb(QString const& verb, QStringList const& words) override;

private:
    void Push(QStringList words);

    HANDSHAKE handshake_;
    QStringList startScript_;
};

} // namespace Testing
} // namespace Zorv

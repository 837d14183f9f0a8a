// Hostile custom messages sent through a real pipe to a real second process:
// the process closes that connection and goes on serving a fresh client.
#include "Basis/Network/Messages/IncomingCustomMessage.h"
#include "tests/Basis/Communication/TransportTestSupport.h"
#include "tests/support/TestRoot.h"
#include "tests/support/WireBytes.h"

#include <QProcess>
#include <gtest/gtest.h>

using namespace Zorv::Testing;
using Zorv::Communication::PipeProtocol;
using Zorv::Communication::ProtocolMessage;
using Zorv::Communication::RemoteInvoker;
using Zorv::Network::Message;

namespace {

// Big-endian 4.8 data-stream words.
QByteArray StreamWord(uint32_t value)
{
    return QByteArray::fromHex(QByteArray::number(value, 16).rightJustified(8, '0'));
}

// A one-entry map whose value is a list nested depth deep.
QByteArray NestedMap(int depth)
{
    QByteArray const listHead = StreamWord(9) + QByteArray(1, '\0') + StreamWord(1);
    QByteArray map = StreamWord(1) + StreamWord(2) + QByteArray("\0n", 2);
    map.reserve(map.size() + depth * listHead.size() + 9);
    for (int level = 0; level < depth; ++level)
        map += listHead;
    return map + StreamWord(2) + QByteArray(1, '\0') + StreamWord(0);
}

// A list variant claiming 0x7fffffff elements, in 30-odd bytes.
QByteArray HugeCountMap()
{
    return StreamWord(1) + StreamWord(2) + QByteArray("\0n", 2) + StreamWord(9) + QByteArray(1, '\0') +
           StreamWord(0x7fffffff) + StreamWord(0);
}

// A "Deliver" request whose argument is a custom message holding that map.
QSharedPointer<ProtocolMessage> DeliverRequest(QByteArray const& map)
{
    QSharedPointer<ProtocolMessage> request = RemoteInvoker::CreateMessage(RemoteInvoker::Request, 1, "Deliver");
    request->AppendBuffer(WireBytes().Bool(true).I32(10).I32(map.size()).Raw(map));
    return request;
}

class MessageServer
{
public:
    explicit MessageServer(QString const& pipeName)
    {
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(GetBuildBinaryDirectory() + "/MessageServerPeer", {pipeName});
    }

    bool WaitUntilReady()
    {
        while (!process_.canReadLine())
        {
            if (!process_.waitForReadyRead(30000))
                return false;
        }
        return process_.readLine() == "ready\n";
    }

    // Closes its input; the exit code, or -1 when it crashed or did not end.
    int Stop()
    {
        process_.closeWriteChannel();
        if (!process_.waitForFinished(30000) || process_.exitStatus() != QProcess::NormalExit)
            return -1;
        return process_.exitCode();
    }

private:
    QProcess process_;
};

} // namespace

TEST(HostileMessagePipeTest, ServerDropsTheSenderAndKeepsServing)
{
    QString const name = "Velanta_Hostile_Messages";
    MessageServer server(name);
    ASSERT_TRUE(server.WaitUntilReady());

    for (QByteArray const& map : {NestedMap(40000), HugeCountMap()})
    {
        Endpoint attacker;
        QSharedPointer<Zorv::Communication::Protocol> const connection = PipeProtocol::Connect(name);
        ASSERT_TRUE(connection);
        attacker.Attach(connection);
        ASSERT_TRUE(connection->SendMessage(DeliverRequest(map)));
        // The server answers a refused argument by closing the link.
        EXPECT_TRUE(attacker.disposed.WaitOne(30000)) << map.size();
    }

    Endpoint client;
    QSharedPointer<Zorv::Communication::Protocol> const connection = PipeProtocol::Connect(name);
    ASSERT_TRUE(connection);
    client.Attach(connection);
    auto message = QSharedPointer<Zorv::Network::Messages::IncomingCustomMessage>::create();
    message->SetPropertyVariant("note", QVariantList{QVariantList{1, 2}, QString("x")});
    auto const answer = client.invoker.BeginInvoke<int>("Deliver", QSharedPointer<Message>(message));
    ASSERT_TRUE(answer->Wait(30000));
    ASSERT_TRUE(answer->IsCompleted());
    EXPECT_EQ(answer->EndInvoke(), message->ToVariantMap().size());

    EXPECT_EQ(server.Stop(), 0);
}

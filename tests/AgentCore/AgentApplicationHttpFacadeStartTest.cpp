/*
 * Starts the whole agent application with its HTTP facade and checks from outside, over raw
 * sockets, that the facade lives from start() until stop(). The facade itself is found through the
 * interface provider and its port through the application property, and both must agree. One event
 * stream is held open across stop() to see how it is ended.
 */
#include "AgentCore/AgentApplicationHttpFacade.h"
#include "tests/AgentCore/AgentApplicationFixture.h"
#include "tests/AgentCore/HttpFacadeFixture.h"

using namespace Zorv;
using namespace Zorv::Testing;

namespace {

class AgentHttpFacadeStartTest : public AgentApplicationFixture
{
protected:
    static QByteArray Request(QByteArray const& path, quint16 port)
    {
        // Host must name the port too: the facade answers 403 to a Host without it.
        return "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) + "\r\n\r\n";
    }

    static void* RegisteredFacade()
    {
        return Plugin::InterfaceProvider::GetInstance()->TryGetInterface(
            Plugin::InterfaceProvider::GetInterfaceName<AgentApplicationHttpFacade>());
    }
};

TEST_F(AgentHttpFacadeStartTest, StartWithTheFacadeServesTheWidgetsUntilStop)
{
    ASSERT_TRUE(WriteTestFile(ContentDirectory() + "/JsPlugins.ZorvWidgets/StatusForm.html", "status page"));
    MakeApplication({"/minimized"});
    ASSERT_TRUE(application_->initialize(false, true));

    application_->start(true);

    auto* facade = static_cast<AgentApplicationHttpFacade*>(RegisteredFacade());
    ASSERT_NE(facade, nullptr);
    quint16 const port = AppProperty("HttpFacadePortNumber").value<ushort>();
    EXPECT_EQ(port, facade->port());
    EXPECT_GE(port, 5000);
    RawHttpClient page(port);
    page.Send(Request("/Status", port));
    WireResponse const status = page.ReadResponse();
    EXPECT_EQ(status.status, 200);
    EXPECT_EQ(status.body, "status page");

    RawHttpClient stream(port);
    stream.Send(Request("/events", port));
    // Waiting for the first event makes sure the stream is established before stop() has to end
    // it.
    ASSERT_TRUE(stream.WaitFor([](QByteArray const& bytes) { return bytes.contains("storageInitEvent"); }));

    application_->stop();

    EXPECT_EQ(RegisteredFacade(), nullptr);
    EXPECT_TRUE(stream.WaitForClose());
    EXPECT_TRUE(stream.Received().endsWith("event: shutdownEvent\ndata: \n\n"));
}

} // namespace

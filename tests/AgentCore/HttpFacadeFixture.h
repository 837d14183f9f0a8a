#pragma once

#include "AgentCore/AgentApplicationHttpFacade.h"
#include "Basis/System/SynchronizeInvoke.h"
#include "Widgetry/GuiUnits/GuiPropertiesUnit.h"
#include "tests/support/GuiApplicationFixture.h"
#include "tests/support/ScriptedHttpServer.h"
#include "tests/support/ScriptingHostFixture.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QList>
#include <QMap>
#include <QScopedPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

namespace Zorv {
namespace Testing {

// One HTTP response as it came over the wire.
struct WireResponse
{
    int status = 0;
    QMap<QByteArray, QByteArray> headers; // names in lower case
    QByteArray head;                      // up to and with the blank line
    QByteArray body;

    QByteArray All() const { return head + body; }
};

// A raw loopback client of the facade, driven by the event loop of the test's
// thread, where the facade runs too.
class RawHttpClient
{
public:
    explicit RawHttpClient(quint16 port) { socket_.connectToHost(QHostAddress::LocalHost, port); }

    void Send(QByteArray const& bytes) { socket_.write(bytes); }
    void Close() { socket_.abort(); }

    // Runs the event loop until the received bytes satisfy `done`, or the
    // connection closes; the safety time-out only ends a hung test.
    bool WaitFor(std::function<bool(QByteArray const&)> const& done)
    {
        received_ += socket_.readAll();
        if (done(received_))
            return true;
        QEventLoop loop;
        QObject::connect(&socket_, &QTcpSocket::readyRead, &loop, [&] {
            received_ += socket_.readAll();
            if (done(received_))
                loop.quit();
        });
        QObject::connect(&socket_, &QTcpSocket::disconnected, &loop, &QEventLoop::quit);
        QTimer::singleShot(30000, &loop, &QEventLoop::quit);
        loop.exec();
        received_ += socket_.readAll();
        return done(received_);
    }

    bool WaitForBytes(int count)
    {
        return WaitFor([count](QByteArray const& bytes) { return bytes.size() >= count; });
    }

    bool WaitForClose()
    {
        WaitFor([this](QByteArray const&) { return socket_.state() == QAbstractSocket::UnconnectedState; });
        return socket_.state() == QAbstractSocket::UnconnectedState;
    }

    // Takes the first `count` received bytes.
    QByteArray Take(int count)
    {
        QByteArray const taken = received_.left(count);
        received_.remove(0, count);
        return taken;
    }

    // Waits for one whole response with a Content-Length (or one that the
    // connection's end closes) and takes it.
    WireResponse ReadResponse()
    {
        WaitFor([](QByteArray const& bytes) { return IsComplete(bytes); });
        WireResponse response;
        int const headEnd = received_.indexOf("\r\n\r\n");
        if (headEnd < 0)
            return response;
        response.head = Take(headEnd + 4);
        QList<QByteArray> lines = response.head.trimmed().split('\n');
        response.status = lines.takeFirst().split(' ').value(1).toInt();
        for (QByteArray const& line : lines)
        {
            int const colon = line.indexOf(':');
            response.headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
        }
        bool const hasLength = response.headers.contains("content-length");
        response.body = Take(hasLength ? response.headers.value("content-length").toInt() : received_.size());
        return response;
    }

    QByteArray const& Received() const { return received_; }

private:
    static bool IsComplete(QByteArray const& bytes)
    {
        int const headEnd = bytes.indexOf("\r\n\r\n");
        if (headEnd < 0)
            return false;
        QByteArray const lower = bytes.left(headEnd).toLower();
        int const at = lower.indexOf("\r\ncontent-length:");
        if (at < 0)
            return false;
        int const lineEnd = lower.indexOf('\r', at + 2);
        int const length = lower.mid(at + 17, lineEnd - at - 17).trimmed().toInt();
        return bytes.size() >= headEnd + 4 + length;
    }

    QTcpSocket socket_;
    QByteArray received_;
};

// A facade over a real script host and network access manager, with a
// temporary content directory, listening from a free port of its own.
class HttpFacadeFixture : private GuiApplicationScope, public ScriptingHostFixture
{
protected:
    static int const FillerSize = 2048;

    HttpFacadeFixture() : properties_(new GuiUnits::GuiPropertiesUnit("Properties"))
    {
        QDir(content_.path()).mkpath("JsPlugins.ZorvWidgets");
    }

    ~HttpFacadeFixture() override { facade_.reset(); }

    QString WidgetsFolder() const { return content_.path() + "/JsPlugins.ZorvWidgets/"; }

    void WriteWidgetFile(QString const& relativePath, QByteArray const& bytes)
    {
        QString const path = WidgetsFolder() + relativePath;
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    AgentApplicationHttpFacade::Dependencies MakeDependencies()
    {
        AgentApplicationHttpFacade::Dependencies dependencies;
        dependencies.scriptingHost = &host_;
        dependencies.networkAccessManager = &network_;
        dependencies.invoker = &invoker_;
        GuiUnits::GuiPropertiesUnit* properties = properties_.get();
        dependencies.publishPort = [properties](quint16 port) {
            properties->SetProperty<unsigned short>("HttpFacadePortNumber", port);
        };
        dependencies.keepAliveInterval = keepAliveInterval_;
        return dependencies;
    }

    using HeldPorts = std::vector<std::unique_ptr<QTcpServer>>;

    // `count` consecutive loopback ports, listened on by the test; empty when none were found.
    static HeldPorts HoldFreePorts(int count)
    {
        for (int base = 20000 + static_cast<int>(QCoreApplication::applicationPid() % 400) * 100; base < 62000;
             base += 97)
        {
            HeldPorts held;
            while (static_cast<int>(held.size()) < count)
            {
                held.emplace_back(new QTcpServer);
                if (!held.back()->listen(QHostAddress::LocalHost, static_cast<quint16>(base + held.size() - 1)))
                    break;
            }
            if (held.back()->isListening())
                return held;
        }
        return {};
    }

    // The first of `count` ports that were free a moment ago.
    static quint16 FindFreePorts(int count)
    {
        HeldPorts const held = HoldFreePorts(count);
        return held.empty() ? 0 : held.front()->serverPort();
    }

    void StartFacade(bool withContentRedirects = true)
    {
        facade_.reset(new AgentApplicationHttpFacade(MakeDependencies(), FindFreePorts(21)));
        ASSERT_NE(facade_->port(), 0);
        if (withContentRedirects)
            facade_->registerContentRedirects(content_.path());
    }

    QByteArray HostHeader() const { return "Host: 127.0.0.1:" + QByteArray::number(facade_->port()) + "\r\n"; }

    WireResponse Exchange(QByteArray const& method, QByteArray const& target, QByteArray const& headers = {},
                          QByteArray const& body = {})
    {
        RawHttpClient client(facade_->port());
        QByteArray request = method + ' ' + target + " HTTP/1.1\r\n" + HostHeader() + headers;
        if (!body.isEmpty() || method == "POST")
            request += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
        client.Send(request + "\r\n" + body);
        return client.ReadResponse();
    }

    WireResponse Get(QByteArray const& target, QByteArray const& headers = {})
    {
        return Exchange("GET", target, headers);
    }

    // An event-stream client whose head has arrived.
    std::unique_ptr<RawHttpClient> OpenStream()
    {
        std::unique_ptr<RawHttpClient> client(new RawHttpClient(facade_->port()));
        client->Send("GET /events HTTP/1.1\r\n" + HostHeader() + "\r\n");
        client->WaitFor([](QByteArray const& bytes) { return bytes.contains("\r\n\r\n"); });
        client->Take(client->Received().indexOf("\r\n\r\n") + 4);
        return client;
    }

    // The site answers on a thread of its own: its requests are polled.
    static bool WaitForSiteRequests(ScriptedHttpServer const& site, int count)
    {
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (site.GetRequests().size() >= count)
                loop.quit();
        });
        poll.start(5);
        QTimer::singleShot(30000, &loop, &QEventLoop::quit);
        loop.exec();
        return site.GetRequests().size() >= count;
    }

    QByteArray Filler() const { return ':' + QByteArray(FillerSize - 2, ' ') + '\n'; }

    static QByteArray MessageEvent(QByteArray const& text) { return "event: messageEvent\ndata: " + text + "\n\n"; }

    QTemporaryDir content_;
    System::SynchronizeInvoke invoker_;
    std::unique_ptr<GuiUnits::GuiPropertiesUnit> properties_;
    int keepAliveInterval_ = 15000;
    QScopedPointer<AgentApplicationHttpFacade> facade_;
};

} // namespace Testing
} // namespace Zorv

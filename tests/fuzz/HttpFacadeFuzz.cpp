// Bytes a local client sends to the agent's HTTP facade over loopback, as one
// connection that then ends its sending: the request parser, the caps, the
// host and page gates and every route answer or close, and nothing is kept
// once the connection has gone. "{port}" in the input stands for the
// facade's port, so that seeds can name its own host and origin.
#include "AgentCore/AgentApplicationHttpFacade.h"
#include "Basis/Plugin/InterfaceContainer.h"
#include "Basis/Scripting/ScriptingHost.h"
#include "Basis/Security/SecureNetworkAccessManager.h"
#include "Basis/Security/SecurityConfiguration.h"
#include "Basis/System/SynchronizeInvoke.h"
#include "tests/support/ScriptEngineSetUp.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QNetworkProxy>
#include <QSocketNotifier>
#include <QTimer>
#include <arpa/inet.h>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>


using namespace Zorv;

namespace {

// A whole input goes out in one write and the client never reads before it
// has sent everything: the kernel's loopback buffers must hold it.
size_t const MaximumInputBytes = 64 * 1024;
// Only a facade that stopped answering takes this long; the run then fails.
int const ConnectionTimeLimitMs = 10000;

// Everything a facade needs, made once for the whole run.
struct Facade
{
    Facade()
        : application(argc, argv),
          host(nullptr, &network),
          content(QDir::tempPath() + "/HttpFacadeFuzz." + QString::number(QCoreApplication::applicationPid()))
    {
        auto* registry = new Plugin::InterfaceContainer;
        Plugin::InterfaceProvider::SetInstance(registry);
        registry->AddInterface(&security);
        // Proxied and fetched web addresses go to a closed loopback port, never out.
        network.setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, "127.0.0.1", 9));
        QDir().mkpath(content + "/JsPlugins.ZorvWidgets/js");
        Write("JsPlugins.ZorvWidgets/StatusForm.html", "<html>status</html>");
        Write("JsPlugins.ZorvWidgets/js/widget.js", "var widget = 1;");
        AgentApplicationHttpFacade::Dependencies needs;
        needs.scriptingHost = &host;
        needs.networkAccessManager = &network;
        needs.invoker = &invoker;
        facade.reset(new AgentApplicationHttpFacade(needs, 20000 + QCoreApplication::applicationPid() % 40000));
        facade->registerContentRedirects(content);
    }

    void Write(QString const& relativePath, QByteArray const& bytes)
    {
        QFile file(content + "/" + relativePath);
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
    }

    int argc = 1;
    char name[16] = "HttpFacadeFuzz";
    char* argv[2] = {name, nullptr};
    QCoreApplication application;
    Security::SecurityConfiguration security;
    Security::SecureNetworkAccessManager network;
    Scripting::ScriptingHost host;
    System::SynchronizeInvoke invoker;
    QString content;
    QScopedPointer<AgentApplicationHttpFacade> facade;
};

// Made once, out of sight of the leak checker: the script host's engine keeps
// what it makes in a heap of its own that the checker cannot follow, so the
// per-input checks would take it for leaks of the input.
Facade* MakeFacade()
{
#if defined(VELANTA_LEAK_CHECKED)
    __lsan::ScopedDisabler setUp;
#endif
    auto* facade = new Facade;
    // The engine's first collection makes what stays for the whole process.
    Testing::SetUpScriptEngines(facade->name);
    return facade;
}

// Sends the bytes and ends the sending, then drains what comes back until the
// facade closes the connection.

void Converse(quint16 port, QByteArray const& bytes)
{
    int const client = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // After a million connections loopback runs short of ports for a moment: that input says nothing.
    if (client < 0 || ::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
    {
        if (client >= 0)
            ::close(client);
        return;
    }
    // A refusal may close the connection before all is sent; its answer is still read.
    ::send(client, bytes.constData(), static_cast<size_t>(bytes.size()), MSG_NOSIGNAL);
    ::shutdown(client, SHUT_WR);
    QEventLoop loop;
    QSocketNotifier readable(client, QSocketNotifier::Read);
    QObject::connect(&readable, &QSocketNotifier::activated, &loop, [&loop, client] {
        char buffer[16384];
        if (::recv(client, buffer, sizeof buffer, MSG_DONTWAIT) <= 0)
            loop.quit();
    });
    bool timedOut = false;
    QTimer::singleShot(ConnectionTimeLimitMs, &loop, [&loop, &timedOut] {
        timedOut = true;
        loop.quit();
    });
    loop.exec();
    ::close(client);
    if (timedOut)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    if (size > MaximumInputBytes)
        return 0;
    // Gone at exit: a script engine still alive then holds what the leak checker cannot follow.
    static std::unique_ptr<Facade> const facade(MakeFacade());
    if (facade->facade->port() == 0)
        __builtin_trap();
    QByteArray input(reinterpret_cast<char const*>(data), static_cast<int>(size));
    input.replace("{port}", QByteArray::number(facade->facade->port()));
    Converse(facade->facade->port(), input);
    return 0;
}

#pragma once

#include "Basis/Plugin/InterfaceContainer.h"
#include "Basis/Scripting/ScriptingHost.h"
#include "Basis/Security/SecureNetworkAccessManager.h"
#include "Basis/Security/SecurityConfiguration.h"

#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

namespace Zorv {
namespace Testing {

// A fresh host per test over the secure network access manager, with a
// registered security configuration (checking off unless a test turns it on),
// and helpers that evaluate script expressions and run the event loop until a
// script posts an agreed message.
class ScriptingHostFixture : public testing::Test
{
protected:
    ScriptingHostFixture() : host_(nullptr, &network_)
    {
        auto* registry = new Plugin::InterfaceContainer;
        Plugin::InterfaceProvider::SetInstance(registry);
        registry->AddInterface(&security_);
    }

    struct ScriptCase
    {
        char const* expression;
        char const* expected;
    };

    QScriptValue Evaluate(QString const& expression)
    {
        QScriptValue const value = host_.getEngine()->evaluate(expression);
        EXPECT_FALSE(host_.getEngine()->hasUncaughtException()) << expression.toStdString() << ": "
                                                                  << value.toString().toStdString();
        host_.getEngine()->clearExceptions();
        return value;
    }

    std::string Text(QString const& expression) { return Evaluate(expression).toString().toStdString(); }

    void ExpectCases(std::initializer_list<ScriptCase> cases)
    {
        for (ScriptCase const& scriptCase : cases)
            EXPECT_EQ(Text(QString::fromUtf8(scriptCase.expression)), scriptCase.expected) << scriptCase.expression;
    }

    // Runs the thread's event loop until a script posts `message`; false on time-out.
    bool RunUntilMessage(QString const& message, int timeoutMilliseconds = 10000)
    {
        QEventLoop loop;
        bool arrived = false;
        Scripting::ScriptingHost::CommonMessageHandler const handler([&](QString const& posted) {
            if (posted == message)
            {
                arrived = true;
                loop.quit();
            }
        });
        host_.registerCommonMessageEventHandler(handler);
        QTimer::singleShot(timeoutMilliseconds, &loop, &QEventLoop::quit);
        if (!arrived)
            loop.exec();
        host_.unregisterCommonMessageEventHandler(handler);
        return arrived;
    }

    Security::SecurityConfiguration security_;
    Security::SecureNetworkAccessManager network_;
    Scripting::ScriptingHost host_;
};

} // namespace Testing
} // namespace Zorv

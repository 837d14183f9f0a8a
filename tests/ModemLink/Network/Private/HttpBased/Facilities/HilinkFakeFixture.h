#pragma once

#include "Basis/System/HttpTimeouts.h"
#include "ModemLink/Network/Private/HttpBased/Facilities/HilinkRequests.h"
#include "tests/ModemLink/Network/Private/HttpBased/Facilities/ProbeController.h"
#include "tests/support/FakeModemWebProcess.h"

#include <QStringList>
#include <QUrl>
#include <gtest/gtest.h>
#include <memory>

namespace Zorv {
namespace Testing {

// HiLink requests of a controller aimed at the real fake modem web server;
// the controller's polling log is kept as "title|content" entries.
class HilinkFakeFixture : public testing::Test
{
protected:
    // Generous: a loaded machine must not make an exchange time out.
    System::HttpTimeouts const timeouts_{10000, 10000, 10000, 10000};

    // The fake with the steps, and the controller pointed at it.
    void StartFake(QStringList const& steps)
    {
        fake_.reset(new FakeModemWebProcess(steps));
        ASSERT_TRUE(fake_->IsListening());
        controller_.SetHostAddress(QUrl(fake_->Url()).authority());
    }

    QStringList polling_;
    ProbeController controller_{[this](QString title, QString content) { polling_ << title + "|" + content; }};
    Network::Private::Facilities::HilinkRequests requests_{controller_};
    std::unique_ptr<FakeModemWebProcess> fake_;
};

} // namespace Testing
} // namespace Zorv

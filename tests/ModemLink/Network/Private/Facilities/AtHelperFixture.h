#pragma once

#include "ModemLink/Network/Private/Facilities/AtHelper.h"
#include "ModemLink/Network/Private/Facilities/AtTimeBase.h"
#include "tests/support/FakeModemProcess.h"
#include "tests/support/LogCapture.h"
#include "tests/support/QtPrinters.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

namespace Zorv {
namespace Testing {

using Network::Private::Facilities::AtHelper;
using Network::Private::Facilities::AtTimeBase;

// A transport on the fake modem's AT port, with its trace, its unsolicited
// lines and its failure events recorded. Rounds of 50 ms and seconds of 200 ms:
// a silent modem costs little; an answer is given seconds to come.
class AtHelperTest : public testing::Test
{
protected:
    static int const Answered = 100;
    static int const Silent = 1;

    explicit AtHelperTest(QString const& family = "generic") : modem_(family) {}

    void SetUp() override
    {
        AtTimeBase::Default = AtTimeBase(50, 200);
        ASSERT_TRUE(modem_.IsReady());
    }

    void TearDown() override
    {
        helper_.reset();
        AtTimeBase::Default = AtTimeBase(500, 1000);
    }

    AtHelper& Open(System::Delegate<bool()> const& permitted = System::Delegate<bool()>())
    {
        return Open(modem_.GetPortPath(), permitted);
    }

    AtHelper& Open(QString const& port, System::Delegate<bool()> const& permitted = System::Delegate<bool()>())
    {
        helper_.reset(new AtHelper(port, permitted, [this](QString line) { trace_.append(line); }));
        helper_->UnsolicitedStringRead.Add([this](QString line) { unsolicited_.append(line); });
        helper_->ReadFailed.Add([this]() { ++readFailures_; });
        helper_->WriteFailed.Add([this]() { ++writeFailures_; });
        return *helper_;
    }

    LogCapture log_;
    FakeModemProcess modem_;
    std::unique_ptr<AtHelper> helper_;
    QStringList trace_;
    QStringList unsolicited_;
    int readFailures_ = 0;
    int writeFailures_ = 0;
};

} // namespace Testing
} // namespace Zorv

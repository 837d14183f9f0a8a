#pragma once

#include "DongleKit/Public/KitClock.h"
#include "DongleKit/Public/KitLog.h"
#include "DongleKit/ZtsPublic/StateLevel.h"
#include "DongleKit/ZtxInterface/XmlVariant.h"
#include "tests/DongleKit/KitTestFolder.h"
#include "tests/support/FakeModemWebProcess.h"

#include <QDate>
#include <QFile>
#include <gtest/gtest.h>
#include <memory>

namespace Zorv {
namespace Testing {

// The XML variant linked in, talking to the real fake modem web server; the
// kit's time runs ten times faster (a second of the kit is 100 ms), which
// leaves the fake's operations time enough on a loaded machine.
class XmlVariantTest : public testing::Test
{
protected:
    static constexpr int kSpeedUp = 10;

    void StartModem(QStringList const& modemSteps = {}, int speedUp = kSpeedUp)
    {
        QStringList scenario;
        for (QString const& step : modemSteps)
            scenario << "{\"modem\": " + step + "}";
        modem_ = std::make_unique<FakeModemWebProcess>(scenario);
        ASSERT_TRUE(modem_->IsListening());
        modemSteps_ = modemSteps.size();
        folder_ = std::make_unique<KitTestFolder>("[HTTPSERVER]\nSERVER_URL=" + modem_->Url("/api/client/post").toUtf8() +
                                                  "\n[FEATURE]\nWriteLog=1\n");
        DongleKit::KitClock::SetSpeedUp(speedUp);
    }

    // The modem's state changes; the change has happened on return.
    void ChangeModem(QString const& step)
    {
        modem_->Send("{\"modem\": " + step + "}");
        ++modemSteps_;
        ASSERT_EQ(modem_->WaitForLines("# modem", modemSteps_).size(), modemSteps_);
    }

    // Attached, opened and started (radio on, SIM asked).
    ZtResult OpenAndStart()
    {
        EXPECT_EQ(ZTS_SdkAttach(), 0u);
        EXPECT_EQ(ZTS_OpenDevice("RNDIS"), 0u);
        return ZTS_StartDevice();
    }

    // Every request the kit made so far is in the journal on return (the kit's requests are synchronous).
    void SyncJournal() { ChangeModem("{}"); }

    // The lines of the kit's log, without their time stamps.
    static QStringList KitLogLines()
    {
        QFile file(QString::fromStdString(DongleKit::KitLog::GetFolder()) +
                   QDate::currentDate().toString("yyyy-MM-dd") + "ZtsInterface.txt");
        QStringList lines;
        if (file.open(QIODevice::ReadOnly))
        {
            for (QByteArray const& line : file.readAll().split('\n'))
                lines << QString::fromUtf8(line).section("] ", 1);
        }
        return lines;
    }

    // The requests of the journal with this family and operation, as "<Family><Request><Operation".
    int CountRequests(QString const& familyAndOperation) const
    {
        int count = 0;
        for (QString const& line : modem_->GetLines("request POST /api/client/post"))
            count += line.contains(familyAndOperation) ? 1 : 0;
        return count;
    }

    void TearDown() override
    {
        ZTS_UninitNetWorkService();
        ZTS_UninitSmsService();
        ZTS_UninitDataService();
        ZTS_UninitUssdService();
        ZTS_CloseDevice();
        ZTS_SdkDetach();
        DongleKit::Ztx::ForgetStateForTests();
    }

    std::unique_ptr<FakeModemWebProcess> modem_;
    std::unique_ptr<KitTestFolder> folder_;
    int modemSteps_ = 0;
};

} // namespace Testing
} // namespace Zorv

#include "ModemLink/Network/Private/HttpBased/Facilities/HuaweiHilinkCommandController.h"
#include "tests/ModemLink/Network/Private/HttpBased/HttpBasedDeviceFixture.h"
#include "tests/support/FakeModemWebProcess.h"

#include <QUrl>

namespace {

using Zorv::Network::Private::Facilities::HuaweiHilinkCommandController;
using Zorv::Testing::FakeModemWebProcess;

// The device with its real HiLink controller against the real fake modem web
// server on the loopback: only the controller's address is the test's.
class HttpBasedDeviceHilinkTest : public HttpBasedDeviceTest
{
protected:
    HttpBasedDeviceHilinkTest()
    {
        // Generous: a loaded machine must not make an exchange time out.
        HttpBasedDevice::ShortPollingTimeouts = HttpTimeouts(10000, 10000, 10000, 10000);
        HttpBasedDevice::LongPollingTimeouts = HttpTimeouts(10000, 10000, 10000, 10000);
    }

    void Plug(QStringList const& steps)
    {
        fake_.reset(new FakeModemWebProcess(steps));
        ASSERT_TRUE(fake_->IsListening());
        QString const address = QUrl(fake_->Url()).authority();
        HttpBasedDevice::SetControllerFactory(
            HttpBasedDevice::CONTROLLER_FAMILY_Hilink,
            [address](ScriptedHttpController::PollingLogDelegate const& log) {
                QSharedPointer<HuaweiHilinkCommandController> const controller(new HuaweiHilinkCommandController(log));
                controller->SetHostAddress(address);
                return HttpBasedDevice::CommandControllerPointer(controller);
            });
        Register({DEVICE_MODEL_Huawei});
        manager_.Start();
    }

    std::unique_ptr<FakeModemWebProcess> fake_;
};

TEST_F(HttpBasedDeviceHilinkTest, AModemOnTheWebServerIsAttachedAndClosedWhenItStopsAnswering)
{
    Plug({});
    ASSERT_TRUE(WaitForLog("DETECTION_STATE_Polling"));
    // The first poll's state follows the detection's line on the device's queue.
    for (int waited = 0; waited < 60000 && device_->GetDeviceState() == DEVICE_STATE_Absent; waited += 5)
        QThread::msleep(5);
    EXPECT_NE(DEVICE_STATE_Absent, device_->GetDeviceState());
    EXPECT_EQ(DEVICE_MODEL_Huawei, device_->GetDeviceInfo().deviceModel);
    Take();
    fake_->Send("{\"quit\": true}");
    ASSERT_TRUE(WaitForEvent("Absent"));
    EXPECT_TRUE(WaitForLog("Invoker_SetDetectionState(detectionState = DETECTION_STATE_AggressiveDetection)", 2));
}

} // namespace

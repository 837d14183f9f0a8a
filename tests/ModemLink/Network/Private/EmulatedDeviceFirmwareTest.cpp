#include "ModemLink/Network/Private/EmulatedDevice.h"
#include "tests/ModemLink/Network/Private/EmulatedDeviceFixture.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

using namespace Zorv::Network;
using Zorv::Testing::CaseName;
using Zorv::Testing::EmulatedDeviceFixture;
using Zorv::Testing::Set;

namespace EmulatedFirmwareTestHelpers {

// The hardware stays off, so only the update moves the state.
QStringList WithUpdate(QStringList const& values)
{
    return QStringList{Set("SupportsFirmwareUpdate", "true"), Set("FirmwareUpdateAvailable", "true")} + values +
           QStringList{Set("DeviceAvailable", "true")};
}

QStringList Progress(QString const& phase, int step)
{
    QStringList events;
    for (int percent = 0; percent < 100; percent += step)
        events << "firmware " + phase + " " + QString::number(percent);
    return events;
}

struct FirmwareCase
{
    std::string name;
    QString seconds;
    QStringList events;
};

void PrintTo(FirmwareCase const& c, std::ostream* os)
{
    *os << c.name;
}

class EmulatedFirmwareTest : public EmulatedDeviceFixture, public testing::WithParamInterface<FirmwareCase>
{
};

} // namespace EmulatedFirmwareTestHelpers

using namespace EmulatedFirmwareTestHelpers;

TEST_P(EmulatedFirmwareTest, DownloadThenInstallThenReady)
{
    FirmwareCase const& c = GetParam();
    Run(WithUpdate({Set("FirmwareDownloadingDuration", c.seconds), Set("FirmwareInstallingDuration", c.seconds)}));
    ASSERT_TRUE(WaitForEvents({"HardwareOff", "firmware detected"}));
    EXPECT_TRUE(device->IsFirmwareUpdateAvailable());
    device->StartFirmwareUpdate();
    QStringList const expected = c.events + QStringList{"firmware Success"};
    EXPECT_EQ(WaitForEventsStartingWith("firmware ", expected.size()), expected);
    ASSERT_TRUE(WaitForEvents({"Ready", "Scanning"}));
    // Still offered until the emulator takes it back.
    EXPECT_TRUE(device->IsFirmwareUpdateAvailable());
}

INSTANTIATE_TEST_SUITE_P(
    Durations, EmulatedFirmwareTest,
    testing::Values(FirmwareCase{"OneSecondEach", "1", Progress("downloading", 5) + Progress("installing", 20)},
                    FirmwareCase{"AtOnce", "0", {"firmware downloading 0", "firmware installing 0"}}),
    CaseName());

TEST_F(EmulatedDeviceFixture, FailedFirmwareDownloadKeepsTheState)
{
    Run(EmulatedFirmwareTestHelpers::WithUpdate(
        {Set("FirmwareDownloadingDuration", "0"), Set("FirmwareDownloadingSucceeds", "false")}));
    ASSERT_TRUE(WaitForEvents({"HardwareOff", "firmware detected"}));
    device->StartFirmwareUpdate();
    EXPECT_EQ(WaitForEventsStartingWith("firmware ", 2),
              (QStringList{"firmware downloading 0", "firmware DownloadFail"}));
    EXPECT_EQ(TakeEvents().filter("firmware").size(), 2);
    EXPECT_EQ(DEVICE_STATE_HardwareOff, device->GetDeviceState());
}

TEST_F(EmulatedDeviceFixture, ClosingDuringTheDownloadLosesTheDeviceOnce)
{
    Run(EmulatedFirmwareTestHelpers::WithUpdate({Set("FirmwareDownloadingDuration", "600")}));
    ASSERT_TRUE(WaitForEvents({"HardwareOff", "firmware detected"}));
    device->StartFirmwareUpdate();
    ASSERT_TRUE(WaitForEvents({"firmware downloading 0"}));
    device->ConfigureDeviceAvailable(false);
    ASSERT_TRUE(WaitForEvents({"firmware DeviceLostOnDownload", "Absent"}));
    // The close ended the update: the next close loses nothing.
    device->ConfigureDeviceAvailable(true);
    device->ConfigureDeviceAvailable(false);
    ASSERT_EQ(WaitForEventsStartingWith("Absent", 1).size(), 1);
    EXPECT_TRUE(TakeEvents().filter("DeviceLost").isEmpty());
}

TEST_F(EmulatedDeviceFixture, BatteryIsAnnouncedOnComingUpThenOnlyOnChangesItSupports)
{
    Run({Set("BatteryLevel", "40"), Set("DeviceAvailable", "true")});
    ASSERT_TRUE(WaitForEvents({"battery 0 40"}));
    device->ConfigureBatteryLevel(50);
    EXPECT_EQ(50, device->GetConfiguration().batteryLevel);
    device->ConfigureSupportsBattery(true);
    device->ConfigureBatteryLevel(50);
    device->ConfigureBatteryDischarging(true);
    EXPECT_EQ(WaitForEventsStartingWith("battery ", 1), QStringList{"battery 1 50"});
}

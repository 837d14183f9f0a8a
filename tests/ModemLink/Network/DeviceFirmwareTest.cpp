/*
 * Checks how a device finds a firmware updater in its content directory and reads versions out of
 * text with a pattern. The fixture gives a fake device the version AB1.23xyz and an own directory,
 * and the tests put executable scripts there before they call the check. An update counts when
 * exactly one executable is present, it is trusted and its name holds a newer version. A separate
 * table covers the reading of the version alone.
 */
#include "Basis/Plugin/InterfaceContainer.h"
#include "Basis/Security/SecurityConfiguration.h"
#include "tests/support/FakeDevice.h"
#include "tests/support/CaseName.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestRoot.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace Zorv::Network;
using Zorv::System::Version;
using Zorv::Testing::CaseName;
using Zorv::Testing::FakeDevice;
using Zorv::Testing::LogCapture;
using Zorv::Testing::TestRoot;
using Zorv::Testing::WriteTestFile;

namespace {

class DeviceFirmwareTest : public testing::Test
{
protected:
    DeviceFirmwareTest() : manager(DeviceManager::SignalThresholdsDelegate()), device(&manager, DEVICE_KIND_ComPort)
    {
        // The process-wide registry takes the container over.
        auto* registry = new Zorv::Plugin::InterfaceContainer;
        registry->AddInterface(&security);
        Zorv::Plugin::InterfaceProvider::SetInstance(registry);
        device.firmwareContentPath = root.GetPath() + "/FirmwareUpdaterData.Modem";
        // The two groups give 1 and 23 for the device's AB1.23xyz, and 1 and 25 for an updater
        // named AB1.25.run.
        device.firmwarePattern = QRegExp("^[A-Z][A-Z](\\d)\\.(\\d\\d).*", Qt::CaseInsensitive);
        DeviceInfo info;
        info.firmwareVersion = "AB1.23xyz";
        device.SetDeviceInfo(info);
        device.FirmwareUpdateDetected.Add([this](DEVICE_KIND) { ++detected; });
    }

    // The body runs before the members are destroyed, so the registry is gone before the security
    // object it refers to.
    ~DeviceFirmwareTest() override { Zorv::Plugin::InterfaceProvider::SetInstance(nullptr); }

    // A failed ASSERT here leaves just this helper; the calling test goes on. The owner's execute
    // bit is added to the existing permissions, since the check counts executables.
    void AddUpdater(QString const& name)
    {
        QString const path = device.firmwareContentPath + "/" + name;
        ASSERT_TRUE(WriteTestFile(path, "#!/bin/sh\nexit 0\n"));
        QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
    }

    // Members are destroyed in reverse order: the device, which holds a pointer to the manager,
    // goes before it.
    TestRoot root;
    Zorv::Security::SecurityConfiguration security;
    DeviceManager manager;
    FakeDevice device;
    int detected = 0;
};

TEST_F(DeviceFirmwareTest, NewerTrustedUpdaterIsAnnouncedOnce)
{
    AddUpdater("AB1.25.run");
    // If this file were counted, two candidates would be found and no update announced.
    ASSERT_TRUE(WriteTestFile(device.firmwareContentPath + "/readme.txt", "not executable"));
    device.CheckFirmwareUpdateAvailableInContent();
    // The second check finds the same updater again and must not raise the event a second time.
    device.CheckFirmwareUpdateAvailableInContent();
    EXPECT_EQ(detected, 1);
    EXPECT_TRUE(device.IsFirmwareUpdateAvailable());
    EXPECT_EQ(device.GetFirmwareUpdateNewVersion(), "AB1.25.run");
    EXPECT_EQ(device.GetFirmwareUpdateOldVersion(), "AB1.23xyz");
}

TEST_F(DeviceFirmwareTest, UntrustedUpdaterIsRefused)
{
    // The same script is accepted in the test above, where this switch keeps its default.
    security.SetSecurityEnabled(true);
    AddUpdater("AB1.25.run");
    LogCapture log;
    device.CheckFirmwareUpdateAvailableInContent();
    EXPECT_EQ(detected, 0);
    EXPECT_FALSE(device.IsFirmwareUpdateAvailable());
    EXPECT_TRUE(device.GetFirmwareUpdateNewVersion().isEmpty());
    EXPECT_TRUE(log.ReadAll().contains("The firmware updater is not trusted: AB1.25.run"));
}

TEST_F(DeviceFirmwareTest, TwoUpdatersClearAnEarlierFinding)
{
    AddUpdater("AB1.25.run");
    device.CheckFirmwareUpdateAvailableInContent();
    ASSERT_TRUE(device.IsFirmwareUpdateAvailable());
    AddUpdater("AB1.26.run");
    LogCapture log;
    // AB1.26 is the newest, but the check does not choose between two executables. It drops the
    // earlier finding, old version included, and logs the names.
    device.CheckFirmwareUpdateAvailableInContent();
    EXPECT_FALSE(device.IsFirmwareUpdateAvailable());
    EXPECT_TRUE(device.GetFirmwareUpdateOldVersion().isEmpty());
    QString const text = log.ReadAll();
    EXPECT_TRUE(text.contains("Could not find exactly one executable in the content dir. Found 2:"));
    EXPECT_TRUE(text.contains("AB1.26.run"));
}

TEST_F(DeviceFirmwareTest, OlderOrEqualUpdaterIsNoUpdate)
{
    // Both sides read as 1.23, and an equal version is not a newer one.
    AddUpdater("AB1.23.run");
    device.CheckFirmwareUpdateAvailableInContent();
    EXPECT_FALSE(device.IsFirmwareUpdateAvailable());
    EXPECT_EQ(detected, 0);
}

TEST_F(DeviceFirmwareTest, ExternalUpdaterGetsTheQuotedContentPath)
{
    EXPECT_EQ(device.GetExternalFirmwareUpdateArguments(), "\"" + device.firmwareContentPath + "\"");
    device.firmwareContentPath.clear();
    // The quotes stay even around an empty path, so the updater still gets one argument.
    EXPECT_EQ(device.GetExternalFirmwareUpdateArguments(), "\"\"");
}

struct ExtractCase
{
    std::string name;
    QString text;
    QString pattern;
    bool extracted;
    Version version;
};

class ExtractFirmwareVersionTest : public testing::TestWithParam<ExtractCase>
{
};

TEST_P(ExtractFirmwareVersionTest, ReadsTheCapturedNumbers)
{
    // A start value that no successful case expects: it shows that a failed extraction leaves the
    // caller's version untouched.
    Version version(9, 9, 9, 9);
    EXPECT_EQ(Device::TryExtractFirmwareVersion(GetParam().text, version, QRegExp(GetParam().pattern)),
              GetParam().extracted);
    EXPECT_EQ(version, GetParam().version);
}

// Groups fill the version from the left and the rest is 0: 20130405b gives 2013, 4, 5, 0. Text
// that does not match still succeeds, with the default version. Extraction fails for an empty
// pattern, for five groups, since a version has four parts, and for a group that took no part in
// the match, such as (x)? on the text 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExtractFirmwareVersionTest,
    testing::Values(ExtractCase{"TwoGroups", "AB1.25x", "^[A-Z][A-Z](\\d)\\.(\\d\\d)", true, Version(1, 25, 0, 0)},
                    ExtractCase{"ThreeGroups", "20130405b", "^(\\d{4})(\\d{2})(\\d{2}).*", true,
                                Version(2013, 4, 5, 0)},
                    ExtractCase{"NoMatchIsVeryOld", "x", "^(\\d)", true, Version()},
                    ExtractCase{"EmptyPattern", "1", "", false, Version(9, 9, 9, 9)},
                    ExtractCase{"FiveGroups", "12345", "(1)(2)(3)(4)(5)", false, Version(9, 9, 9, 9)},
                    ExtractCase{"OptionalGroupUnused", "1", "(\\d)(x)?", false, Version(9, 9, 9, 9)}),
    CaseName());

} // namespace

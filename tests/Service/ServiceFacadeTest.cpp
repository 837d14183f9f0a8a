/*
 * Drives the service facade through start, use and teardown, with fake devices in place of modems,
 * and checks what it registers, hands out and clears again. Most tests go through Start, which
 * stores the emulation setting and installs the fake factories before the facade creates its
 * managers. The results are read from the creation order the factories record, from the captured
 * log and from the facade's getters. A second fixture runs only the facade's first initialisation
 * step, to check the certificates and which signed folders are trusted.
 */
#include "Service/ServiceFacade.h"

#include "Basis/Plugin/InterfaceContainer.h"
#include "Basis/Security/SecurityConfiguration.h"
#include "Basis/System/Settings.h"
#include "Basis/System/RuntimePaths.h"
#include "ModemLink/Network/DeviceManager.h"
#include "ModemLink/Network/Private/VadApi/VadApiKit.h"
#include "Service/CoreJsPluginManager.h"
#include "Service/Facilities/BalanceManager.h"
#include "Service/Facilities/SignalThresholdManager.h"
#include "Service/ServiceSettings.h"
#include "Service/Statistics/ServiceStatisticsManager.h"
#include "Service/Update/UpdatesManager.h"
#include "tests/Service/LogLines.h"
#include "tests/support/FakeDevice.h"
#include "tests/support/KeptDeviceFactories.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestRoot.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace ServiceFacadeTesting {

using namespace Zorv;
using namespace Zorv::Network;
using Zorv::Testing::FakeDevice;
using Zorv::Testing::LogCapture;

// Shared by the factories and the tests. It is global, so it outlives each test and has to be
// cleared before the next one.
QVector<DEVICE_KIND> creationOrder;

// Fake devices for the kinds the facade registers, recording the order in which they are made.
void RegisterFakeKinds(bool serialModemInitialized)
{
    for (DEVICE_KIND kind :
         {DEVICE_KIND_Emulated, DEVICE_KIND_EmulatedWifi, DEVICE_KIND_ComPort, DEVICE_KIND_Airport, DEVICE_KIND_Vad})
    {
        // Only the serial modem can come out uninitialised: with serialModemInitialized false,
        // DEVICE_KIND_ComPort gives false || false, while each other kind is true by the first
        // operand.
        bool const initialized = kind != DEVICE_KIND_ComPort || serialModemInitialized;
        DeviceManager::SetDeviceFactory(kind, [kind, initialized](DeviceManager* manager) {
            creationOrder << kind;
            auto* device = new FakeDevice(manager, kind);
            device->initialized = initialized;
            return device;
        });
    }
}

// Returns the kind names in the order they were logged, so callers can compare the sequence as
// well as the set: a line ending in "Registered device: DEVICE_KIND_Vad" yields "DEVICE_KIND_Vad".
QStringList RegisteredDeviceLines(QString const& log)
{
    return Zorv::Testing::CapturedInLog(log, "     ServiceFacade: Registered device: (\\w+)", 1);
}

class ServiceFacadeTest : public testing::Test
{
protected:
    void SetUp() override
    {
        creationOrder.clear();
        ServiceSettings::InitializeSettings();
    }

    void TearDown() override
    {
        // The manager is already null when a test has deinitialised the facade itself. Stop is
        // then skipped, and Deinitialize simply runs once more.
        if (DeviceManager* devices = ServiceFacade::GetDeviceManager())
            devices->Stop();
        ServiceFacade::Deinitialize();
    }

    // The setting and the factories go in first, because the facade decides which kinds to
    // register, and makes their devices, while it initialises. Changing either after this call
    // would not alter the devices under test.
    void Start(bool emulation, bool serialModemInitialized = true)
    {
        System::Settings::SetGlobalBoolean("EmulationEnabled", emulation);
        RegisterFakeKinds(serialModemInitialized);
        ServiceFacade::Initialize();
        ServiceFacade::InitializeManagers();
    }

    // As a fixture member this is built before SetUp and destroyed after TearDown, so it spans the
    // fakes' installation and the facade's whole life. It names the same five kinds that
    // RegisterFakeKinds replaces; a kind added there belongs here too.
    Zorv::Testing::KeptDeviceFactories const kept_{DEVICE_KIND_Emulated, DEVICE_KIND_EmulatedWifi, DEVICE_KIND_ComPort,
                                                   DEVICE_KIND_Airport, DEVICE_KIND_Vad};
    LogCapture log_;
};

TEST_F(ServiceFacadeTest, WithoutEmulationTheSerialModemWifiAndSdkDevicesAreRegistered)
{
    Start(false);
    // DEVICE_KIND_Null shows up in the log below but not here, since no recording factory is
    // installed for it.
    EXPECT_EQ(creationOrder, (QVector<DEVICE_KIND>{DEVICE_KIND_ComPort, DEVICE_KIND_Airport, DEVICE_KIND_Vad}));
    EXPECT_EQ(RegisteredDeviceLines(log_.ReadAll()), (QStringList{"DEVICE_KIND_Null", "DEVICE_KIND_ComPort",
                                                                   "DEVICE_KIND_Airport", "DEVICE_KIND_Vad"}));
}

TEST_F(ServiceFacadeTest, WithEmulationTheEmulatedKindsComeFirst)
{
    Start(true);
    EXPECT_EQ(creationOrder, (QVector<DEVICE_KIND>{DEVICE_KIND_Emulated, DEVICE_KIND_EmulatedWifi, DEVICE_KIND_ComPort,
                                                   DEVICE_KIND_Airport, DEVICE_KIND_Vad}));
    EXPECT_EQ(RegisteredDeviceLines(log_.ReadAll()),
              (QStringList{"DEVICE_KIND_Null", "DEVICE_KIND_Emulated", "DEVICE_KIND_EmulatedWifi", "DEVICE_KIND_ComPort",
                           "DEVICE_KIND_Airport", "DEVICE_KIND_Vad"}));
    EXPECT_EQ(ServiceFacade::GetDeviceManager()->GetDeviceEmulatorPipeName(),
              "Velanta_VelantaInternet_DeviceEmulator_Pipe");
    EXPECT_EQ(ServiceFacade::GetDeviceManager()->GetProductVersion(), "Master-173_6606_auto_VLT");
}

TEST_F(ServiceFacadeTest, TheKitBoundDeviceComesWithItsLibraryAndStaysAbsentWithoutTheKit)
{
    // Every other kind is a fake; the kit-bound kind keeps the factory its library installed.
    for (DEVICE_KIND kind : {DEVICE_KIND_ComPort, DEVICE_KIND_Airport})
        DeviceManager::SetDeviceFactory(kind, [kind](DeviceManager* manager) { return new FakeDevice(manager, kind); });
    // Set before the facade starts, since the device looks for its library while the managers are
    // being initialised. The path is a subfolder of the test's runtime root that this test never
    // creates.
    Network::Private::VadApiKit::SetDirectory(System::RuntimePaths::GetRoot() + "/no-kit");
    System::Settings::SetGlobalBoolean("EmulationEnabled", false);
    ServiceFacade::Initialize();
    ServiceFacade::InitializeManagers();
    DeviceManager* const devices = ServiceFacade::GetDeviceManager();
    Device* const kitBound = devices->GetDevice(DEVICE_KIND_Vad);
    ASSERT_NE(kitBound, nullptr);
    EXPECT_FALSE(kitBound->IsInitialized());
    // Starting the manager must pass over the uninitialised device: it stays registered, is not
    // started and reports itself absent.
    devices->Start();
    EXPECT_FALSE(kitBound->IsStarted());
    EXPECT_EQ(kitBound->Invoker_RetrieveDeviceState(), DEVICE_STATE_Absent);
    QString const text = log_.ReadAll();
    EXPECT_TRUE(RegisteredDeviceLines(text).contains("DEVICE_KIND_Vad"));
    // Exactly one line: neither Start nor the state query above may log the failed load again.
    EXPECT_EQ(text.count("VadApiDevice: Could not load VadApi dll"), 1);
    // The directory is set through a static call, so without this reset it would carry over into
    // later tests in the same process.
    Network::Private::VadApiKit::SetDirectory(QString());
}

TEST_F(ServiceFacadeTest, ModemModelsAreEnabledOnlyWhenTheSerialModemIsInitialised)
{
    Start(false, true);
    auto* modem = FakeDevice::Of(*ServiceFacade::GetDeviceManager(), DEVICE_KIND_ComPort);
    // A list, so the order in which the models are enabled counts; the facade's own answer below
    // is a set and has none.
    EXPECT_EQ(modem->enabledModels, (QList<DEVICE_MODEL>{DEVICE_MODEL_Huawei, DEVICE_MODEL_VelantaZjtMarlo,
                                                         DEVICE_MODEL_AlcatelLteOneTouch, DEVICE_MODEL_AlcatelOneTouch}));
    EXPECT_EQ(ServiceFacade::GetSupportedDeviceModels(),
              (QSet<DEVICE_MODEL>{DEVICE_MODEL_Huawei, DEVICE_MODEL_VelantaZjtMarlo, DEVICE_MODEL_AlcatelLteOneTouch,
                                  DEVICE_MODEL_AlcatelOneTouch}));
}

TEST_F(ServiceFacadeTest, AnUninitialisedSerialModemGetsNoModels)
{
    Start(false, false);
    EXPECT_TRUE(FakeDevice::Of(*ServiceFacade::GetDeviceManager(), DEVICE_KIND_ComPort)->enabledModels.isEmpty());
    EXPECT_TRUE(ServiceFacade::GetSupportedDeviceModels().isEmpty());
}

TEST_F(ServiceFacadeTest, DevicesGetTheStoredThresholdsAndFixedOnesWhileStopping)
{
    Start(false);
    // Thresholds are stored under the vendor name and the model name joined without a separator,
    // so both setters must use this same key.
    QString const key = DeviceModelHelper::GetThresholdVendorName(DEVICE_MODEL_Huawei) +
                        DeviceModelHelper::GetThresholdModelName(DEVICE_MODEL_Huawei);
    ServiceSettings::SetSignalStrengthThreshold(-101, key);
    ServiceSettings::SetSignalQualityThreshold(4, key);
    DeviceManager* devices = ServiceFacade::GetDeviceManager();
    // The values were stored after the managers had started, so the device manager must pick up
    // later changes without a restart.
    EXPECT_EQ(devices->GetSignalThresholds(DEVICE_MODEL_Huawei), SignalThresholds(-101, 4));

    ServiceFacade::SetStopping(true);
    EXPECT_TRUE(ServiceFacade::IsStopping());
    // While stopping, the stored values no longer count: Huawei gets -124 and -11 here although
    // -101 and 4 are still stored for it.
    for (DEVICE_MODEL model : {DEVICE_MODEL_Unknown, DEVICE_MODEL_Huawei, DEVICE_MODEL_Mbn})
        EXPECT_EQ(devices->GetSignalThresholds(model), SignalThresholds(-124, -11)) << model;
}

TEST_F(ServiceFacadeTest, EveryManagerExistsUntilDeinitializeAndNoneAfterATwiceRunDeinitialize)
{
    Start(false);
    EXPECT_NE(ServiceFacade::GetMessageManager(), nullptr);
    EXPECT_NE(ServiceFacade::GetNetworkProfileManager(), nullptr);
    EXPECT_NE(ServiceFacade::GetUpdatesManager(), nullptr);
    EXPECT_NE(ServiceFacade::GetBaseStationStatusManager(), nullptr);
    EXPECT_NE(ServiceFacade::GetServiceMeterManager(), nullptr);
    EXPECT_NE(ServiceFacade::GetSignalThresholdManager(), nullptr);
    EXPECT_NE(ServiceFacade::GetBalanceManager(), nullptr);
    EXPECT_NE(ServiceFacade::GetTariffManager(), nullptr);
    EXPECT_NE(ServiceFacade::GetStatisticsManager(), nullptr);
    EXPECT_NE(ServiceFacade::GetCoreJsPluginManager(), nullptr);
    // The event is a static member and outlives the manager, so a handler left on it after
    // teardown could be called for an object that is gone. The test checks that it is filled now
    // and empty after Deinitialize.
    EXPECT_FALSE(Update::UpdatesManager::StatisticsEvent.IsEmpty());
    auto* registry = Plugin::InterfaceProvider::GetInstance();
    EXPECT_NE(registry->TryGetInterface("Zorv::Security::SecurityConfiguration"), nullptr);

    ServiceFacade::GetDeviceManager()->Stop();
    // Counted after Stop, so the comparison covers just the two Deinitialize calls, which must
    // delete no fake device.
    int const deletedBefore = FakeDevice::deleted_;
    ServiceFacade::Deinitialize();
    ServiceFacade::Deinitialize();
    EXPECT_EQ(FakeDevice::deleted_, deletedBefore);
    EXPECT_EQ(ServiceFacade::GetDeviceManager(), nullptr);
    EXPECT_EQ(ServiceFacade::GetMessageManager(), nullptr);
    EXPECT_EQ(ServiceFacade::GetCoreJsPluginManager(), nullptr);
    EXPECT_EQ(ServiceFacade::GetSignalThresholdManager(), nullptr);
    EXPECT_TRUE(Update::UpdatesManager::StatisticsEvent.IsEmpty());
    EXPECT_EQ(Plugin::InterfaceProvider::GetInstance(), registry) << "the registry stays installed";
    EXPECT_EQ(registry->TryGetInterface("Zorv::Security::SecurityConfiguration"), nullptr);
    EXPECT_EQ(ServiceFacade::GetSignalThresholds(DEVICE_MODEL_Huawei), SignalThresholds(-124, -11))
        << "no threshold manager to ask";
}

TEST_F(ServiceFacadeTest, PlaceholderManagersAnswerAsEmptyManagers)
{
    Start(false);
    Statistics::ServiceStatisticsManager* statistics = ServiceFacade::GetStatisticsManager();
    EXPECT_FALSE(statistics->IsStarted());
    statistics->Start();
    EXPECT_TRUE(statistics->IsStarted());
    statistics->Stop();
    EXPECT_FALSE(statistics->IsStarted());
    EXPECT_TRUE(ServiceFacade::GetBalanceManager()->GetCachedBalance().isEmpty());
    EXPECT_TRUE(ServiceFacade::GetBalanceManager()->GetCachedBalanceTime().IsMinValue());
    // Written through the manager and read back through the settings, which shows that the manager
    // passes the value on to them.
    ServiceFacade::GetUpdatesManager()->SetSilentUpdate(false);
    EXPECT_FALSE(ServiceSettings::IsSilentUpdate());
}

// The SHA-1 fingerprint the openssl command line gives, in lower-case hex without colons.
QString OpenSslFingerprint(QString const& certificateFile)
{
    QProcess openssl;
    openssl.start("openssl", {"x509", "-noout", "-fingerprint", "-sha1", "-in", certificateFile});
    // A failed expectation does not leave the function. If openssl cannot run, the output is empty
    // and so is the returned fingerprint, which the caller's check for 40 characters catches.
    EXPECT_TRUE(openssl.waitForFinished(30000));
    QString const output = QString::fromLatin1(openssl.readAllStandardOutput()).trimmed();
    // Everything after the first equals sign is kept, so "Fingerprint=AB:CD" becomes "abcd". A
    // full SHA-1 digest is 20 bytes and gives 40 digits.
    return output.section('=', 1).remove(':').toLower();
}

// These tests never call InitializeManagers, so unlike the fixture above there is no device
// manager to stop before Deinitialize.
class ServiceSecurityTest : public testing::Test
{
protected:
    void TearDown() override { ServiceFacade::Deinitialize(); }

    LogCapture log_;
};

// The log must list the trusted certificate first and the customer certificate after it; the
// reserved one is logged on its own line but is not among the trusted.
TEST_F(ServiceSecurityTest, CompiledInCertificatesAreTheBuildsAndTheirDigestsAreLogged)
{
    ServiceFacade::Initialize();
    QString const customer = OpenSslFingerprint(VELANTA_CUSTOMER_CERTIFICATE_FILE);
    QString const reserved = OpenSslFingerprint(VELANTA_RESERVED_CERTIFICATE_FILE);
    QString const trusted = OpenSslFingerprint(VELANTA_TRUSTED_CERTIFICATE_FILE);
    ASSERT_EQ(customer.size(), 40);
    EXPECT_NE(customer, reserved);
    // Plain-label lines: the label's five blanks and one more before the text.
    QString const expected = "      Customer certificate: " + customer + "\n" +
                             "      Reserved certificate: " + reserved + "\n" +
                             "      Trusted certificates:\n" +
                             "          " + trusted + "\n" +
                             "          " + customer + "\n";
    QString const log = log_.ReadAll();
    QStringList lines;
    // Cuts the log prefix up to and including the first "] ". In a line without it indexOf gives
    // -1, so the cut starts at 1 and drops one character.
    for (QString const& line : log.split('\n', Qt::SkipEmptyParts))
        lines << line.mid(line.indexOf("] ") + 2);
    // The join puts no newline after the last line, while the expected text ends with one, so it
    // is added here. Matching one joined string also requires the five lines to be adjacent and in
    // order.
    EXPECT_TRUE((lines.join('\n') + "\n").contains(expected)) << log.toStdString();

    // A second initialisation changes nothing and logs nothing.
    auto* configuration = Plugin::InterfaceProvider::GetInterface<Security::SecurityConfiguration>();
    ServiceFacade::InitializeSecurityConfiguration();
    EXPECT_EQ(log_.ReadAll(), log);
    EXPECT_EQ(Plugin::InterfaceProvider::GetInterface<Security::SecurityConfiguration>(), configuration);
    EXPECT_TRUE(configuration->IsSecurityEnabled());
    // The two are the trusted and the customer certificate from the log above.
    EXPECT_EQ(configuration->GetUpdateConfiguration().GetTrustedCertificates().size(), 2);
}

TEST_F(ServiceSecurityTest, ContentSignedByTheBuildsSignerIsTrustedAndUnsignedContentIsNot)
{
    Zorv::Testing::TestRoot root;
    QString const signedFolder = root.GetPath() + "/NetworkConfig";
    QString const unsignedFolder = root.GetPath() + "/Unsigned";
    // Both folders get the same file with the same content, so the signer's run on the first is
    // all that sets them apart.
    ASSERT_TRUE(Zorv::Testing::WriteTestFile(signedFolder + "/networks.xml", "<networks/>"));
    ASSERT_TRUE(Zorv::Testing::WriteTestFile(unsignedFolder + "/networks.xml", "<networks/>"));
    QProcess signer;
    signer.start(Zorv::Testing::GetBuildBinaryDirectory() + "/ManifestSigner",
                 {VELANTA_SIGNING_KEY_FILE, VELANTA_SIGNING_CERTIFICATE_FILE, signedFolder});
    ASSERT_TRUE(signer.waitForFinished(30000));
    // waitForFinished also returns true for a signer that ran and failed, so the exit code has to
    // be checked separately.
    ASSERT_EQ(signer.exitCode(), 0) << signer.readAllStandardError().toStdString();

    ServiceFacade::Initialize();
    auto* configuration = Plugin::InterfaceProvider::GetInterface<Security::SecurityConfiguration>();
    EXPECT_TRUE(configuration->GetFileSystemConfiguration().IsTrustedDirectory(signedFolder));
    EXPECT_FALSE(configuration->GetFileSystemConfiguration().IsTrustedDirectory(unsignedFolder));
}

} // namespace ServiceFacadeTesting

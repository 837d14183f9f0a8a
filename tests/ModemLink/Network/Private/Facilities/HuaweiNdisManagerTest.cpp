// The NDIS connector over a fake of the maker's library, bound through dlopen.
#include "Basis/System/RuntimePaths.h"
#include "ModemLink/Network/Private/Facilities/HuaweiNdisManager.h"
#include "tests/support/AssertRecorder.h"
#include "tests/support/LogCapture.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestRoot.h"

#include <QDir>
#include <QFile>
#include <dlfcn.h>
#include <future>
#include <gtest/gtest.h>
#include <memory>

using namespace Zorv;
using namespace Zorv::Network::Private::Facilities;
using namespace Zorv::Testing;

namespace {

// The fake library copied as Huawei/libNDIS.so into a folder of the test, and
// its controls reached through the same file.
class NdisTest : public testing::Test
{
protected:
    void SetUp() override { Install("libFakeNdis.so"); }

    void TearDown() override
    {
        // Later connectors of this process find no library.
        HuaweiNdisManager::LoadHuaweiNdisLibrary(System::RuntimePaths::GetRoot() + "/none");
        if (handle_ != nullptr)
            ::dlclose(handle_);
    }

    void Install(QString const& library)
    {
        folder_ = System::RuntimePaths::GetRoot() + "/" + library;
        QString const path = folder_ + "/Huawei/libNDIS.so";
        ASSERT_TRUE(QDir().mkpath(folder_ + "/Huawei"));
        ASSERT_TRUE(QFile::copy(GetBuildBinaryDirectory() + "/" + library, path));
        handle_ = ::dlopen(QFile::encodeName(path).constData(), RTLD_NOW);
        ASSERT_NE(handle_, nullptr);
        HuaweiNdisManager::LoadHuaweiNdisLibrary(folder_);
    }

    template <typename Function>
    Function Control(char const* name)
    {
        return reinterpret_cast<Function>(::dlsym(handle_, name));
    }

    void SetResult(char const* entryPoint, bool result)
    {
        Control<void (*)(char const*, bool)>("FakeNdis_SetResult")(entryPoint, result);
    }
    int Calls(char const* entryPoint) { return Control<int (*)(char const*)>("FakeNdis_GetCalls")(entryPoint); }
    bool ReportStatus(int status, int reason)
    {
        return Control<bool (*)(int, int)>("FakeNdis_ReportStatus")(status, reason);
    }
    QByteArray LastConnectBlock()
    {
        QByteArray block(1032, '\x7f');
        Control<void (*)(unsigned char*)>("FakeNdis_GetLastConnectBlock")(reinterpret_cast<unsigned char*>(block.data()));
        return block;
    }

    // The connector's events as they come, on any thread.
    std::unique_ptr<HuaweiNdisManager> Make()
    {
        std::unique_ptr<HuaweiNdisManager> connector(new HuaweiNdisManager);
        QStringList* events = &events_;
        std::mutex* lock = &eventsLock_;
        connector->Connected.Add([events, lock]() {
            std::lock_guard<std::mutex> guard(*lock);
            events->append("Connected");
        });
        connector->Disconnected.Add([events, lock]() {
            std::lock_guard<std::mutex> guard(*lock);
            events->append("Disconnected");
        });
        return connector;
    }

    LogCapture log_;
    QString folder_;
    void* handle_ = nullptr;
    std::mutex eventsLock_;
    QStringList events_;
};

QByteArray NdisField(QByteArray const& block, int offset)
{
    return block.mid(offset, 128);
}

QByteArray NdisText(QByteArray const& text)
{
    return text + QByteArray(128 - text.size(), '\0');
}

TEST(NdisBlockTest, FieldsAtTheirPlacesCutAt127Characters)
{
    QString const long127(127, 'a');
    QString const long128 = QString(127, 'b') + "c";
    QByteArray const block = HuaweiNdisManager::MakeConnectParameters(long127, long128, "secret");
    ASSERT_EQ(block.size(), 1032);
    EXPECT_EQ(block.left(512), QByteArray(512, '\0'));
    EXPECT_EQ(NdisField(block, 512), NdisText(long127.toLatin1()));
    EXPECT_EQ(block.mid(640, 128), QByteArray(128, '\0'));
    EXPECT_EQ(NdisField(block, 768), NdisText(QByteArray(127, 'b')));
    EXPECT_EQ(NdisField(block, 896), NdisText("secret"));
    EXPECT_EQ(block.mid(1024, 8), QByteArray("\0\0\0\0\xff\0\0\0", 8));
    QByteArray expectedEmpty(1032, '\0');
    expectedEmpty[1028] = '\xff';
    EXPECT_EQ(HuaweiNdisManager::MakeConnectParameters("", "", ""), expectedEmpty);
}

TEST_F(NdisTest, ConnectHandsTheProfileToTheLibraryAndNothingLeavesOtherwise)
{
    std::unique_ptr<HuaweiNdisManager> connector = Make();
    ASSERT_TRUE(connector->IsInitialized());
    connector->SetPdpContextParameters("IP", "internet.velanta");
    connector->SetDialParams("*99#", "alice", "secret");
    EXPECT_TRUE(connector->Connect());
    QByteArray const block = LastConnectBlock();
    EXPECT_EQ(block, HuaweiNdisManager::MakeConnectParameters("internet.velanta", "alice", "secret"));
    EXPECT_FALSE(block.contains("*99#"));
    QString const log = log_.ReadAll();
    EXPECT_TRUE(log.contains("CheckAllEthernetDevice(): Connect to HuaweiMobilePort Failed"));
    EXPECT_FALSE(log.contains("secret"));
    SetResult("NdisConnect", false);
    EXPECT_FALSE(connector->Connect());
    EXPECT_TRUE(connector->Disconnect());
    EXPECT_EQ(Calls("NdisDisconnect"), 1);
    unsigned int received = 3;
    unsigned int sent = 4;
    EXPECT_FALSE(connector->TryGetConnectionStatistics(received, sent));
    EXPECT_EQ(received, 3u);
    EXPECT_TRUE(connector->GetAdapterId().isEmpty());
}

TEST_F(NdisTest, StatusCallbacksFromTheLibrarysThread)
{
    std::unique_ptr<HuaweiNdisManager> connector = Make();
    HuaweiNdisManager* raw = connector.get();
    // No lock of the connector is held while its event runs.
    connector->Connected.Add([raw]() { std::async(std::launch::async, [raw]() { return raw->IsConnected(); }).get(); });
    AssertRecorder asserts;
    ASSERT_TRUE(ReportStatus(1, 0));
    ASSERT_TRUE(ReportStatus(1, -1));
    EXPECT_TRUE(connector->IsConnected());
    ASSERT_TRUE(ReportStatus(2, 0));
    ASSERT_TRUE(ReportStatus(3, 1));
    ASSERT_TRUE(ReportStatus(7, 0));
    EXPECT_TRUE(connector->IsConnected());
    ASSERT_TRUE(ReportStatus(0, 1));
    EXPECT_FALSE(connector->IsConnected());
    EXPECT_EQ(events_, (QStringList{"Connected", "Connected", "Disconnected"}));
    EXPECT_FALSE(asserts.GetReports().isEmpty());
    QString const log = log_.ReadAll();
    EXPECT_TRUE(log.contains("ProcessNdisConnStatusCallbackEx(status = kQMIConnecting, reason = NDIS_Disconnected)"));
    EXPECT_TRUE(log.contains("(status = kQMIDisconnected, reason = NDIS_Web_Disconnected)"));

    // The library's own state: seen, not raised.
    Control<void (*)(int)>("FakeNdis_SetConnectionState")(1);
    connector->CheckExternalConnection();
    EXPECT_TRUE(connector->IsConnected());
    Control<void (*)(int)>("FakeNdis_SetConnectionState")(5);
    connector->CheckExternalConnection();
    EXPECT_FALSE(connector->IsConnected());
    EXPECT_EQ(events_.size(), 3);
}

TEST_F(NdisTest, AnOlderConnectorEndingLastLeavesTheNewerOneCurrent)
{
    std::unique_ptr<HuaweiNdisManager> older = Make();
    std::unique_ptr<HuaweiNdisManager> newer(new HuaweiNdisManager);
    QStringList newerEvents;
    newer->Connected.Add([&newerEvents]() { newerEvents << "Connected"; });
    older.reset();
    ASSERT_TRUE(ReportStatus(1, 0));
    EXPECT_EQ(newerEvents, QStringList{"Connected"});
    EXPECT_TRUE(events_.isEmpty());
    EXPECT_EQ(Calls("NdisOpen"), 2);
    EXPECT_EQ(Calls("NdisClose"), 1);

    // A callback that still arrives once no connector is left.
    SetResult("NdisUnRegisterCallbackEx", false);
    newer.reset();
    EXPECT_TRUE(log_.ReadAll().contains("Cannot unregister status callback"));
    ASSERT_TRUE(ReportStatus(0, 0));
    EXPECT_TRUE(log_.ReadAll().contains("NdisConnStatusCallbackEx is called when no instance of HuaweiNdisManager is available"));
}

TEST_F(NdisTest, ARefusedOpeningIsNotUndone)
{
    SetResult("NdisOpen", false);
    std::unique_ptr<HuaweiNdisManager> connector = Make();
    EXPECT_FALSE(connector->IsInitialized());
    EXPECT_TRUE(log_.ReadAll().contains("HuaweiNdisManager: Cannot open NDIS"));
    connector.reset();
    EXPECT_EQ(Calls("NdisRegisterConnStatusCallbackEx"), 0);
    EXPECT_EQ(Calls("NdisUnRegisterCallbackEx"), 0);
    EXPECT_EQ(Calls("NdisClose"), 0);

    SetResult("NdisOpen", true);
    SetResult("NdisRegisterConnStatusCallbackEx", false);
    connector = Make();
    EXPECT_FALSE(connector->IsInitialized());
    EXPECT_TRUE(log_.ReadAll().contains("HuaweiNdisManager: Cannot register status callback"));
    connector.reset();
    EXPECT_EQ(Calls("NdisUnRegisterCallbackEx"), 0);
    EXPECT_EQ(Calls("NdisClose"), 1);
}

class NdisUnusableTest : public NdisTest
{
protected:
    void SetUp() override {}
};

TEST_F(NdisUnusableTest, AMissingLibraryOrEntryPointLeavesEveryOperationUnavailable)
{
    for (QString const& library : {QString(), QString("libFakeNdisIncomplete.so")})
    {
        if (library.isEmpty())
            HuaweiNdisManager::LoadHuaweiNdisLibrary(System::RuntimePaths::GetRoot() + "/empty");
        else
            Install(library);
        std::unique_ptr<HuaweiNdisManager> connector = Make();
        EXPECT_FALSE(connector->IsInitialized());
        EXPECT_FALSE(connector->Connect());
        EXPECT_FALSE(connector->Disconnect());
        connector->CheckExternalConnection();
        EXPECT_FALSE(connector->IsConnected());
    }
    EXPECT_EQ(Calls("NdisOpen"), 0);
    QString const log = log_.ReadAll();
    EXPECT_TRUE(log.contains("     HuaweiNdisApi: no NDIS library at " + System::RuntimePaths::GetRoot() +
                             "/empty/Huawei/libNDIS.so; modems in NDIS mode cannot connect"))
        << log.toStdString();
    EXPECT_FALSE(log.contains("Failed to load: "));
    EXPECT_EQ(log.count("Called Connect when Huawei NDIS API is not initialized"), 2);
    EXPECT_EQ(log.count("Called Disconnect when Huawei NDIS API is not initialized"), 2);
    EXPECT_EQ(log.count("Called CheckExternalConnection when Huawei NDIS API is not initialized"), 2);
    EXPECT_FALSE(log.contains("Cannot open NDIS"));
}

} // namespace

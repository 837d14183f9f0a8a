// The built libraries as the kit-bound device loads them: copied with a
// config.ini into a DongleKitPack folder of the test's root and opened by name.
#include "DongleKit/DongleKitApi.h"
#include "tests/support/ForkedChild.h"
#include "tests/support/TestFiles.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

using Zorv::Testing::ChildChannel;
using Zorv::Testing::ForkedChild;

namespace {

class KitLibrariesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        root_ = qEnvironmentVariable("VELANTA_ROOT");
        pack_ = root_ + "/DongleKitPack/";
        ASSERT_TRUE(QDir().mkpath(pack_));
        for (QString const name : {"DongleKit.so", "DongleScan.so"})
            ASSERT_TRUE(QFile::copy(QString(DONGLEKIT_PACK_DIR) + "/" + name, pack_ + name));
    }

    void WriteConfiguration(QByteArray const& content)
    {
        ASSERT_TRUE(Zorv::Testing::WriteTestFile(pack_ + "config.ini", content));
    }

    // The system's log folder under the root, as the kit finds it itself.
    QStringList LogLines() const
    {
        QFile file(root_ + "/var/log/velanta/" + QDate::currentDate().toString("yyyy-MM-dd") + "ZtsInterface.txt");
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QStringList lines;
        for (QByteArray const& line : file.readAll().split('\n'))
        {
            if (!line.isEmpty())
                lines << QString::fromUtf8(line).section("] ", 1);
        }
        return lines;
    }

    QString root_;
    QString pack_;
};

template <typename Function>
Function Resolve(void* library, char const* name)
{
    return reinterpret_cast<Function>(dlsym(library, name));
}

TEST_F(KitLibrariesTest, DongleScanKeepsItsOwnDeviceManagerStateAndTracesItsCalls)
{
    WriteConfiguration("[FEATURE]\nWriteLog=1\n");
    // A child process: the libraries load fresh and nothing may reach its standard output.
    ForkedChild child([&](ChildChannel&) {
        int output[2];
        if (pipe(output) != 0 || dup2(output[1], STDOUT_FILENO) < 0)
            return 100;
        void* scan = dlopen((pack_ + "DongleScan.so").toUtf8().constData(), RTLD_NOW | RTLD_LOCAL);
        void* kit = dlopen((pack_ + "DongleKit.so").toUtf8().constData(), RTLD_NOW | RTLD_LOCAL);
        if (!scan || !kit)
            return 101;
        using Call = ZtResult (*)();
        auto scanInit = Resolve<Call>(scan, "ZT_InitDeviceManager");
        auto scanUninit = Resolve<Call>(scan, "ZT_UninitDeviceManager");
        auto kitInit = Resolve<Call>(kit, "ZT_InitDeviceManager");
        auto name = Resolve<ZtResult (*)(unsigned long, char*, unsigned long)>(scan, "ZT_GetDeviceName");
        auto attach = Resolve<Call>(kit, "ZT_SdkAttach");
        auto errorName = Resolve<char const* (*)(int)>(kit, "ZT_GetErrorString");
        if (!scanInit || !scanUninit || !kitInit || !name || !attach || !errorName || dlsym(scan, "ZT_SdkAttach"))
            return 102;
        int failures = 0;
        failures += scanInit() == 0 ? 0 : 1;
        failures += scanInit() == 601 ? 0 : 2;
        // DongleKit's copy has a flag of its own.
        failures += kitInit() == 0 ? 0 : 4;
        failures += scanUninit() == 0 ? 0 : 8;
        failures += scanUninit() == 33 ? 0 : 16;
        char device[16] = {};
        failures += name(0, device, sizeof device - 1) == 5 ? 0 : 32;
        failures += name(0, nullptr, 8) == 13 ? 0 : 64;
        failures += attach() == 0 && attach() == 2 ? 0 : 128;
        failures += std::string(errorName(9999)) == "unkown error" ? 0 : 256;
        std::fflush(stdout);
        close(STDOUT_FILENO);
        close(output[1]);
        char leaked[64];
        return failures + (read(output[0], leaked, sizeof leaked) == 0 ? 0 : 512);
    });
    EXPECT_EQ(child.Wait(30000), 0);
    QStringList const lines = LogLines();
    EXPECT_TRUE(lines.contains("### P82C ## FUN:ZT_InitDeviceManager Result:601,UNI_ERROR_INITIALIZED"))
        << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.contains("### P82C ## FUN:ZT_UninitDeviceManager Result:33,UNI_ERROR_NOT_INITIALIZED"));
    EXPECT_TRUE(lines.contains("### P82C # FUN:ZT_GetDeviceName InParam:sDevIndex:0"));
    EXPECT_TRUE(lines.contains("### P82C ## FUN:ZT_GetDeviceName Result:5,UNI_ERROR_DEVICE_NOT_EXIST"));
    EXPECT_TRUE(lines.contains("### P82C ## FUN:ZTS_SdkAttach Result:2,UNI_ERROR_SDK_ATTAACHED"));
}

} // namespace

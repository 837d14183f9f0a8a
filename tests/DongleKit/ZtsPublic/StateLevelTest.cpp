// The kit-wide state level, service flags and check rules both variants share.
#include "DongleKit/ZtsPublic/StateLevel.h"
#include "DongleKit/ZtjInterface/FormVariant.h"
#include "DongleKit/ZtxInterface/XmlVariant.h"

#include <gtest/gtest.h>

using namespace DongleKit;

namespace {

// Each test starts from a level and leaves the process at level 0 with no service.
class StateLevelTest : public testing::Test
{
protected:
    void TearDown() override
    {
        ZTS_SetSdkAttached(0);
        ZTS_SetNetworkInit(0);
        ZTS_SetDataInit(0);
        ZTS_SetSmsInit(0);
    }

    static void Reach(int level)
    {
        ZTS_SetSdkAttached(0);
        if (level == kConnected)
        {
            ZTS_SetConnected(1);
            return;
        }
        int (*const raise[])(int) = {ZTS_SetSdkAttached, ZTS_SetDeviceOpened, ZTS_SetDeviceOnline, ZTS_SetPinReady,
                                      ZTS_SetNetServiceReady};
        for (int i = 0; i < level; ++i)
            raise[i](1);
    }
};

TEST_F(StateLevelTest, LevelsRiseOneStepAtATimeAndFallBelowTheClearedFlag)
{
    using Operation = int (*)(int);
    struct Case
    {
        int from;
        Operation operation;
        int flag;
        int to;
        int result;
    } const cases[] = {
        {0, ZTS_SetSdkAttached, 1, 1, 1},     {3, ZTS_SetSdkAttached, 1, 3, 1},
        {1, ZTS_SetDeviceOpened, 1, 2, 1},    {0, ZTS_SetDeviceOpened, 1, 0, 0},
        {2, ZTS_SetPinReady, 1, 2, 0},        {3, ZTS_SetPinReady, 1, 4, 1},
        {4, ZTS_SetNetServiceReady, 1, 5, 1}, {1, ZTS_SetConnected, 1, 6, 1},
        {6, ZTS_SetConnected, 0, 5, 1},       {5, ZTS_SetDeviceOpened, 0, 1, 1},
        {1, ZTS_SetDeviceOnline, 0, 1, 1},    {6, ZTS_SetSdkAttached, 0, 0, 1},
        {4, ZTS_SetPinReady, 0, 3, 1},        {2, ZTS_SetConnected, 0, 2, 1},
    };
    for (Case const& c : cases)
    {
        Reach(c.from);
        ASSERT_EQ(GetStateLevel(), c.from);
        EXPECT_EQ(c.operation(c.flag), c.result) << "from " << c.from << " flag " << c.flag;
        EXPECT_EQ(GetStateLevel(), c.to) << "from " << c.from << " flag " << c.flag;
    }
    Reach(kPinReady);
    EXPECT_TRUE(ZTS_IsDeviceOnline());
    EXPECT_TRUE(ZTS_IsPinReady());
    EXPECT_FALSE(ZTS_IsNetServiceReady());
}

TEST_F(StateLevelTest, CheckRulesAskForTheFlagFirstThenTheLevel)
{
    struct Case
    {
        ZtResult (*check)();
        unsigned char (*set)(unsigned char);
        int level;
        bool flag;
        ZtResult result;
    } const cases[] = {
        {ZTS_CheckNetworkInit, ZTS_SetNetworkInit, 6, false, UNI_ERROR_NOT_INITIALIZED},
        {ZTS_CheckNetworkInit, ZTS_SetNetworkInit, 2, true, UNI_ERROR_DEVICE_NOT_ONLINE},
        {ZTS_CheckNetworkInit, ZTS_SetNetworkInit, 3, true, UNI_ERROR_SUCCESS},
        {ZTS_CheckDataInit, ZTS_SetDataInit, 1, true, UNI_ERROR_DEVICE_NOT_OPENED},
        {ZTS_CheckDataInit, ZTS_SetDataInit, 2, true, UNI_ERROR_SUCCESS},
        {ZTS_CheckDataInit, ZTS_SetDataInit, 0, false, UNI_ERROR_NOT_INITIALIZED},
        {ZTS_CheckSmsInit, ZTS_SetSmsInit, 3, true, UNI_ERROR_SIM_NOT_READY},
        {ZTS_CheckSmsInit, ZTS_SetSmsInit, 4, true, UNI_ERROR_SUCCESS},
        {ZTS_CheckSmsInit, ZTS_SetSmsInit, 4, false, UNI_ERROR_NOT_INITIALIZED},
    };
    for (Case const& c : cases)
    {
        Reach(c.level);
        EXPECT_EQ(c.set(c.flag ? 1 : 0), c.flag ? 1 : 0);
        EXPECT_EQ(c.check(), c.result) << "level " << c.level << " flag " << c.flag;
    }
    // Closing at level 5 keeps the network flag: the check then says not online.
    Reach(kNetServiceReady);
    ZTS_SetNetworkInit(1);
    ZTS_SetDeviceOpened(0);
    EXPECT_EQ(ZTS_CheckNetworkInit(), static_cast<ZtResult>(UNI_ERROR_DEVICE_NOT_ONLINE));
}

// Neither web API reads SIM files: the reads of both variants answer by the
// level alone and leave the answer record as it was.
TEST_F(StateLevelTest, TheSimFileReadsAnswerByTheLevelAndWriteNothing)
{
    struct Case
    {
        int level;
        ZtResult answer;
    };
    Case const cases[] = {{kNotAttached, UNI_ERROR_SIM_NOT_READY},
                          {kDeviceOnline, UNI_ERROR_SIM_NOT_READY},
                          {kPinReady, UNI_ERROR_SUCCESS},
                          {kConnected, UNI_ERROR_SUCCESS}};
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.level);
        Reach(c.level);
        SimEntries::SimFileResponse xml;
        xml.length = 7;
        EXPECT_EQ(ZTS_GetSPNInfo(&xml, SimEntries::kSpnDisplayList), c.answer);
        EXPECT_EQ(xml.length, 7);
        SimEntries::SimFileResponse form;
        form.length = 7;
        EXPECT_EQ(ZTJ_GetSPNInfo(&form), c.answer);
        EXPECT_EQ(form.length, 7);
    }
}

} // namespace

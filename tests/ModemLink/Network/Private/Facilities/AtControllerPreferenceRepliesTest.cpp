#include "ModemLink/Network/Private/Facilities/AtControllerReplies.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace Zorv::Network;
using namespace Zorv::Network::Private::Facilities;
using namespace Zorv::Network::Private::Facilities::AtControllerReplies;

namespace {

struct PreferenceReplyCase
{
    PreferenceReading (*read)(QString const&);
    char const* remainder;
    bool isRead;
    DEVICE_CONNECTION_MODE_PREFERENCE preference;
    char const* note;
};

PreferenceReading ReadSyscfgEx(QString const& order)
{
    return ReadAcquisitionOrder(order, "SYSCFGEX");
}

TEST(AtControllerPreferenceRepliesTest, FamiliesReplies)
{
    PreferenceReplyCase const cases[] = {
        {ReadSyscfgEx, "030201", true, DEVICE_CONNECTION_MODE_PREFERENCE_LtePreferred, ""},
        {ReadSyscfgEx, "0203", true, DEVICE_CONNECTION_MODE_PREFERENCE_3gPreferred, ""},
        {ReadSyscfgEx, "00", true, DEVICE_CONNECTION_MODE_PREFERENCE_LtePreferred, ""},
        {ReadSyscfgEx, "03", true, DEVICE_CONNECTION_MODE_PREFERENCE_LteOnly, ""},
        {ReadSyscfgEx, "0401", false, DEVICE_CONNECTION_MODE_PREFERENCE_Unknown, "Unknown value from SYSCFGEX: 0401"},
        {ReadSyscfg, "14,2,3fffffff,1,2", true, DEVICE_CONNECTION_MODE_PREFERENCE_3gOnly, ""},
        {ReadSyscfg, "2,0,3fffffff,1,2", false, DEVICE_CONNECTION_MODE_PREFERENCE_Unknown,
         "Unknown pair of values from SYSCFG: 2, 0"},
        {ReadSyscfg, "2", false, DEVICE_CONNECTION_MODE_PREFERENCE_Unknown, ""},
        {ReadZsnt, "0,0,1", true, DEVICE_CONNECTION_MODE_PREFERENCE_2gPreferred, ""},
        {ReadZsnt, "0,0,0", true, DEVICE_CONNECTION_MODE_PREFERENCE_3gPreferred, ""},
        {ReadZsnt, "0,0", false, DEVICE_CONNECTION_MODE_PREFERENCE_Unknown, ""},
        {ReadZsnt, "6,0,0", false, DEVICE_CONNECTION_MODE_PREFERENCE_Unknown, "Unknown value from ZSNT: 6,0,0"},
        {ReadIpsys, "3,2", true, DEVICE_CONNECTION_MODE_PREFERENCE_3gPreferred, ""},
        {ReadIpsys, "4,2", false, DEVICE_CONNECTION_MODE_PREFERENCE_Unknown, "Unknown value from IPSYS: 4,2"},
        {ReadSyssel, ",0,1,0", true, DEVICE_CONNECTION_MODE_PREFERENCE_3gPreferred, ""},
        {ReadSyssel, ",5,0,0", true, DEVICE_CONNECTION_MODE_PREFERENCE_LteOnly, ""},
        {ReadSyssel, ",x,0", false, DEVICE_CONNECTION_MODE_PREFERENCE_Unknown, "values from SYSSEL are not int: ; x; 0"},
        {ReadSyssel, ",0,7", false, DEVICE_CONNECTION_MODE_PREFERENCE_Unknown, "unknown values from SYSSEL: ; 0; 7"},
        {ReadSyssel, ",0", false, DEVICE_CONNECTION_MODE_PREFERENCE_Unknown, "Not enough parameters  from SYSSEL: ; 0"},
    };
    for (PreferenceReplyCase const& c : cases)
    {
        SCOPED_TRACE(c.remainder);
        PreferenceReading const r = c.read(c.remainder);
        EXPECT_EQ(r.isRead, c.isRead);
        EXPECT_EQ(r.preference, c.preference);
        EXPECT_EQ(r.note.text, c.note);
    }
    EXPECT_TRUE(ReadSyssel(",0").isNoteUnconditional);
}

TEST(AtControllerPreferenceRepliesTest, CommandsPerFamily)
{
    EXPECT_EQ(PreferenceCommands(AT_DEVICE_MODEL_Huawei, DEVICE_CONNECTION_MODE_PREFERENCE_LteOnly),
              (QStringList{"AT^SYSCFGEX=\"03\",3fffffff,1,2,7fffffffffffffff,\"\",\"\"", "AT^SYSCFG=14,2,3fffffff,2,4"}));
    EXPECT_EQ(PreferenceCommands(AT_DEVICE_MODEL_Huawei, DEVICE_CONNECTION_MODE_PREFERENCE_2gPreferred).value(0),
              "AT^SYSCFGEX=\"010302\",3fffffff,1,2,7fffffffffffffff,\"\",\"\"");
    EXPECT_EQ(PreferenceCommands(AT_DEVICE_MODEL_Vad, DEVICE_CONNECTION_MODE_PREFERENCE_3gOnly),
              QStringList{"AT+ZSNT=2,0,0"});
    EXPECT_EQ(PreferenceCommands(AT_DEVICE_MODEL_VadIcera, DEVICE_CONNECTION_MODE_PREFERENCE_LtePreferred),
              QStringList{"AT%IPSYS=3"});
    EXPECT_EQ(PreferenceCommands(AT_DEVICE_MODEL_ZjtMarlo, DEVICE_CONNECTION_MODE_PREFERENCE_3gPreferred),
              QStringList{"AT^QCNCFG=\"020301\""});
    EXPECT_EQ(PreferenceCommands(AT_DEVICE_MODEL_AlcatelOneTouch, DEVICE_CONNECTION_MODE_PREFERENCE_3gPreferred),
              QStringList{"AT+SYSSEL=,0,1,0"});
    EXPECT_EQ(PreferenceCommands(AT_DEVICE_MODEL_AlcatelLteOneTouch, DEVICE_CONNECTION_MODE_PREFERENCE_LteOnly),
              QStringList{"AT+SYSSEL=,5,0,0"});
    EXPECT_TRUE(PreferenceCommands(AT_DEVICE_MODEL_Unknown, DEVICE_CONNECTION_MODE_PREFERENCE_LteOnly).isEmpty());
    EXPECT_TRUE(PreferenceCommands(AT_DEVICE_MODEL_Vad, DEVICE_CONNECTION_MODE_PREFERENCE_Unknown).isEmpty());
    EXPECT_TRUE(PreferenceCommands(AT_DEVICE_MODEL_Vad, 7).isEmpty());
    EXPECT_TRUE(PreferenceCommands(AT_DEVICE_MODEL_Vad, -1).isEmpty());
}

} // namespace

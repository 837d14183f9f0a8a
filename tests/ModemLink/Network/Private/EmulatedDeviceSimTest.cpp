#include "ModemLink/Network/Private/EmulatedDevice.h"
#include "tests/ModemLink/Network/Private/EmulatedDeviceFixture.h"
#include "tests/support/CaseName.h"

#include <functional>
#include <gtest/gtest.h>

using Zorv::Network::Private::EmulatedDevice;
using Zorv::Testing::CaseName;
using Zorv::Testing::EmulatedDeviceFixture;
using Zorv::Testing::Set;

namespace EmulatedSimTestHelpers {

using SimAction = std::function<void(EmulatedDevice&)>;

SimAction Pin(QString const& pin)
{
    return [pin](EmulatedDevice& d) { d.EnterPassword(pin); };
}
SimAction Puk(QString const& puk)
{
    return [puk](EmulatedDevice& d) { d.ResetPassword(puk, "1111"); };
}
SimAction Unlock(QString const& code)
{
    return [code](EmulatedDevice& d) { d.EnterCardUnlockCode(code); };
}
SimAction Repeat(int times, SimAction const& action)
{
    return [times, action](EmulatedDevice& d) {
        for (int i = 0; i < times; ++i)
            action(d);
    };
}

struct SimPasswordCase
{
    std::string name;
    QStringList scenario;
    QString startState;
    SimAction action;
    // The events raised, in order, and the pushes seen, in order.
    QStringList events;
    QStringList pushes;
};

void PrintTo(SimPasswordCase const& c, std::ostream* os)
{
    *os << c.name;
}

QList<SimPasswordCase> SimPasswordCases()
{
    return {
        {"ThreeWrongPins", {}, "PasswordRequired", Repeat(4, Pin("0000")),
         {"pin false", "pin false", "pin false", "PasswordResetRequired"},
         {"SetPinTries \"2\"", "SetPinTries \"1\"", "SetPinTries \"0\""}},
        {"RightPinAfterTwoWrong", {}, "PasswordRequired",
         [](EmulatedDevice& d) {
             Repeat(2, Pin("0000"))(d);
             d.EnterPassword("7359");
         },
         {"pin false", "pin false", "pin true", "Ready", "Scanning"},
         {"SetPinTries \"1\"", "SetPinTries \"3\"", "SetMainState \"Ready\""}},
        {"PinWithATrailingBlankIsWrong", {}, "PasswordRequired", Pin("7359 "), {"pin false"}, {"SetPinTries \"2\""}},
        {"TenWrongPuks", {}, "PasswordRequired",
         [](EmulatedDevice& d) {
             Repeat(3, Pin("0000"))(d);
             Repeat(11, Puk("0"))(d);
         },
         {"PasswordResetRequired", "puk false"}, {"SetPukTries \"9\"", "SetPukTries \"0\""}},
        {"RightPuk", {}, "PasswordRequired",
         [](EmulatedDevice& d) {
             Repeat(3, Pin("0000"))(d);
             d.ResetPassword("12345678", "1111");
         },
         {"PasswordResetRequired", "puk true", "Ready", "Scanning"},
         {"SetPin \"***\"", "SetPinTries \"3\"", "SetPukTries \"10\""}},
        {"UnlockCodeWithProtection", {Set("SimCardLocked", "true")}, "CardUnlockCodeRequired", Unlock("00000000"),
         {"unlock true", "PasswordRequired"}, {"SetCardUnlockTries \"10\"", "SetMainState \"PasswordRequired\""}},
        {"UnlockCodeWithoutProtection", {Set("SimCardLocked", "true")}, "CardUnlockCodeRequired",
         [](EmulatedDevice& d) {
             d.ConfigureSimCardLocked(false);
             Pin("7359")(d);
             d.DisablePassword("7359");
             d.ConfigureSimCardLocked(true);
             d.EnterCardUnlockCode("0");
             d.EnterCardUnlockCode("00000000");
         },
         {"disable true", "CardUnlockCodeRequired", "unlock false", "unlock true", "Ready", "Scanning"},
         {"SetPasswordProtectionEnabled \"Disabled\"", "SetCardUnlockTries \"9\"", "SetCardUnlockTries \"10\""}},
        {"ChangePasswordInASimStateIsIgnored", {}, "PasswordRequired",
         [](EmulatedDevice& d) {
             d.ChangePassword("7359", "1234");
             d.EnterPassword("7359");
         },
         {"pin true"}, {}},
    };
}

} // namespace EmulatedSimTestHelpers

using EmulatedSimTestHelpers::SimPasswordCase;

class EmulatedDeviceSimPasswordTest : public EmulatedDeviceFixture, public testing::WithParamInterface<SimPasswordCase>
{
};

TEST_P(EmulatedDeviceSimPasswordTest, EventsAndPushes)
{
    SimPasswordCase const& c = GetParam();
    Run(QStringList{Set("Supports3gpp", "true"), Set("Puk", R"("12345678")"), Set("UnlockCode", R"("00000000")"),
                    Set("ScanningDuration", "1"), Set("NoNetworkDuration", "1"), Set("HardwareOff", "false")} +
        c.scenario + QStringList{Set("DeviceAvailable", "true")});
    ASSERT_TRUE(WaitForEvents({c.startState}));
    c.action(*device);
    EXPECT_TRUE(WaitForEvents(c.events));
    for (QString const& push : c.pushes)
        EXPECT_TRUE(emulator->WaitForLine(push)) << push.toStdString();
    EXPECT_FALSE(log.ReadAll().contains("7359"));
}

INSTANTIATE_TEST_SUITE_P(Table, EmulatedDeviceSimPasswordTest,
                         testing::ValuesIn(EmulatedSimTestHelpers::SimPasswordCases()), CaseName());

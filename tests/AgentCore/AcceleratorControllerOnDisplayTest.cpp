// Real X key events on an Xvfb display: run by velanta_add_display_test, never on offscreen.
#include "tests/AgentCore/AcceleratorControllerFixture.h"

#include "Widgetry/GUI/Form.h"
#include "Widgetry/GuiUnits/GuiAcceleratorUnit.h"
#include "tests/support/DisplayInput.h"

namespace {

using namespace Zorv;

using OnDisplayAcceleratorControllerTest = Testing::AcceleratorControllerFixture;

TEST_F(OnDisplayAcceleratorControllerTest, TheAgentsKeysOnAFocusedForm)
{
    Testing::DisplayInput input;
    GUI::Form form(nullptr, "App.TestForm", "");
    GuiUnits::AddAccelerators("App", &form);
    Testing::DisplayInput::ShowActive(form);

    struct Case
    {
        char const* keys;
        char const* call;
        // Total starts in the log once the key is handled, not the key's own: the third case
        // brings it to 1 and the fourth leaves it there.
        int troubleshooterStarts;
    };
    Case const cases[] = {
        {"ctrl+w", "App.TestForm.Actions.Hide()", 0},
        {"ctrl+alt+m", "App.Events.HideAllFormsRaised()", 0},
        {"ctrl+shift+8", nullptr, 1},
        {"ctrl+shift+KP_8", nullptr, 1},
    };
    for (Case const& c : cases)
    {
        // Discards earlier calls, so the comparison below sees this key's alone.
        TakeCalls();
        input.PressKeys(c.keys);
        EXPECT_EQ(TakeCalls(), c.call != nullptr ? QStringList{c.call} : QStringList()) << c.keys;
        if (c.troubleshooterStarts > 0)
        {
            EXPECT_TRUE(Testing::RunUntil([&] { return StandInLog().count("started") == c.troubleshooterStarts; }))
                << c.keys;
        }
    }
    // The script prints its argument count, then the arguments: a single "started 0" means one
    // start, with none passed.
    EXPECT_EQ(StandInLog(), "started 0\n");
}

} // namespace

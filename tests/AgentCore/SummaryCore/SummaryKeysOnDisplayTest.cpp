// Real X key events on an Xvfb display: run by velanta_add_display_test, never on offscreen.
#include "tests/AgentCore/SummaryCore/SummaryKeysFixture.h"
#include "tests/support/DisplayInput.h"

namespace {

using namespace Zorv;

using OnDisplaySummaryKeysTest = Testing::SummaryKeysFixture;

TEST_F(OnDisplaySummaryKeysTest, CtrlShift9And0StartTheDiagnosticReportsUnlessLocked)
{
    Testing::DisplayInput input;
    struct
    {
        char const* keys;
        bool locked;
        char const* started;
    } const cases[] = {
        {"ctrl+shift+9", false, "(false,1)"}, {"ctrl+shift+0", false, "(true,1)"},
        {"ctrl+9", false, nullptr},       {"ctrl+shift+9", true, nullptr},
        {"ctrl+shift+0", true, nullptr},
    };
    for (auto const& c : cases)
    {
        // The summary form a run shows takes the focus: the agent's form gets it back.
        Testing::DisplayInput::ShowActive(*form_);
        application_->lock(c.locked);
        input.PressKeys(c.keys);
        EXPECT_EQ(TakeStarts(), c.started != nullptr ? QStringList{c.started} : QStringList())
            << c.keys << " locked " << c.locked;
    }
}

} // namespace

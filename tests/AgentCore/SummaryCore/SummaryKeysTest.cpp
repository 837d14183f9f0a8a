// The summary keys in the real agent: Ctrl+Shift+5, 6, 9 and 0 start the
// four reports unless the agent is locked.
#include "tests/AgentCore/SummaryCore/SummaryKeysFixture.h"

#include <QTest>

namespace {

using namespace Zorv;

using SummaryKeysTest = Testing::SummaryKeysFixture;

TEST_F(SummaryKeysTest, CtrlShiftDigitsStartTheReportsOnlyWhileUnlocked)
{
    form_->show();
    Qt::KeyboardModifiers const ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    struct
    {
        Qt::Key key;
        bool locked;
        char const* started;
    } const cases[] = {
        {Qt::Key_5, true, nullptr}, {Qt::Key_6, true, nullptr}, {Qt::Key_9, true, nullptr},
        {Qt::Key_0, true, nullptr}, {Qt::Key_9, false, "(false,1)"}, {Qt::Key_0, false, "(true,1)"},
    };
    for (auto const& c : cases)
    {
        application_->lock(c.locked);
        QTest::keyClick(form_.get(), c.key, ctrlShift);
        EXPECT_EQ(TakeStarts(), c.started != nullptr ? QStringList{c.started} : QStringList())
            << c.key << " locked " << c.locked;
    }
}

} // namespace

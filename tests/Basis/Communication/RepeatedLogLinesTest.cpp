// The per-uid line limit a listener keeps for its peers: the first lines in
// full, then a count a minute for each kind of line apart.
#include "Basis/Communication/RepeatedLogLines.h"
#include "tests/support/TickCountSourceSetting.h"

#include <QStringList>
#include <atomic>
#include <gtest/gtest.h>

using Zorv::Communication::RepeatedLogLines;

namespace {

std::atomic<uint32_t> ticks{0};

uint32_t Ticks()
{
    return ticks.load();
}

// Two full lines a minute per source, as the listeners keep five.
class RepeatedLogLinesTest : public testing::Test
{
protected:
    RepeatedLogLinesTest() : lines_(2, 60000)
    {
        ticks = 1000;
        lines_.SetWriter([this](char const* level, QString const& text) { written_ << QString(level).trimmed() + '|' + text; });
    }

    Zorv::Testing::TickCountSourceSetting clock_{&Ticks};
    RepeatedLogLines lines_;
    QStringList written_;
};

// What a stranger's many connections cause: their handshakes first, then
// closings by its share; the closings are named with their own count.
TEST_F(RepeatedLogLinesTest, EachKindOfCountedLineIsNamedWithItsOwnCount)
{
    for (int i = 0; i < 40; ++i)
    {
        lines_.Write("uid 1000", "     ", QString("Connected Agent with session id = %1").arg(i));
        if (i % 4 == 0)
            lines_.Write("uid 1000", "ERROR", QString("What waits for uid 1000 would take more than %1 bytes").arg(i));
    }
    lines_.Write("uid 1001", "WARN ", "Refused");
    EXPECT_EQ(written_, QStringList({"|Connected Agent with session id = 0",
                                     "ERROR|What waits for uid 1000 would take more than 0 bytes", "WARN|Refused"}));
    written_.clear();
    ticks += 60000;
    lines_.Write("uid 1001", "WARN ", "Refused");
    EXPECT_EQ(written_,
              QStringList({"|Connected Agent with session id = 39 (39 more lines of this kind from uid 1000 "
                           "within 60 s)",
                           "ERROR|What waits for uid 1000 would take more than 36 bytes (9 more lines of this kind "
                           "from uid 1000 within 60 s)",
                           "WARN|Refused"}));
}

// Kinds a peer could make up (a call name of its own) are counted apart only
// up to a bound; the rest together, so the counts stay a few lines.
TEST_F(RepeatedLogLinesTest, KindsBeyondTheBoundAreCountedTogetherAtTheFlush)
{
    lines_.Write("uid 1000", "WARN ", "first");
    lines_.Write("uid 1000", "WARN ", "second");
    for (int i = 0; i < 100; ++i)
        lines_.Write("uid 1000", "WARN ", QString("Call%1x before the handshake").arg(QChar('a' + i % 26)));
    lines_.Flush();
    ASSERT_EQ(written_.size(), 2 + 8) << qPrintable(written_.join('\n'));
    EXPECT_EQ(written_[2], "WARN|Callax before the handshake (4 more lines of this kind from uid 1000 within 60 s)");
    EXPECT_TRUE(written_.last().startsWith("WARN|Call"));
    EXPECT_TRUE(written_.last().endsWith(" before the handshake (72 more lines of other kinds from uid 1000 within "
                                         "60 s)"))
        << qPrintable(written_.last());
}

// A counted line's text and its source wait for the count's line: what is
// kept of them is bounded, whatever their caller left in them.
TEST_F(RepeatedLogLinesTest, ACountedLineKeepsABoundedPartOfItsTextAndSource)
{
    QChar const separator(0x2028);
    QString const huge(1000000, separator);
    for (QString const& text : {QString("first"), QString("second"), "Call " + huge})
        lines_.Write("uid 1000", "WARN ", text);
    for (char const* text : {"a", "b", "c"})
        lines_.Write(huge, "WARN ", text);
    lines_.Flush();
    // 1,024 characters once escaped: six for each separator.
    QString const cutSource = QString(170, separator) + "... (1000000 characters)";
    EXPECT_EQ(written_, QStringList({"WARN|first", "WARN|second", "WARN|a", "WARN|b",
                                     "WARN|Call " + QString(169, separator) +
                                         "... (1000005 characters) (1 more line of this kind from uid 1000 within "
                                         "60 s)",
                                     "WARN|c (1 more line of this kind from " + cutSource + " within 60 s)"}))
        << qPrintable(written_.join('\n').replace(separator, '~'));
}

} // namespace

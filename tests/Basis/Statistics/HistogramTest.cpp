#include "Basis/Statistics/Histogram.h"
#include "Basis/System/MathUtils.h"
#include "tests/support/AssertRecorder.h"
#include "tests/support/WireBytes.h"

#include <gtest/gtest.h>

using Zorv::Communication::ProtocolMessage;
using Zorv::Statistics::Histogram;
using Zorv::System::MathUtils;
using Zorv::Testing::WireBytes;

TEST(HistogramTest, ValuesFallIntoTheBinAboveTheirBound)
{
    Histogram<unsigned short> single;
    single.IncreaseBin(12345);
    EXPECT_EQ(single.Bins, QVector<int>{1});

    Histogram<short> histogram(QVector<short>{10, 20});
    for (short value : {9, 10, 19, 20, 25})
        histogram.IncreaseBin(value);
    EXPECT_EQ(histogram.Bins, (QVector<int>{1, 2, 2}));
}

TEST(HistogramTest, BoundsThatDoNotIncreaseAreReportedAndKept)
{
    Zorv::Testing::AssertRecorder recorder;
    Histogram<short> histogram(QVector<short>{10, 10, 5});
    EXPECT_EQ(histogram.Bounds, (QVector<short>{10, 10, 5}));
    EXPECT_EQ(histogram.Bins, (QVector<int>{0, 0, 0, 0}));
    ASSERT_EQ(recorder.GetReports().size(), 2);
    EXPECT_TRUE(recorder.GetReports()[0].contains("Incorrect bounds at 1 in Histogram. Values: 10; 10; 5; "));
    EXPECT_TRUE(recorder.GetReports()[1].contains("Incorrect bounds at 2 in Histogram. Values: 10; 10; 5; "));
}

TEST(HistogramTest, BinsThatDoNotMatchTheBoundsAreNotWritten)
{
    Zorv::Testing::AssertRecorder recorder;
    Histogram<short> damaged;
    damaged.Bounds = {1, 2, 3};
    damaged.IncreaseBin(5);
    EXPECT_EQ(damaged.Bins, QVector<int>{0});
    EXPECT_EQ(recorder.GetReports().size(), 1);
}

TEST(HistogramTest, WireFormAndSequenceReader)
{
    Histogram<signed char> histogram(QVector<signed char>{-5, 0});
    histogram.IncreaseBin(-1);
    QVector<Histogram<signed char>> const histograms{histogram, Histogram<signed char>()};
    QByteArray const expected = WireBytes()
                                    .I32(2)
                                    .I32(2).U8(0xFB).U8(0).I32(3).I32(0).I32(1).I32(0)
                                    .I32(0).I32(1).I32(0);
    ProtocolMessage message;
    message << histograms;
    EXPECT_EQ(Zorv::Testing::BytesOf(message).toHex(), expected.toHex());
    EXPECT_EQ(expected.size() - 4 - 12, 4 + 2 + 4 + 12);

    QVector<Histogram<signed char>> read{Histogram<signed char>()};
    message >> read;
    EXPECT_EQ(read, histograms);

    Zorv::Testing::ExpectEveryCutRefused(expected, [](ProtocolMessage& m) {
        QVector<Histogram<signed char>> target;
        m >> target;
    });
}

TEST(HistogramTest, CountBeyondTheRemainingBytesIsRefusedBeforeReserving)
{
    ProtocolMessage message;
    message.AppendBuffer(WireBytes().I32(0x7fffffff).Zeros(16));
    QVector<Histogram<unsigned short>> target;
    EXPECT_THROW(message >> target, Zorv::Communication::SerializationException);
    EXPECT_TRUE(target.isEmpty());
}

TEST(MathUtilsTest, IndexOfMedian)
{
    struct Row { QVector<unsigned short> values; int index; };
    Row const rows[] = {{{}, -1},          {{7}, 0},          {{1, 2}, 0},         {{2, 1}, 1},
                        {{1, 2, 3, 4}, 1}, {{4, 3, 2, 1}, 2}, {{5, 5, 5}, 2},      {{0, 0, 0, 1}, 2},
                        {{5, 2, 4, 19}, 0}, {{1, 9, 9, 1}, 0}, {{3, 1, 2}, 2},     {{65535, 0, 65535}, 0}};
    Zorv::Testing::AssertRecorder recorder;
    for (Row const& row : rows)
        EXPECT_EQ(MathUtils::IndexOfMedian(row.values), row.index) << QStringList([&] {
            QStringList texts;
            for (unsigned short v : row.values)
                texts << QString::number(v);
            return texts;
        }()).join(',').toStdString();
}

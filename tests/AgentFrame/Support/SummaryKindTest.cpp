#include "AgentFrame/Support/SummaryKind.h"
#include "tests/support/AssertRecorder.h"

#include <gtest/gtest.h>

using namespace Zorv::Support;

TEST(SummaryKindTest, KnownKindsGiveTheirTexts)
{
    EXPECT_EQ(SUMMARY_KIND_ToString(SUMMARY_KIND_Notepad), "SUMMARY_KIND_Notepad");
    EXPECT_EQ(SUMMARY_KIND_ToString(SUMMARY_KIND_DiagnosticReport), "SUMMARY_KIND_DiagnosticReport");
    EXPECT_EQ(SUMMARY_KIND_ToString(SUMMARY_KIND_Internal), "SUMMARY_KIND_Internal");
}

TEST(SummaryKindTest, OtherValuesThrowZeroReportedOnlyWhileAssertionsAreOn)
{
    for (bool const enabled : {true, false})
    {
        for (int const value : {3, -1})
        {
            SCOPED_TRACE(testing::Message() << "assertions " << enabled << ", value " << value);
            Zorv::Testing::AssertRecorder recorder;
            Zorv::System::Assert::isEnabled_ = enabled;
            try
            {
                SUMMARY_KIND_ToString(static_cast<SUMMARY_KIND>(value));
                ADD_FAILURE() << "no exception";
            }
            catch (int thrown)
            {
                EXPECT_EQ(thrown, 0);
            }
            ASSERT_EQ(recorder.GetReports().size(), enabled ? 1 : 0);
            if (enabled)
            {
                EXPECT_TRUE(recorder.GetReports()[0].contains("\nSummaryKind.cpp("));
                EXPECT_TRUE(recorder.GetReports()[0].contains(QString("Unexpected switch value: %1").arg(value)))
                    << recorder.GetReports()[0].toStdString();
            }
        }
    }
}

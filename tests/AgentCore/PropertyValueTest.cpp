/*
 * Checks that SetPropertyValue writes a number as a double property, or removes the property when
 * the number equals the given empty value within a small tolerance. The table covers both sides of
 * that tolerance, and a separate test covers a property that does not exist yet.
 */
#include "AgentCore/PropertyValue.h"
#include "Widgetry/GuiUnits/GuiPropertiesUnit.h"

#include <gtest/gtest.h>

using namespace Zorv;

namespace {

struct PropertyValueCase
{
    char const* name;
    double value;
    double emptyValue;
    bool kept;
};

class PropertyValueTest : public testing::TestWithParam<PropertyValueCase>
{
};

TEST_P(PropertyValueTest, AFigureIsWrittenAndTheEmptyValueRemovesIt)
{
    PropertyValueCase const& row = GetParam();
    GuiUnits::GuiPropertiesUnit properties("Properties");
    // A figure is already stored, so removing it differs visibly from never writing it.
    properties.SetProperty("Figure", 7.5);
    SetPropertyValue(properties, "Figure", row.value, row.emptyValue);
    // Stops here on a mismatch, before a property that may be absent is read.
    ASSERT_EQ(properties.HasProperty("Figure"), row.kept);
    if (row.kept)
    {
        EXPECT_EQ(properties.GetPropertyVariant("Figure").type(), QVariant::Double);
        EXPECT_EQ(properties.GetProperty<double>("Figure"), row.value);
    }
}

// Near -1000 the tolerance is relative: a factor of 1 + 1e-14 still counts as empty, 1 + 1e-9 does
// not. Beside zero a relative test would fail, yet 1e-13 must count as empty and 1e-6 must not.
INSTANTIATE_TEST_SUITE_P(
    Cases, PropertyValueTest,
    testing::Values(PropertyValueCase{"TheEmptyValueItself", -1000.0, -1000.0, false},
                    PropertyValueCase{"WithinTheFuzzOfTheEmptyValue", -1000.0 * (1 + 1e-14), -1000.0, false},
                    PropertyValueCase{"BothNextToZero", 1e-13, 0.0, false},
                    PropertyValueCase{"JustOutsideTheFuzz", -1000.0 * (1 + 1e-9), -1000.0, true},
                    PropertyValueCase{"ZeroBesideAnEmptyValueElsewhere", 0.0, -1000.0, true},
                    PropertyValueCase{"ASmallFigureBesideAnEmptyZero", 1e-6, 0.0, true},
                    PropertyValueCase{"TheStoredFigureAgain", 7.5, -1.0, true}),
    [](testing::TestParamInfo<PropertyValueCase> const& info) { return std::string(info.param.name); });

TEST(PropertyValueRemovalTest, TheEmptyValueOnAMissingPropertyLeavesItMissing)
{
    GuiUnits::GuiPropertiesUnit properties("Properties");
    SetPropertyValue(properties, "Figure", 0.0, 0.0);
    EXPECT_FALSE(properties.HasProperty("Figure"));
    SetPropertyValue(properties, "Figure", 3.25, 0.0);
    EXPECT_EQ(properties.GetPropertyVariant("Figure"), QVariant(3.25));
}

} // namespace

// The readout model: each value held as its four-decimal text shows it.
#include "core/machine/readout_model.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>

#include "core/numbers.h"

namespace vorlath {
namespace {

// The value held is exactly what parsing the shown text gives (what return to origin read
// when the texts were the state), ties and float products of the step loop included.
TEST(ReadoutModel, HoldsWhatParsingTheShownTextGives) {
    std::vector<double> values = {0.0,     -0.0,       0.03125,   -0.03125, 0.00005,
                                  0.00015, 12.34565,   1.0 / 3.0, -2.5e-5,  88888.8888,
                                  4.2e9,   -123.45675, 1e300,     5e-324,   0.99995};
    const double kNaN = std::numeric_limits<double>::quiet_NaN();
    const double kInf = std::numeric_limits<double>::infinity();
    values.insert(values.end(), {kNaN, kInf, -kInf});
    std::mt19937 random(7);
    std::uniform_int_distribution<int32_t> steps(-2000000000, 2000000000);
    for (int i = 0; i < 20000; ++i) {
        const float stepSizeMm = 1.0f / static_cast<float>(1 + i % 5000);
        values.push_back(static_cast<double>(steps(random)) * stepSizeMm);
    }
    for (double mm : values) {
        ReadoutModel model;
        model.set(AxisId::Y, mm);
        const double parsed = toNumber(formatMillimetres(mm));
        ASSERT_EQ(model.value(AxisId::Y), parsed) << mm;
        ASSERT_EQ(formatMillimetres(model.value(AxisId::Y)), formatMillimetres(parsed));
    }
}

TEST(ReadoutModel, SaysWhenTheShownValueChanged) {
    ReadoutModel model;
    EXPECT_TRUE(model.set(AxisId::X, 0.0));  // nothing shown yet
    EXPECT_FALSE(model.set(AxisId::X, 0.0));
    EXPECT_FALSE(model.set(AxisId::X, 0.00004));  // still "0.0000"
    EXPECT_TRUE(model.set(AxisId::X, 0.0025));
    EXPECT_EQ(model.value(AxisId::X), 0.0025);
    EXPECT_EQ(model.values()[index(AxisId::X)], 0.0025);
    EXPECT_EQ(model.value(AxisId::Z), 0.0);
}

}  // namespace
}  // namespace vorlath

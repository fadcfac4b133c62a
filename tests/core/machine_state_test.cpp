// Rounding, step sizes, step delays, readout texts and text-to-number conversion.
#include "core/machine/machine_state.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

#include "core/machine/move.h"
#include "core/machine/start_up_reset.h"
#include "core/machine/step_delay.h"
#include "core/millimetre_text.h"
#include "core/numbers.h"

namespace vorlath {
namespace {

// One row of the rounding table: the value, the number of decimals to keep, and the exact result
// expected.
struct RoundCase {
    double value;
    int digits;
    double expected;
};

class RoundHalfEvenTest : public ::testing::TestWithParam<RoundCase> {};

TEST_P(RoundHalfEvenTest, RoundsTiesToTheEvenNeighbour) {
    const RoundCase c = GetParam();
    EXPECT_DOUBLE_EQ(roundHalfEven(c.value, c.digits), c.expected)
        << c.value << " at " << c.digits << " digits";
}

INSTANTIATE_TEST_SUITE_P(Table, RoundHalfEvenTest,
                         ::testing::Values(RoundCase{2.5, 0, 2}, RoundCase{3.5, 0, 4},
                                           RoundCase{2.4, 0, 2}, RoundCase{2.6, 0, 3},
                                           RoundCase{1.0 / 320, 5, 0.00312},
                                           RoundCase{1.0 / 400, 5, 0.0025},
                                           RoundCase{1.0 / 300, 5, 0.00333},
                                           // the 1e-7 tie band, its edge included
                                           RoundCase{2.49999995, 0, 2}, RoundCase{2.50000005, 0, 2},
                                           RoundCase{3.50000005, 0, 4}, RoundCase{3.49999995, 0, 3},
                                           RoundCase{2.5000001, 0, 2}, RoundCase{2.5000002, 0, 3},
                                           RoundCase{3.4999998, 0, 3},
                                           // negatives: nearest, ties to even as well
                                           RoundCase{-1.2, 0, -1}, RoundCase{-1.7, 0, -2},
                                           RoundCase{-2.5, 0, -2}, RoundCase{-3.5, 0, -4},
                                           // zoom percentages
                                           RoundCase{static_cast<double>(0.11f) * 100, 1, 11.0},
                                           RoundCase{static_cast<double>(0.1f) * 100, 1, 10.0}));

// NaN and infinity are returned as they are, and so is a finite value as huge as 1e300 at five
// decimals.
TEST(RoundHalfEven, NonFiniteValuesComeBackUnchanged) {
    EXPECT_TRUE(std::isnan(roundHalfEven(std::nan(""), 0)));
    EXPECT_EQ(roundHalfEven(INFINITY, 5), INFINITY);
    EXPECT_DOUBLE_EQ(roundHalfEven(1e300, 5), 1e300);
}

// Each step size is 1 / pulses rounded half-even to five decimals, and is stored as a float
// compared exactly against the float literal.
TEST(DeriveStepSizes, UsesTheRoundedSizeOfEachAxis) {
    MachineState s;
    s.settings.axis[0].pulsesPerMm = 400;
    s.settings.axis[1].pulsesPerMm = 320;
    s.settings.axis[2].pulsesPerMm = 300;
    deriveStepSizes(s);
    EXPECT_EQ(s.stepSizeMm[0], 0.0025f);
    EXPECT_EQ(s.stepSizeMm[1], 0.00312f);
    EXPECT_EQ(s.stepSizeMm[2], 0.00333f);
    // A millimetre in steps follows the rounded size: 1 / 0.00312 = 320.5 rounds to 321.
    const int64_t expected[3] = {400, 321, 300};
    for (int a = 0; a < 3; ++a) {
        int64_t steps = -1;
        // millimetresToSteps reports success through its return value and writes the count into
        // `steps`, which starts at -1 so an untouched result shows.
        ASSERT_TRUE(millimetresToSteps(1.0, s.stepSizeMm[a], steps));
        EXPECT_EQ(steps, expected[a]) << a;
    }
}

// Zero or negative pulses give size 0, and so does a count so large its size rounds away. Size 0
// marks the axis unusable.
TEST(DeriveStepSizes, AnAxisWithoutUsablePulsesGetsSizeZero) {
    MachineState s;
    s.settings.axis[0].pulsesPerMm = 0;
    s.settings.axis[1].pulsesPerMm = -400;
    s.settings.axis[2].pulsesPerMm = 2000000000;  // 5e-10 mm rounds to 0 at 5 decimals
    deriveStepSizes(s);
    for (float size : s.stepSizeMm) EXPECT_EQ(size, 0.0f);
}

// The cases fit 6e6 / (speed × X pulses) truncated toward zero: 6e6 / (600 × 400) = 25. At 100
// mm/min the floating quotient lands just under 150, so the result is 149.
TEST(StepDelayFor, FollowsTheFormulaWithTruncation) {
    PortSettings p;
    p.axis[0].pulsesPerMm = 400;
    EXPECT_EQ(stepDelayFor(p, 600), 25);
    EXPECT_EQ(stepDelayFor(p, 300), 50);
    EXPECT_EQ(stepDelayFor(p, 100), 149);  // 149.99999999999997 truncated
}

// Only axis[0]'s pulses enter the delay: 6e6 / (600 × 200) = 50, whatever Y and Z hold.
TEST(StepDelayFor, UsesTheXPulsesForEveryAxis) {
    PortSettings p;
    p.axis[0].pulsesPerMm = 200;
    p.axis[1].pulsesPerMm = 400;
    p.axis[2].pulsesPerMm = 800;
    EXPECT_EQ(stepDelayFor(p, 600), 50);
}

// A non-positive speed or pulse count, or a quotient past the cap, gives kMaxStepDelayUs. At
// INT32_MAX for both, the quotient is far below 1 us and truncates to 0.
TEST(StepDelayFor, UnusableSpeedsAndPulsesGiveTheLongestDelay) {
    PortSettings p;
    p.axis[0].pulsesPerMm = 400;
    EXPECT_EQ(stepDelayFor(p, 0), kMaxStepDelayUs);
    EXPECT_EQ(stepDelayFor(p, -600), kMaxStepDelayUs);
    p.axis[0].pulsesPerMm = 1;
    EXPECT_EQ(stepDelayFor(p, 1), kMaxStepDelayUs);  // 6e6 us would freeze the window
    p.axis[0].pulsesPerMm = 0;
    EXPECT_EQ(stepDelayFor(p, 600), kMaxStepDelayUs);
    p.axis[0].pulsesPerMm = -400;
    EXPECT_EQ(stepDelayFor(p, -600), kMaxStepDelayUs);
    p.axis[0].pulsesPerMm = INT32_MAX;
    EXPECT_EQ(stepDelayFor(p, INT32_MAX), 0);
}

// Switches the process to a locale whose decimal mark is a comma (as Qt does under a German
// desktop) until the end of the scope. Fails the test when the locale cannot be set, since
// a check under the "C" locale would pass whatever the conversion does;
// scripts/setup-debian.sh generates the locale.
class CommaDecimalLocale {
public:
    // Kept out of the constructor because gtest's ASSERT macros return from the enclosing
    // function, which must return void. The caller wraps it in ASSERT_NO_FATAL_FAILURE to stop the
    // test.
    static void enter() {
        ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr)
            << "the locale de_DE.UTF-8 is not installed (run scripts/setup-debian.sh)";
        ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    }
    // Restores the "C" locale even when enter() failed, so later tests never run under a comma
    // locale.
    ~CommaDecimalLocale() { std::setlocale(LC_ALL, "C"); }
};

TEST(FormatMillimetres, FourDecimalsWhateverTheLocale) {
    CommaDecimalLocale locale;
    ASSERT_NO_FATAL_FAILURE(locale.enter());
    EXPECT_EQ(formatMillimetres(0.0), "0.0000");
    EXPECT_EQ(formatMillimetres(12.5), "12.5000");
    EXPECT_EQ(formatMillimetres(-3.25), "-3.2500");
    EXPECT_EQ(formatMillimetres(400 * static_cast<double>(0.0025f)), "1.0000");
    // A value that rounds to zero at four decimals prints without a minus sign.
    EXPECT_EQ(formatMillimetres(-0.00001), "0.0000");  // no "-0.0000"
    EXPECT_EQ(formatMillimetres(1234567.0), "1234567.0000");
}

TEST(FormatMillimetres, HugeValuesFitTheBuffer) {
    char buffer[kMillimetreTextCapacity];
    // DBL_MAX has 309 integer digits, so 309 + "." + 4 decimals = 314 characters, all within
    // kMillimetreTextCapacity.
    EXPECT_EQ(formatMillimetres(std::numeric_limits<double>::max(), buffer).size(), 314u);
    EXPECT_EQ(
        formatMillimetres(static_cast<double>(std::numeric_limits<float>::max())).substr(0, 6),
        "340282");
}

struct NumberCase {
    const char* text;
    double expected;
};

class ToNumberTest : public ::testing::TestWithParam<NumberCase> {};

// toNumber reads the leading decimal number after blanks and gives 0 where none starts. Hex, "nan"
// and "inf" count as no number, an underflow like 1e-400 reads 0, and a dangling "e" ends the
// number before it.
TEST_P(ToNumberTest, ReadsTheLeadingNumber) {
    EXPECT_EQ(toNumber(GetParam().text), GetParam().expected) << '"' << GetParam().text << '"';
}

INSTANTIATE_TEST_SUITE_P(
    Table, ToNumberTest,
    ::testing::Values(NumberCase{"0.01", 0.01}, NumberCase{"-3", -3}, NumberCase{"10.5", 10.5},
                      NumberCase{"888", 888}, NumberCase{"400.9", 400.9}, NumberCase{"", 0},
                      NumberCase{"abc", 0}, NumberCase{"  7", 7}, NumberCase{"+2.5", 2.5},
                      NumberCase{".5", 0.5}, NumberCase{"5Y7", 5}, NumberCase{"1e3", 1000},
                      NumberCase{"2e", 2}, NumberCase{"12mm", 12}, NumberCase{"-", 0},
                      NumberCase{"nan", 0}, NumberCase{"inf", 0}, NumberCase{"-inf", 0},
                      NumberCase{"0x10", 0}, NumberCase{"1e-400", 0},
                      NumberCase{"2147483648", 2147483648.0}, NumberCase{"\r\n", 0}));

// Overflow saturates to a signed infinity, and "-0" keeps its negative sign bit.
TEST(ToNumber, OverflowGivesInfinityAndKeepsTheSign) {
    EXPECT_EQ(toNumber("1e309"), INFINITY);
    EXPECT_EQ(toNumber("-1e309"), -INFINITY);
    EXPECT_EQ(toNumber("-0"), 0.0);
    EXPECT_TRUE(std::signbit(toNumber("-0")));
    EXPECT_FALSE(std::signbit(toNumber("0")));
}

// The scale box says what it read and what it ignored: the split must end the number
// exactly where toNumber stops, and trim only the blanks around the rest.
TEST(SplitNumber, EndsTheNumberWhereToNumberStops) {
    struct Case {
        std::string_view text, number, ignored;
    };
    // The number view holds the digits without the sign ("  -2 " gives "2"). The ignored part is
    // what follows, trimmed of blanks at both ends.
    const Case cases[] = {
        {"1.5", "1.5", ""},        {"  -2 ", "2", ""},          {"1,5", "1", ",5"},
        {"12mm", "12", "mm"},      {" 3 \t x y\t", "3", "x y"}, {"2e", "2", "e"},
        {".5e2 ,1", ".5e2", ",1"}, {"1e309z", "1e309", "z"},
    };
    for (const Case& c : cases) {
        const NumberParts parts = splitNumber(c.text);
        EXPECT_EQ(parts.number, c.number) << '"' << c.text << '"';
        EXPECT_EQ(parts.ignored, c.ignored) << '"' << c.text << '"';
    }
}

TEST(ToNumber, IgnoresTheProcessLocale) {
    CommaDecimalLocale locale;
    ASSERT_NO_FATAL_FAILURE(locale.enter());
    EXPECT_EQ(toNumber("10.5"), 10.5);
    EXPECT_EQ(toNumber("-0.01"), -0.01);
    // A comma stops the read, so "10,5" is 10 under any locale.
    EXPECT_EQ(toNumber("10,5"), 10);  // a comma ends the number in every locale
}

// The scale box refuses a text where toNumber finds no number (it would read 0).
TEST(BeginsWithNumber, TrueExactlyWhereToNumberFindsANumber) {
    // "0x10" and "12mm" count as numbers because toNumber reads their leading 0 and 12. A bare
    // sign, point or exponent does not.
    for (const char* text : {"7", "  -.5", "\t+2", "0", "-0", "1e309", "12mm", "0x10"}) {
        EXPECT_TRUE(beginsWithNumber(text)) << '"' << text << '"';
    }
    for (const char* text :
         {"", " ", "-", "+", ".", ".e5", "-.", "abc", "nan", "inf", "X5", "--1"}) {
        EXPECT_FALSE(beginsWithNumber(text)) << '"' << text << '"';
    }
}

// The double is truncated toward zero and its low 32 bits kept: 2^32 → 0 and 2^31 → INT32_MIN. NaN
// and 1e300 give 0.
TEST(TruncateToInt32, KeepsTheLow32BitsOfTheTruncation) {
    EXPECT_EQ(truncateToInt32(400.9), 400);
    EXPECT_EQ(truncateToInt32(-3.7), -3);
    EXPECT_EQ(truncateToInt32(4294967296.0), 0);
    EXPECT_EQ(truncateToInt32(2147483648.0), INT32_MIN);
    EXPECT_EQ(truncateToInt32(std::nan("")), 0);
    EXPECT_EQ(truncateToInt32(1e300), 0);
}

}  // namespace
}  // namespace vorlath

// The JSON writer's number policy: shortest, float and fixed-decimal forms; null, -0.
#include "platform/json_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace vorlath {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();

struct Case {
    double value;
    int decimals;  // -1: the shortest form
    const char* text;
};

TEST(JsonNumber, WritesEachFormUnderOnePolicy) {
    const Case cases[] = {
        {0.1, -1, "0.1"},      {-0.5, -1, "-0.5"},    {20, -1, "20"},
        {-0.0, -1, "0"},       {kInf, -1, "null"},    {kNan, -1, "null"},
        {1e20, -1, "1e+20"},   {12.5, 4, "12.5"},     {-0.0001, 4, "-0.0001"},
        {0.00004, 4, "0"},     {-0.00004, 4, "0"},    {0.00006, 4, "0.0001"},
        {100000, 3, "100000"}, {1.23456, 3, "1.235"}, {-2.0006, 3, "-2.001"},
        {0.0001, 4, "0.0001"}, {kNan, 3, "null"},     {-kInf, 4, "null"},
        {1e300, 4, "null"},    {7, 0, "7"},           {2.5, 0, "3"},
    };
    for (const Case& c : cases) {
        std::string out = "x";
        if (c.decimals < 0) {
            appendJsonNumber(out, c.value);
        } else {
            appendJsonNumber(out, c.value, c.decimals);
        }
        EXPECT_EQ(out, std::string("x") + c.text) << c.value << " to " << c.decimals;
    }
}

TEST(JsonNumber, FloatKeepsItsOwnShortestForm) {
    std::string out;
    appendJsonNumber(out, 0.1f);
    out += ' ';
    appendJsonNumber(out, -0.0f);
    out += ' ';
    appendJsonNumber(out, std::numeric_limits<float>::infinity());
    EXPECT_EQ(out, "0.1 0 null");
}

TEST(JsonString, EscapesQuotesControlsAndOptionallyHighBytes) {
    std::string out;
    appendJsonString(out, "a\"b\\c\n\x7f\xc3\xa9");
    EXPECT_EQ(out, "\"a\\\"b\\\\c\\u000a\x7f\xc3\xa9\"");
    out.clear();
    appendJsonString(out, "\x7f\xc3\xa9", JsonHighBytes::Escaped);
    EXPECT_EQ(out, "\"\\u007f\\u00c3\\u00a9\"");
}

}  // namespace
}  // namespace vorlath

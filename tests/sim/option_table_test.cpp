// The option-table parser both command lines use: its two layouts and its messages.
#include "sim/option_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorlath {
namespace {

// Receives what the row handlers and the operand callback write.
struct Toy {
    bool flag = false;
    std::string value;
    std::vector<std::string> operands;
};

// Each row gives the long name, the short name, whether the option takes a value, and a handler
// that returns nullopt to accept or a message to refuse.
const OptionRow<Toy> kToy[] = {
    {"--flag", "-f", false,
     [](Toy& t, const std::string&) -> OptionError {
         t.flag = true;
         return std::nullopt;
     }},
    {"--value", "", true,
     [](Toy& t, const std::string& v) -> OptionError {
         if (v == "bad") return "--value refuses " + v;
         t.value = v;
         return std::nullopt;
     }},
};

// Operand callback: keeps every non-option argument in the order it arrives.
OptionError operand(Toy& t, const std::string& arg) {
    t.operands.push_back(arg);
    return std::nullopt;
}

struct Case {
    OptionLayout layout;
    std::vector<std::string> args;
    const char* error;  // nullptr: accepted
};

TEST(OptionTable, EachLayoutAcceptsAndRefusesWithItsMessages) {
    using enum OptionLayout;
    // In Mixed, "--value" takes "--flag" as its value, "-" is an operand, and after "--" even "-x"
    // is an operand. In PairsOnly every argument must be a name and value pair: a lone name needs
    // a value before it is looked up, short names and operands are unexpected, and "--flag" and
    // "--" are unknown.
    const Case cases[] = {
        {Mixed, {"-f", "--value", "--flag", "a", "-", "--", "-x"}, nullptr},
        {Mixed, {"-x"}, "unknown option -x"},
        {Mixed, {"--nope"}, "unknown option --nope"},
        {Mixed, {"--value"}, "--value needs a value"},
        {Mixed, {"--value", "bad"}, "--value refuses bad"},
        {PairsOnly, {"--value", "v", "--value", "w"}, nullptr},
        {PairsOnly, {"--value", "v", "extra"}, "unexpected argument extra"},
        {PairsOnly, {"-x", "v"}, "unexpected argument -x"},
        {PairsOnly, {"--nope"}, "--nope needs a value"},
        {PairsOnly, {"--nope", "v"}, "unknown option --nope"},
        {PairsOnly, {"--flag", "v"}, "unknown option --flag"},
        {PairsOnly, {"--", "v"}, "unknown option --"},
    };
    for (const Case& c : cases) {
        Toy toy;
        const OptionError error = parseOptions<Toy>(c.args, kToy, c.layout, toy, operand);
        // value_or turns acceptance into the text "accepted" so both outcomes compare as strings.
        EXPECT_EQ(error.value_or("accepted"), c.error ? c.error : "accepted") << c.args[0];
    }
}

TEST(OptionTable, MixedLayoutTakesValuesAndOperandsInOrder) {
    Toy toy;
    // "--value" consumes the next argument verbatim, so "--flag" becomes the value and flag stays
    // false.
    const std::vector<std::string> args = {"a", "--value", "--flag", "-", "--", "--flag"};
    ASSERT_FALSE(parseOptions<Toy>(args, kToy, OptionLayout::Mixed, toy, operand));
    EXPECT_FALSE(toy.flag);
    EXPECT_EQ(toy.value, "--flag");
    // The last "--flag" follows "--", so it is an operand.
    EXPECT_EQ(toy.operands, (std::vector<std::string>{"a", "-", "--flag"}));
}

}  // namespace
}  // namespace vorlath

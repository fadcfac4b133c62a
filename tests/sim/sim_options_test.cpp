// vorlath-sim's command line: accepted forms and the messages for bad ones.
#include "sim/sim_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorlath {
namespace {

// Takes the arguments by value so each test can pass a braced list; the result holds either the
// parsed options or an error message.
std::variant<SimOptions, std::string> parse(std::vector<std::string> args) {
    return parseSimOptions(args);
}

// With no arguments the scale stays the text "1", starts is one, and every optional path is unset.
TEST(SimOptions, DefaultsWithoutArguments) {
    const auto options = std::get<SimOptions>(parse({}));
    EXPECT_FALSE(options.settingsPath);
    EXPECT_EQ(options.scaleText, "1");
    EXPECT_EQ(options.starts, 1);
    EXPECT_TRUE(options.entries.empty());
    EXPECT_FALSE(options.tracePath);
    EXPECT_FALSE(options.realtime);
    EXPECT_FALSE(options.programPath);
}

// Options may come in any order, and --entry may repeat, with its values kept in the order given.
// The one bare argument becomes the program path.
TEST(SimOptions, EveryOptionAndEntriesInOrder) {
    const auto options = std::get<SimOptions>(
        parse({"--settings", "a.ini", "--scale", "0.5", "--starts", "3", "--entry", "G0 X1",
               "--trace", "t.vcd", "--entry", "M2", "--realtime", "p.GC"}));
    EXPECT_EQ(*options.settingsPath, "a.ini");
    EXPECT_EQ(options.scaleText, "0.5");
    EXPECT_EQ(options.starts, 3);
    EXPECT_EQ(options.entries, (std::vector<std::string>{"G0 X1", "M2"}));
    EXPECT_EQ(*options.tracePath, "t.vcd");
    EXPECT_TRUE(options.realtime);
    EXPECT_EQ(*options.programPath, "p.GC");
}

// After "--", an argument beginning with a dash is read as the program path rather than as an
// option.
TEST(SimOptions, DoubleDashLetsAProgramStartWithADash) {
    const auto options = std::get<SimOptions>(parse({"--", "-odd.GC"}));
    EXPECT_EQ(*options.programPath, "-odd.GC");
}

// --entry takes the next argument as its value, even when that argument looks like an option.
TEST(SimOptions, EntryValueMayLookLikeAnOption) {
    const auto options = std::get<SimOptions>(parse({"--entry", "--starts"}));
    EXPECT_EQ(options.entries, (std::vector<std::string>{"--starts"}));
}

TEST(SimOptions, CheckTakesTheSettingsAndTheScale) {
    const auto options =
        std::get<SimOptions>(parse({"--scale", "2", "--check", "--settings", "m.ini", "a.GC"}));
    EXPECT_TRUE(options.check);
    EXPECT_EQ(options.scaleText, "2");
    EXPECT_EQ(options.settingsPath, "m.ini");
    EXPECT_EQ(options.programPath, "a.GC");
}

// The cases cover an unknown option, a missing value, a starts value that is negative, has
// trailing text, uses an exponent or is too large, and two program paths. They also cover --check
// without a program, or combined with --starts, --entry or --realtime.
TEST(SimOptions, BadCommandLinesGiveOneLineMessages) {
    const std::vector<std::vector<std::string>> bad = {
        {"--speed", "3"},
        {"--starts"},
        {"--starts", "-1"},
        {"--starts", "2x"},
        {"--starts", "1e3"},
        {"--starts", "99999999999"},
        {"a.GC", "b.GC"},
        {"--trace"},
        {"-x"},
        {"--check"},
        {"--check", "--starts", "2", "a.GC"},
        {"--check", "--entry", "G0 X1", "a.GC"},
        {"--check", "--realtime", "a.GC"},
    };
    for (const auto& args : bad) {
        const auto result = parse(args);
        // The ASSERT stops this case before std::get could throw, and args[0] in the message
        // identifies which command line failed.
        ASSERT_TRUE(std::holds_alternative<std::string>(result)) << args[0];
        const std::string& message = std::get<std::string>(result);
        EXPECT_FALSE(message.empty());
        EXPECT_EQ(message.find('\n'), std::string::npos);
    }
}

}  // namespace
}  // namespace vorlath

/*
 * Checks parseScript from the outside: it feeds small scripts in and compares the returned errors
 * or commands with exact expected values. A table of bad lines runs through one parameterised
 * test, which pins the wording of each message. Two plain tests then cover a script with several
 * bad lines and a script that parses completely. No state is shared, so the tests can run in any
 * order.
 */
#include "app/Script.h"

#include <gtest/gtest.h>

using namespace rc;

namespace {

struct BadLine {
    // One script line without its newline, since the test adds that itself.
    const char* line;
    // Only the part after the "script.txt:3: " prefix, which the test puts in front before
    // comparing.
    const char* message;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// BadLine. Without it a failing case would be shown as raw bytes instead of the script line.
void PrintTo(const BadLine& b, std::ostream* os) {
    *os << b.line;
}

class ScriptErrors : public ::testing::TestWithParam<BadLine> {};

} // namespace

TEST_P(ScriptErrors, NameTheLineAndTheProblem) {
    // The bad line comes third, after a comment and a good command, so the number is checked.
    std::string text = std::string("# header\nwait 1\n") + GetParam().line + "\n";
    ScriptParseResult r = parseScript(text, "script.txt");
    // Exactly one error also proves that the two lines before it were accepted. The assertion
    // stops the test here, so errors[0] is not read from an empty list.
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_EQ(r.errors[0], std::string("script.txt:3: ") + GetParam().message);
}

// Each row becomes a test of its own and must cause exactly one error. Numbers that don't fit
// count as bad input too: 1e999 is beyond a double, and 3000000000 is above the 32-bit signed
// maximum of 2147483647.
INSTANTIATE_TEST_SUITE_P(
    Table, ScriptErrors,
    ::testing::Values(
        BadLine{"jump 3", "unknown command 'jump'"},
        BadLine{"wait", "'wait' needs a number of seconds"},
        BadLine{"wait soon", "'wait' needs a number of seconds, not 'soon'"},
        BadLine{"wait -1", "'wait' needs a number of seconds, not '-1'"},
        BadLine{"wait 1 2", "unexpected '2' after 'wait'"},
        BadLine{"wait 1e999", "'wait' needs a number of seconds, not '1e999'"},
        BadLine{"wait-until Demo", "'wait-until' needs 'scene NAME'"},
        BadLine{"wait-until scene Demo max", "'wait-until' needs a number of seconds after 'max'"},
        BadLine{"wait-until scene Demo for 3",
                "unexpected 'for' after 'wait-until scene Demo' (use 'max S')"},
        BadLine{"click", "'click' needs an object path like HUD/Pause_Btn"},
        BadLine{"click HUD//Pause_Btn",
                "'click' needs an object path like HUD/Pause_Btn, not 'HUD//Pause_Btn'"},
        BadLine{"stick JoyStick1 0.5 2", "'stick' needs a deflection Y from -1 to 1, not '2'"},
        BadLine{"tap 10", "'tap' needs a number Y (reference-screen coordinates)"},
        BadLine{"set-pref Score 1.5", "'set-pref' needs an integer value, not '1.5'"},
        BadLine{"set-pref Score 3000000000", "'set-pref' needs an integer value, not '3000000000'"},
        BadLine{"expect",
                "'expect' needs what to check: scene, active, inactive, text, pref, log or trace"},
        BadLine{
            "expect colour HUD red",
            "unknown expectation 'colour' (use scene, active, inactive, text, pref, log or trace)"},
        BadLine{"expect log \"Police", "unterminated quote"},
        BadLine{"expect log \"a\\nb\"", "a quoted text takes only \\\" and \\\\ after a backslash"},
        BadLine{"expect log Police Car", "unexpected 'Car' after 'expect log'"},
        BadLine{"expect text HUD/Score", "'expect text' needs a quoted text"},
        BadLine{"expect trace ad unit", "'expect trace' needs FIELD=VALUE, not 'unit'"}));

TEST(Script, EveryBadLineIsReportedAndBlankOrCommentLinesAreSkipped) {
    ScriptParseResult r = parseScript("jump\n\n   # only a comment\nwait\nwait 1\r\nfly", "s");
    ASSERT_EQ(r.errors.size(), 3u);
    EXPECT_EQ(r.errors[0], "s:1: unknown command 'jump'");
    EXPECT_EQ(r.errors[1], "s:4: 'wait' needs a number of seconds");
    EXPECT_EQ(r.errors[2], "s:6: unknown command 'fly'");
}

TEST(Script, ParsesQuotesCommentsAndArguments) {
    const char* text = "wait 0.5  # half a second\n"
                       "wait-until scene MainScene\n"
                       "wait-until scene Loading max 3\n"
                       "expect text \"HUD/Score Text\" \"say \\\"hi\\\" \\\\ # not a comment\"\n"
                       "expect trace ad unit=Banner call=\"show large\" result=\n"
                       "stick JoyStick1 -1 0.25\n"
                       "set-pref Score -20\n";
    ScriptParseResult r = parseScript(text, "s");
    ASSERT_TRUE(r.ok()) << r.errors[0];
    const auto& c = r.script.commands;
    ASSERT_EQ(c.size(), 7u);

    EXPECT_EQ(c[0].op, ScriptOp::Wait);
    EXPECT_DOUBLE_EQ(c[0].x, 0.5);
    // The trailing comment and the spaces before it are not part of the source.
    EXPECT_EQ(c[0].source, "wait 0.5");

    EXPECT_EQ(c[1].op, ScriptOp::WaitUntilScene);
    EXPECT_EQ(c[1].name, "MainScene");
    // Without "max" the limit falls back to the default; the next command gives 3 itself.
    EXPECT_DOUBLE_EQ(c[1].x, kDefaultWaitUntilSeconds);
    EXPECT_DOUBLE_EQ(c[2].x, 3);
    EXPECT_EQ(c[2].line, 3);

    EXPECT_EQ(c[3].op, ScriptOp::ExpectText);
    EXPECT_EQ(c[3].name, "HUD/Score Text");
    // Inside quotes a # is ordinary text, and each escaped pair becomes one character.
    EXPECT_EQ(c[3].text, "say \"hi\" \\ # not a comment");

    EXPECT_EQ(c[4].op, ScriptOp::ExpectTrace);
    EXPECT_EQ(c[4].name, "ad");
    using Field = std::pair<std::string, std::string>;
    // Fields keep their written order, and "result=" gives an empty value, not an error.
    EXPECT_EQ(c[4].fields,
              (std::vector<Field>{{"unit", "Banner"}, {"call", "show large"}, {"result", ""}}));

    // -1 is the edge of the allowed range and is still accepted.
    EXPECT_DOUBLE_EQ(c[5].x, -1);
    EXPECT_DOUBLE_EQ(c[5].y, 0.25);
    EXPECT_EQ(c[6].value, -20);
}

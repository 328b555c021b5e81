/*
 * Checks how key bindings from a settings file are laid over the defaults, how they become key
 * hints for the buttons, and that the table of actions is complete. The loading cases write JSON
 * to one temporary file and pass its path to Bindings::load, which hands back the bindings and
 * fills the caller's list of problems. That file is overwritten for each case, so a load has to be
 * done with it before the next write.
 */
#include "render/Bindings.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace rc {
namespace {

std::filesystem::path writeSettings(const std::string& text) {
    auto file = std::filesystem::path(::testing::TempDir()) / "bindings-settings.json";
    // The unnamed stream closes at the end of this statement, so the text is in the file before
    // the caller gets the path.
    std::ofstream(file) << text;
    return file;
}

TEST(Bindings, SettingsReplaceSomeActionsAndReportBadOnes) {
    struct Case {
        const char* file;
        std::vector<std::string> jump;
        std::vector<std::string> fire;
        std::size_t problems;
    } cases[] = {
        {R"({"other": 1})", {"Space"}, {"Left Ctrl", "Right Ctrl"}, 0},
        {R"({"bindings": {"jump": "J"}})", {"J"}, {"Left Ctrl", "Right Ctrl"}, 0},
        {R"({"bindings": {"fire": ["K", "L"], "jump": "J"}})", {"J"}, {"K", "L"}, 0},
        {R"({"bindings": {"fly": "F", "jump": 3}})", {"Space"}, {"Left Ctrl", "Right Ctrl"}, 2},
        {R"({"bindings": {"fire": ["K", 2], "jump": []}})",
         {"Space"},
         {"Left Ctrl", "Right Ctrl"},
         2},
        {R"({"bindings": ["jump"]})", {"Space"}, {"Left Ctrl", "Right Ctrl"}, 1},
        {"not json", {"Space"}, {"Left Ctrl", "Right Ctrl"}, 1},
    };
    for (const Case& c : cases) {
        // A bad entry leaves its whole action at the default: ["K", 2] does not bind fire to K
        // alone. With the empty jump list beside it, that case counts two problems.
        std::vector<std::string> problems;
        Bindings b = Bindings::load(writeSettings(c.file), problems);
        EXPECT_EQ(b.of(Action::Jump), c.jump) << c.file;
        EXPECT_EQ(b.of(Action::Fire), c.fire) << c.file;
        EXPECT_EQ(problems.size(), c.problems) << c.file;
        EXPECT_EQ(b.of(Action::MoveUp), std::vector<std::string>{"W"}) << c.file;
    }
    // A settings file that does not exist is no problem to report, unlike one that holds bad JSON.
    std::vector<std::string> problems;
    Bindings::load("/nonexistent/settings.json", problems);
    EXPECT_TRUE(problems.empty());
}

TEST(Bindings, ButtonsShowTheKeyThatPressesThem) {
    std::vector<std::string> problems;
    Bindings b = Bindings::load(writeSettings(R"({"bindings": {"power2": ["F", "G"]}})"), problems);
    std::map<std::string, std::string> hints = b.keyHints();
    // power2 has two keys, F and G, and its button shows the first.
    const std::pair<const char*, const char*> expected[] = {
        {"RobotToBike", "B"},    {"Robot_To_UFO", "U"}, {"BikeToRobot", "R"},
        {"UFO_To_Robot", "R"},   {"pause", "Esc"},      {"BikePause", "Esc"},
        {"FireBall_Power", "1"}, {"Fire_Power", "F"},   {"MegicSpell_Power", "3"}};
    for (const auto& [handler, key] : expected) {
        EXPECT_EQ(hints[handler], key) << handler;
    }
    EXPECT_EQ(hints.count("jump"), 0u) << "jumping is a held button, not a click";
}

TEST(Bindings, EveryActionHasANameAndADefaultKey) {
    Bindings d = Bindings::defaults();
    for (std::size_t i = 0; i < kActionCount; ++i) {
        auto a = static_cast<Action>(i);
        EXPECT_EQ(Bindings::fromName(Bindings::name(a)), a);
        EXPECT_FALSE(d.of(a).empty()) << Bindings::name(a);
    }
}

} // namespace
} // namespace rc

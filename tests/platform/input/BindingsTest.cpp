/*
 * Checks how key and button bindings are read from the player's settings, changed, reset and shown
 * as hints on buttons. UserSettings writes real files into a temporary directory and opens
 * Settings on them; Bindings::fromSettings then turns those into a table and adds a message to a
 * list for each entry it cannot use. Tests that change bindings go through Settings and read the
 * table afresh, since a Bindings value already taken is a separate object.
 */
#include "platform/input/Bindings.h"

#include "tests/platform/prefs/PrefsFixture.h"

#include "platform/core/Log.h"
#include "platform/core/Trace.h"
#include "platform/prefs/Settings.h"

#include <gtest/gtest.h>

namespace rc {
namespace {

using test::TempDir;

// The game's settings with this user file.
struct UserSettings {
    // Members are built in this order and destroyed in reverse: log needs trace, and settings goes
    // first while the log and the directory still exist.
    TempDir dir;
    Trace trace;
    Log log{trace};
    std::unique_ptr<Settings> settings;

    explicit UserSettings(const std::string& user) {
        log.setEcho(false);
        test::writeFile(dir / "assets.json", R"({"share.text": "A"})");
        // An empty string stands for a player without a settings file, so none is written.
        if (!user.empty()) {
            test::writeFile(dir / "settings.json", user);
        }
        // Created last, and through a pointer, because both files must be on disk and the log must
        // be quiet before it starts.
        settings = std::make_unique<Settings>(dir / "assets.json", dir / "settings.json", log);
    }
};

TEST(Bindings, SettingsReplaceSomeActionsAndReportBadOnes) {
    const std::vector<std::string> defaultFire{"Left Ctrl", "Right Ctrl"};
    // Each case gives the file, the keys expected for two actions and the number of complaints. An
    // unknown action and a number in place of a name make two. An entry with one bad name is
    // dropped whole: ["K", ""] leaves fire on its defaults, not on K. When bindings is not an
    // object at all, that is a single complaint.
    struct Case {
        const char* file;
        std::vector<std::string> jump;
        std::vector<std::string> fire;
        std::size_t problems;
    } cases[] = {
        {R"({"other": 1})", {"Space"}, defaultFire, 0},
        {R"({"bindings": {"jump": "J"}})", {"J"}, defaultFire, 0},
        {R"({"bindings": {"fire": ["K", "L"], "jump": "J"}})", {"J"}, {"K", "L"}, 0},
        {R"({"bindings": {"fly": "F", "jump": 3}})", {"Space"}, defaultFire, 2},
        {R"({"bindings": {"fire": ["K", ""], "jump": []}})", {"Space"}, defaultFire, 2},
        {R"({"bindings": ["jump"]})", {"Space"}, defaultFire, 1},
        {R"({"bindings": "jump"})", {"Space"}, defaultFire, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        UserSettings user(c.file);
        std::vector<std::string> problems;
        Bindings b = Bindings::fromSettings(user.settings.get(), problems);
        EXPECT_EQ(b.of(Action::Jump), c.jump);
        EXPECT_EQ(b.of(Action::Fire), c.fire);
        EXPECT_EQ(problems.size(), c.problems) << ::testing::PrintToString(problems);
        // No case mentions this action, so it must keep its default whatever happens to the
        // others.
        EXPECT_EQ(b.of(Action::MoveUp), std::vector<std::string>{"W"});
    }
    std::vector<std::string> problems;
    // Null settings are allowed and mean the defaults, without a complaint.
    EXPECT_EQ(Bindings::fromSettings(nullptr, problems).of(Action::Jump),
              std::vector<std::string>{"Space"});
    EXPECT_TRUE(problems.empty());
}

// Binding a key or button in the settings screen: it does that action alone from then on, an
// action left without one takes the old binding instead, and the gamepad's own settings
// accept an action with no button.
TEST(Bindings, BindingANameTakesItFromOtherActionsAndResetGoesBackToTheDefaults) {
    UserSettings user(R"({"bindings": {"fire": "J"}, "share.text": "Mine"})");
    Settings& s = *user.settings;
    // The steps share one settings object, so each starts from what the last one left. Jump first
    // takes P. It then takes J from Fire, whose only key that was, so Fire gets P. On the gamepad
    // Bike takes "a" and Jump gets Bike's "y". Robot then takes "a" but has nothing to give, so
    // Bike ends with no button.
    struct Step {
        Device device;
        Action action;
        const char* name;
        Action other;
        std::vector<std::string> actionHas, otherHas;
    } steps[] = {
        {Device::Keyboard, Action::Jump, "P", Action::Pause, {"P"}, {"Escape"}},
        {Device::Keyboard, Action::Jump, "J", Action::Fire, {"J"}, {"P"}}, // swapped
        {Device::Gamepad, Action::Bike, "a", Action::Jump, {"a"}, {"y"}},  // swapped
        {Device::Gamepad, Action::Robot, "a", Action::Bike, {"a"}, {}},    // robot had none
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // bind answers with an error text, and an empty one means success.
        ASSERT_EQ(Bindings::bind(s, step.device, step.action, step.name), "");
        std::vector<std::string> problems;
        const Bindings b = Bindings::fromSettings(&s, problems);
        // Bike ending up without a button must also count as valid when it is read back.
        EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
        EXPECT_EQ(b.of(step.device, step.action), step.actionHas);
        EXPECT_EQ(b.of(step.device, step.other), step.otherHas);
    }
    // Kept in the user's file, beside what else the player wrote there.
    Trace trace;
    Log log{trace};
    log.setEcho(false);
    // A second Settings on the same files sees only what reached the disk, not what the first
    // object holds in memory.
    Settings again(user.dir / "assets.json", user.dir / "settings.json", log);
    std::vector<std::string> problems;
    EXPECT_EQ(Bindings::fromSettings(&again, problems).of(Action::Jump),
              std::vector<std::string>{"J"});
    EXPECT_EQ(again.get("share.text"), "Mine");

    // Reset works on one device: the keys return to the defaults while Robot keeps the "a" it was
    // given in the last step.
    ASSERT_EQ(Bindings::reset(s, Device::Keyboard), "");
    const Bindings reset = Bindings::fromSettings(&s, problems);
    EXPECT_EQ(reset.keys, Bindings::defaults().keys);
    EXPECT_EQ(reset.of(Device::Gamepad, Action::Robot), std::vector<std::string>{"a"})
        << "the gamepad's bindings are its own";
    EXPECT_EQ(s.get("share.text"), "Mine");
}

// Of several keys the hint shows the first, so F stands for ["F", "G"]. Long names are shortened,
// as Escape is to "Esc", and several handlers may share a key, as both ways back to the robot
// share R.
TEST(Bindings, ButtonsShowTheKeyThatPressesThem) {
    UserSettings user(R"({"bindings": {"power2": ["F", "G"]}})");
    std::vector<std::string> problems;
    Bindings b = Bindings::fromSettings(user.settings.get(), problems);
    std::map<std::string, std::string> hints = b.keyHints();
    const std::pair<const char*, const char*> expected[] = {
        {"RobotToBike", "B"},    {"Robot_To_UFO", "U"}, {"BikeToRobot", "R"},
        {"UFO_To_Robot", "R"},   {"pause", "Esc"},      {"BikePause", "Esc"},
        {"FireBall_Power", "1"}, {"Fire_Power", "F"},   {"MegicSpell_Power", "3"}};
    for (const auto& [handler, key] : expected) {
        // A handler missing from the map reads as an empty string here, so it fails the comparison
        // under its own name instead of throwing.
        EXPECT_EQ(hints[handler], key) << handler;
    }
    EXPECT_EQ(hints.count("jump"), 0u) << "jumping is a held button, not a click";
}

TEST(Bindings, EveryActionHasANameAndADefaultKey) {
    Bindings d = Bindings::defaults();
    // Walks the actions by number, which needs their values to run from 0 to kActionCount - 1
    // without gaps.
    for (std::size_t i = 0; i < kActionCount; ++i) {
        auto a = static_cast<Action>(i);
        // Going to the name and back also proves the names distinct: if two actions shared one, at
        // least one of them would come back as the other.
        EXPECT_EQ(Bindings::fromName(Bindings::name(a)), a);
        EXPECT_FALSE(d.of(a).empty()) << Bindings::name(a);
    }
}

} // namespace
} // namespace rc
